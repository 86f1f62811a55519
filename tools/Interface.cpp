// The interface images of the archive: dock backgrounds, menu pieces, cursor, crosshair,
// bonus pictures, particles and the in-mission display.
#include <algorithm>

#include "Gen.h"

namespace gen {

namespace {

const Rgba kCyan = Col(90, 220, 255);
const Rgba kAmber = Col(255, 190, 70);
const Rgba kPanel = Col(16, 26, 44, 225);
// The header line "menu_mission_line" runs along y 141 of the screen; panels under it start on
// it (their 1.6-pixel border centred on the line) and title panels above it end on it.
constexpr float kLineY = 105 + 36;
constexpr float kLineTop = kLineY - 0.8f, kLineBottom = kLineY + 0.8f;

// The pattern size is that of one piece, not of the whole picture: a 1024 x 768 canvas with 256 x
// 256 patterns makes 4 columns and 3 rows.
void AddImage(plat::ArchiveWriter& a, const std::string& name, const Canvas& c, int pw, int ph) {
  plat::ImageRecord rec;
  rec.name = name;
  rec.patternWidth = pw;
  rec.patternHeight = ph;
  rec.picture = c.ToPicture();
  a.AddImage(rec);
}

// A translucent framed panel in the current cell, with a soft drop shadow `shadow` pixels wide.
void Panel(Canvas& c, float x0, float y0, float x1, float y1, Rgba edge, float round = 8,
           Rgba fill = kPanel, float shadow = 4) {
  Sdf box = Box(x0, y0, x1, y1, round);
  if (shadow > 0)
    c.Each([=](float x, float y) {
      float d = box(x, y);
      return Col(0, 0, 0, int(90 * std::pow(Clamp01(1 - d / shadow), 1.5f)));
    });
  c.Fill(box, [=](float, float y) {
    float t = Clamp01((y - y0) / std::max(1.f, y1 - y0));
    return Mix(Scale(fill, 1.5f), fill, std::sqrt(t));
  });
  c.Fill(
      Subtract(box, Box(x0 + 1.6f, y0 + 1.6f, x1 - 1.6f, y1 - 1.6f, std::max(0.f, round - 1.6f))),
      edge);
}

// Light around a shape that fades to nothing `radius` pixels out; nothing inside it.
void OuterGlow(Canvas& c, const Sdf& shape, float radius, Rgba col) {
  c.EachAdd([=](float x, float y) {
    float d = shape(x, y);
    if (d <= 0 || d >= radius) return Rgba{};
    float k = 1 - d / radius;
    return Rgba{col.r, col.g, col.b, col.a * k * k};
  });
}

// Light over an area that fades to nothing at its bounds (an ellipse inscribed in the box).
void AreaGlow(Canvas& c, float x0, float y0, float x1, float y1, Rgba col) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  c.EachAdd(
      [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r >= 1) return Rgba{};
        return Rgba{col.r, col.g, col.b, col.a * (1 - r) * (1 - r)};
      },
      int(x0), int(y0), int(x1) + 1, int(y1) + 1);
}

// Soft glowing line (for headers and separators).
void GlowLine(Canvas& c, float x0, float y, float x1, Rgba col, float fade = 60) {
  c.EachAdd([=](float x, float fy) {
    float d = std::fabs(fy - y);
    // Fades both ends to nothing and is zero beyond them. With a fade of 60, a point 15 pixels
    // from an end has a quarter of the strength; a line shorter than twice the fade does not reach
    // full strength.
    float along = Clamp01(std::min(x - x0, x1 - x) / fade);
    // Full strength within one pixel of the line, then an exponential falloff: 3 pixels away about
    // 0.3 is left.
    float k = (d < 1 ? 1.f : std::exp(-(d - 1) * 0.6f)) * along;
    return Rgba{col.r, col.g, col.b, k * col.a};
  });
}

// Paints the string twice, shadow first, so the real text covers it. The shadow reaches 2 pixels
// further right and down than the measured text.
void Text(Canvas& c, const std::string& s, float x, float y, int px, bool bold, Paint p) {
  TextStyle st;
  st.bold = bold;
  st.pixelHeight = px;
  // A dark shadow under every painted text.
  DrawText(c, s, x + 2, y + 2, st, Solid(Col(0, 0, 0, 160)));
  DrawText(c, s, x, y, st, p);
}
// Measures with the same weight and size that Text will use; a difference between them would shift
// the centre. A 100 pixel string around 128 starts at 78. The shadow is not counted.
void TextCentered(Canvas& c, const std::string& s, float cx, float y, int px, bool bold, Paint p) {
  TextStyle st;
  st.bold = bold;
  st.pixelHeight = px;
  Text(c, s, cx - TextWidth(s, st) / 2, y, px, bold, p);
}

// Tiled "hangar" frame around a scene: metal bars top and bottom with rivets.
void HangarFrame(Canvas& c, Rgba accent) {
  // The bars overrun the 1024 x 768 picture by 10 pixels or more, so their outer edges stay out of
  // sight. The lower bar reaches its darkest colour 60 pixels down, at y 763.
  c.Fill(Box(-10, 703, 1034, 780), [](float, float y) {
    return Mix(Col(30, 36, 48, 235), Col(10, 12, 18, 250), Clamp01((y - 703) / 60));
  });
  // The accent line follows the bar because it adds light to what is already there; painted
  // earlier, the bar would cover much of it.
  GlowLine(c, 0, 704, 1024, WithAlpha(accent, 0.9f), 200);
  c.Fill(Box(-10, -10, 1034, 6), Col(20, 24, 34, 230));
  GlowLine(c, 0, 6, 1024, WithAlpha(accent, 0.5f), 300);
}

// The picture of upgrade i on its own transparent 96 x 96 canvas.
void UpgradePicture(Canvas& c, int i) {
  c.Glow(48, 48, 46, WithAlpha(kCyan, 0.18f), 2);
  Rgba metal = Col(170, 180, 195);
  Rgba dark = Col(40, 46, 58);
  switch (i) {
    case 1: {  // generator: a cell with a lightning bolt
      c.Outlined(Box(26, 22, 70, 80, 6), Lit(Col(70, 170, 90), 22, 80), dark, 2);
      c.Fill(Box(40, 15, 56, 23, 2), metal);
      c.Glow(48, 50, 30, WithAlpha(Col(255, 255, 120), 0.6f), 2);
      c.Fill(Polygon({52, 28, 36, 54, 47, 54, 42, 74, 60, 46, 49, 46, 56, 28}), Col(255, 250, 150));
      break;
    }
    case 2: {  // rocket launcher: two rockets
      for (int k = 0; k < 2; ++k) {
        float ox = k * 22.f;
        Sdf body = Union(Box(26 + ox, 34, 40 + ox, 78, 3),
                         Polygon({26 + ox, 35, 33 + ox, 16, 40 + ox, 35}));
        c.Outlined(body, Lit(Col(210, 70, 60), 16, 78), dark, 1.5f);
        c.Fill(Polygon({26 + ox, 70, 20 + ox, 82, 26 + ox, 80}), metal);
        c.Fill(Polygon({40 + ox, 70, 46 + ox, 82, 40 + ox, 80}), metal);
        c.Glow(33 + ox, 84, 8, WithAlpha(Col(255, 170, 60), 0.9f), 2);
      }
      break;
    }
    case 3: {  // plasma gun: barrel and a glowing orb
      c.Outlined(Box(14, 52, 60, 66, 4), Lit(metal, 52, 66), dark, 1.5f);
      c.Outlined(Box(44, 44, 64, 74, 4), Lit(Col(90, 100, 120), 44, 74), dark, 1.5f);
      c.Glow(28, 58, 26, WithAlpha(Col(120, 255, 160), 0.9f), 1.5f);
      c.Fill(Circle(28, 58, 8), Col(230, 255, 235));
      c.Glow(70, 30, 16, WithAlpha(Col(120, 255, 160), 0.5f), 2);
      break;
    }
    case 4: {  // bounty hunter: crosshair over a coin
      c.Outlined(Circle(48, 50, 18), Lit(Col(240, 190, 60), 32, 68), Col(120, 80, 20), 2);
      Text(c, "$", 41, 34, 26, true, Solid(Col(120, 70, 10)));
      c.Fill(Ring(48, 50, 32, 3), Col(255, 80, 70));
      for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        c.Fill(Capsule(48 + std::cos(a) * 26, 50 + std::sin(a) * 26, 48 + std::cos(a) * 40,
                       50 + std::sin(a) * 40, 2),
               Col(255, 80, 70));
      }
      break;
    }
    case 5: {  // badge of honour: a medal on a ribbon
      c.Fill(Polygon({34, 12, 46, 12, 56, 46, 44, 46}), Col(200, 40, 50));
      c.Fill(Polygon({50, 12, 62, 12, 52, 46, 40, 46}), Col(40, 70, 200));
      std::vector<float> star;
      for (int k = 0; k < 10; ++k) {
        float a = -kPi / 2 + k * kPi / 5, r = (k % 2) ? 11.f : 24.f;
        star.push_back(48 + std::cos(a) * r);
        star.push_back(62 + std::sin(a) * r);
      }
      c.Outlined(Polygon(star), Lit(Col(250, 200, 70), 38, 86), Col(110, 70, 10), 1.5f);
      c.Glow(44, 54, 14, WithAlpha(Col(255, 255, 220), 0.7f), 2);
      break;
    }
    case 6: {  // afterburner: nozzle with a flame
      c.Glow(34, 48, 30, WithAlpha(Col(255, 120, 40), 0.8f), 1.6f);
      c.Fill(Polygon({10, 48, 38, 34, 44, 48, 38, 62}), Col(255, 210, 110));
      c.Fill(Polygon({22, 48, 40, 40, 44, 48, 40, 56}), Col(255, 255, 230));
      c.Outlined(Polygon({44, 32, 62, 38, 62, 58, 44, 64}), Lit(metal, 32, 64), dark, 1.5f);
      c.Outlined(Box(60, 34, 86, 62, 4), Lit(Col(100, 110, 130), 34, 62), dark, 1.5f);
      break;
    }
    case 7: {  // tactical module: a chip with a beam
      c.Outlined(Box(28, 28, 68, 68, 5), Lit(Col(60, 70, 90), 28, 68), dark, 1.5f);
      for (int k = 0; k < 4; ++k) {
        float p = 34 + k * 9.f;
        c.Fill(Box(p, 20, p + 4, 28), metal);
        c.Fill(Box(p, 68, p + 4, 76), metal);
        c.Fill(Box(20, p, 28, p + 4), metal);
        c.Fill(Box(68, p, 76, p + 4), metal);
      }
      c.Glow(48, 48, 18, WithAlpha(Col(255, 90, 255), 0.9f), 1.5f);
      GlowLine(c, 48, 48, 88, WithAlpha(Col(255, 130, 255), 0.9f), 16);
      break;
    }
    case 8: {  // convoy armour: a shield over a bottle
      c.Outlined(Box(40, 40, 56, 78, 5), Lit(Col(150, 60, 160), 40, 78), dark, 1.5f);
      c.Fill(Box(44, 28, 52, 42, 2), Col(150, 60, 160));
      c.Fill(Box(43, 24, 53, 29, 2), Col(200, 160, 90));
      c.Fill(Subtract(Polygon({18, 20, 48, 12, 78, 20, 74, 56, 48, 86, 22, 56}),
                      Polygon({24, 25, 48, 18, 72, 25, 68, 54, 48, 78, 28, 54})),
             WithAlpha(kCyan, 0.9f));
      c.Glow(48, 46, 40, WithAlpha(kCyan, 0.25f), 2);
      break;
    }
    case 9: {  // air strike: three falling bombs
      for (int k = 0; k < 3; ++k) {
        float bx = 24 + k * 24.f, by = 22 + (k % 2) * 20.f;
        Sdf bomb =
            Union(Ellipse(bx, by + 14, 7, 13), Polygon({bx - 7, by, bx + 7, by, bx, by + 8}));
        c.Outlined(bomb, Lit(Col(90, 100, 80), by, by + 28), dark, 1.5f);
        c.Fill(Capsule(bx, by - 12, bx, by - 2, 1.2f), WithAlpha(Col(255, 255, 255), 0.5f));
      }
      AreaGlow(c, 12, 68, 84, 92, WithAlpha(Col(255, 140, 40), 0.9f));
      break;
    }
  }
}

// One of the nine upgrade pictures on its panel, drawn into a 96 x 96 cell; nothing of the
// picture, its glows included, reaches past the panel's border.
void UpgradeIcon(Canvas& c, int i) {
  Panel(c, 2, 2, 94, 94, WithAlpha(kCyan, 0.7f), 10, Col(12, 30, 52, 240), 2);
  Canvas pic(96, 96);
  UpgradePicture(pic, i);
  Sdf inside = Box(2, 2, 94, 94, 10);
  pic.MaskAlpha([inside](float x, float y) { return Smooth(1.6f, 3.5f, -inside(x, y)); });
  c.Blit(pic.ToPicture(), 0, 0);
}

// Dock background: a space scene with a frame, plus per-screen details.
Canvas Background(uint32_t seed, Rgba nebA, Rgba nebB, Rgba accent, bool planet) {
  Canvas c(1024, 768);
  SpaceLook look;
  look.seed = seed;
  look.nebA = nebA;
  look.nebB = nebB;
  look.nebula = 0.5f;
  look.stars = 700;
  look.planet = planet;
  // With radius 260 around (900, 640) the planet runs past the right and bottom edges, and the
  // lower bar covers part of it.
  look.px = 900, look.py = 640, look.pr = 260;
  // Planet colours are derived from the two nebula colours, so a new palette for a screen carries
  // over to its planet.
  look.planetA = Mix(nebB, Col(255, 255, 255), 0.2f);
  look.planetB = Scale(nebA, 0.6f);
  look.lightX = -0.9f, look.lightY = -0.7f;
  PaintSpace(c, look);
  // Darken the whole scene a little so texts read well.
  c.Each([](float, float) { return Col(0, 0, 0, 70); });
  HangarFrame(c, accent);
  return c;
}

void MainBack(plat::ArchiveWriter& a) {
  Canvas c = Background(501, Col(40, 90, 170), Col(90, 40, 160), kCyan, true);
  // Title at the top left, above the menu column and clear of the slot list (x 460 on).
  TextStyle big;
  big.bold = true;
  big.pixelHeight = 66;
  std::string title = "KORVATAN";
  float tw = TextWidth(title, big);
  float tx = 32, ty = 104;
  AreaGlow(c, 4, 92, 448, 222, WithAlpha(kCyan, 0.28f));
  Text(c, title, tx, ty, 66, true, VGrad(ty + 10, Col(255, 255, 255), ty + 72, Col(90, 200, 255)));
  GlowLine(c, tx, ty + 84, tx + tw, WithAlpha(kCyan, 0.9f), 80);
  // Menu column at the left.
  Panel(c, -20, 250, 262, 480, WithAlpha(kCyan, 0.6f), 14);
  for (int k = 1; k < 4; ++k) GlowLine(c, 10, 265 + 50.f * k, 240, WithAlpha(kCyan, 0.25f), 40);
  Panel(c, -20, 560, 200, 694, WithAlpha(kCyan, 0.4f), 14);
  // The two flags at (10, 10) and (42, 10).
  Panel(c, 5, 6, 79, 38, WithAlpha(kCyan, 0.4f), 6);
  AddImage(a, "main_back", c, 256, 256);
}

void TechBack(plat::ArchiveWriter& a) {
  Canvas c = Background(502, Col(20, 120, 130), Col(40, 60, 170), kCyan, false);
  // Around the nine cells (96..448 x 224..576).
  Panel(c, 70, 200, 474, 600, WithAlpha(kCyan, 0.6f), 14);
  for (int i = 1; i <= 9; ++i) {
    int col = (i - 1) % 3, row = (i - 1) / 3;
    c.Cell(96 + 128 * col, 224 + 128 * row, 96, 96);
    UpgradeIcon(c, i);
  }
  c.Cell(0, 0, 1024, 768);
  Panel(c, 565, kLineTop, 1000, 520, WithAlpha(kCyan, 0.5f), 14);
  Panel(c, 640, 540, 820, 640, WithAlpha(kAmber, 0.5f), 10);
  AddImage(a, "tech_back", c, 256, 256);
}

void MenuBack(plat::ArchiveWriter& a) {
  Canvas c = Background(503, Col(30, 70, 150), Col(30, 150, 170), kCyan, false);
  Panel(c, 55, kLineTop, 670, 640, WithAlpha(kCyan, 0.5f), 14);
  // A holographic radar at the right.
  float cx = 845, cy = 330;
  c.Fill(Circle(cx, cy, 140), Col(10, 40, 60, 200));
  for (int r = 35; r <= 140; r += 35) c.Fill(Ring(cx, cy, float(r), 1.5f), WithAlpha(kCyan, 0.55f));
  c.Fill(Capsule(cx - 140, cy, cx + 140, cy, 0.7f), WithAlpha(kCyan, 0.4f));
  c.Fill(Capsule(cx, cy - 140, cx, cy + 140, 0.7f), WithAlpha(kCyan, 0.4f));
  c.EachAdd([=](float x, float y) {
    float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > 140) return Rgba{};
    float ang = std::atan2(dy, dx);
    float sweep = std::fmod(ang + kPi * 2 - 0.6f, kPi * 2);
    float k = sweep < 1.2f ? (1.2f - sweep) / 1.2f : 0;
    return Rgba{0.3f, 0.9f, 1.f, 0.35f * k};
  });
  Rng rng(77);
  for (int k = 0; k < 7; ++k) {
    float a = float(rng.Range(0, 2 * kPi)), r = float(rng.Range(30, 130));
    c.Glow(cx + std::cos(a) * r, cy + std::sin(a) * r, 9, Col(255, 90, 80), 1.5f);
  }
  c.Glow(cx - 60, cy + 40, 11, Col(120, 255, 140), 1.5f);
  AddImage(a, "menu_back", c, 256, 256);
}

void DeathBack(plat::ArchiveWriter& a) {
  Canvas c = Background(504, Col(150, 30, 30), Col(90, 20, 60), Col(255, 90, 70), false);
  // A burning wreck drifting at the right.
  c.Glow(780, 360, 260, WithAlpha(Col(255, 80, 30), 0.35f), 2);
  Rng rng(5);
  for (int k = 0; k < 14; ++k) {
    float x = float(rng.Range(600, 960)), y = float(rng.Range(220, 520));
    float s = float(rng.Range(10, 40)), ang = float(rng.Range(0, 6.28));
    std::vector<float> pts;
    for (int j = 0; j < 5; ++j) {
      float aa = ang + j * 1.25f, rr = s * float(rng.Range(0.5, 1.0));
      pts.push_back(x + std::cos(aa) * rr);
      pts.push_back(y + std::sin(aa) * rr);
    }
    c.Outlined(Polygon(pts), Lit(Col(90, 80, 80), y - s, y + s), Col(20, 10, 10), 1.5f);
    c.Glow(x, y, s, WithAlpha(Col(255, 140, 40), 0.5f), 2);
  }
  Panel(c, 55, 60, 660, kLineBottom, WithAlpha(Col(255, 90, 70), 0.5f), 12, Col(40, 12, 14, 220));
  AddImage(a, "death_back", c, 256, 256);
}

void WinBack(plat::ArchiveWriter& a) {
  Canvas c = Background(505, Col(170, 120, 30), Col(40, 130, 90), kAmber, true);
  Panel(c, 55, 60, 660, kLineBottom, WithAlpha(kAmber, 0.6f), 12);
  Panel(c, 70, 260, 560, 510, WithAlpha(kAmber, 0.5f), 14);
  GlowLine(c, 90, 340, 540, WithAlpha(kAmber, 0.6f), 60);
  GlowLine(c, 90, 455, 540, WithAlpha(kAmber, 0.4f), 60);
  // Credits symbol before the money figure at (185, 477).
  c.Outlined(Circle(160, 489, 12), Lit(Col(250, 200, 70), 477, 501), Col(110, 70, 10), 1.5f);
  Text(c, "$", 154, 477, 18, true, Solid(Col(110, 60, 10)));
  AddImage(a, "win_back", c, 256, 256);
}

void Tabs(plat::ArchiveWriter& a) {
  for (int active = 0; active < 2; ++active) {
    Canvas c(1280, 55);
    for (int p = 0; p < 5; ++p) {
      c.Cell(256 * p, 0, 256, 55);
      Rgba edge = active ? kAmber : WithAlpha(kCyan, 0.6f);
      Rgba fill = active ? Col(60, 50, 30, 235) : Col(18, 30, 48, 230);
      Panel(c, 6, 6, 250, 60, edge, 10, fill);
      // The tab's lower edge lies below the screen; its glow stays inside the tab.
      if (active) AreaGlow(c, 8, 8, 248, 100, WithAlpha(kAmber, 0.25f));
    }
    AddImage(a, active ? "menu_item_active" : "menu_item", c, 256, 55);
  }
  const char* labels[3][2] = {{"menu_text_main", "Menu"},
                              {"menu_text_tech",
                               "Vylep\x9A"
                               "en\xED \x95 Upgrades"},
                              {"menu_text_mission", "Mise \x95 Mission"}};
  // One size for the three labels: the largest at which each keeps 12 pixels inside the tab's
  // frame (x 6..250).
  TextStyle st;
  st.bold = true;
  for (st.pixelHeight = 19; st.pixelHeight > 10; --st.pixelHeight) {
    float widest = 0;
    for (auto& l : labels) widest = std::max(widest, TextWidth(l[1], st));
    if (widest + 2 <= 250 - 6 - 2 * 12) break;  // + 2: the shadow
  }
  for (auto& l : labels) {
    Canvas c(256, 55);
    TextCentered(c, l[1], 127, 36 - st.pixelHeight, st.pixelHeight, true,
                 VGrad(18, Col(255, 255, 255), 40, Col(150, 220, 255)));
    AddImage(a, l[0], c, 256, 55);
  }
}

void MainPieces(plat::ArchiveWriter& a) {
  {  // highlight marker after a menu item
    Canvas c(32, 24);
    c.Glow(15, 12, 11.5f, WithAlpha(kCyan, 0.6f), 2);
    c.Fill(Polygon({4, 12, 20, 3, 16, 12, 20, 21}), Col(200, 245, 255));
    c.Fill(Polygon({14, 12, 28, 5, 25, 12, 28, 19}), WithAlpha(kCyan, 0.8f));
    AddImage(a, "main_active", c, 32, 24);
  }
  {  // language flags: Czech, English; dim and bright
    Canvas c(128, 24);
    for (int p = 0; p < 4; ++p) {
      c.Cell(32 * p, 0, 32, 24);
      bool czech = p % 2 == 0;
      bool bright = (p == 1 || p == 2);
      Sdf frame = Box(1, 2, 31, 22, 2);
      if (czech) {
        c.Fill(frame,
               [](float, float y) { return y < 12 ? Col(255, 255, 255) : Col(215, 20, 26); });
        c.Fill(Intersect(frame, Polygon({1, 2, 16, 12, 1, 22})), Col(17, 69, 126));
      } else {
        c.Fill(frame, Col(1, 33, 105));
        Sdf diag = Union(Capsule(1, 2, 31, 22, 2.6f), Capsule(31, 2, 1, 22, 2.6f));
        c.Fill(Intersect(frame, diag), Col(255, 255, 255));
        c.Fill(Intersect(frame, Union(Capsule(1, 2, 31, 22, 1), Capsule(31, 2, 1, 22, 1))),
               Col(200, 16, 46));
        c.Fill(Intersect(frame, Union(Box(12, 2, 20, 22), Box(1, 8, 31, 16))), Col(255, 255, 255));
        c.Fill(Intersect(frame, Union(Box(14, 2, 18, 22), Box(1, 10, 31, 14))), Col(200, 16, 46));
      }
      if (!bright) c.Fill(frame, Col(0, 0, 0, 150));
      c.Fill(Subtract(Inflate(frame, 1), frame), bright ? kAmber : Col(90, 90, 90));
    }
    AddImage(a, "main_flags", c, 32, 24);
  }
  {  // checkbox: off, on
    Canvas c(88, 44);
    for (int p = 0; p < 2; ++p) {
      c.Cell(44 * p, 0, 44, 44);
      Panel(c, 9, 11, 35, 37, WithAlpha(kCyan, 0.8f), 5, Col(10, 20, 34, 240));
      if (p == 1) {
        c.Glow(22, 24, 18, WithAlpha(kCyan, 0.5f), 2);
        c.Fill(Union(Capsule(14, 24, 20, 31, 2.4f), Capsule(20, 31, 31, 15, 2.4f)),
               Col(210, 250, 255));
      }
    }
    AddImage(a, "main_checkbox", c, 44, 44);
  }
  {
    // The slot list panel, 320 x 640 in eight pieces, drawn at (460, 75); the entry frames at
    // (482, 145 + 52 (k - 1)) are 256 wide, too narrow for the longest names, so each frame is
    // drawn 276 wide: its first 256 columns are "docs_item", the rest lie in the panel.
    const int kFrameW = 276, kItemW = 256;
    Canvas frame(kFrameW + 4, 40);
    Panel(frame, 2, 2, float(kFrameW), 38, WithAlpha(kCyan, 0.45f), 6, Col(24, 40, 64, 220), 2);
    plat::Picture whole = frame.ToPicture();

    Canvas c(320, 640);
    // Ends above the bottom bar's glow line at y 702.
    Panel(c, 4, 4, 316, 604, WithAlpha(kCyan, 0.7f), 16, Col(12, 22, 38, 235));
    GlowLine(c, 30, 58, 290, WithAlpha(kCyan, 0.7f), 50);
    // The frames' columns right of "docs_item": the cell clips off the rest.
    const int tailX = 482 - 460 + kItemW;
    c.Cell(tailX, 0, 320 - tailX, 640);
    for (int k = 1; k <= 10; ++k) c.Blit(whole, -kItemW, 145 + 52 * (k - 1) - 75);
    c.Cell(0, 0, 320, 640);
    AddImage(a, "main_submenu", c, 160, 160);

    Canvas item(kItemW, 40);
    item.Blit(whole, 0, 0);
    AddImage(a, "docs_item", item, kItemW, 40);
  }
  {  // header strip under the titles
    Canvas c(1024, 48);
    GlowLine(c, 40, 36, 984, WithAlpha(kCyan, 0.85f), 260);
    AddImage(a, "menu_mission_line", c, 256, 48);
  }
  {  // the big button in two halves
    // The panel is where the screens' hit rectangles are; its glow ends inside the picture.
    Canvas c(288, 96);
    Sdf button = Box(10, 24, 240, 84, 14);
    Sdf arrow = Polygon({250, 36, 276, 54, 250, 72});
    OuterGlow(c, Union(button, arrow), 9, WithAlpha(kAmber, 0.3f));
    Panel(c, 10, 24, 240, 84, kAmber, 14, Col(70, 50, 20, 240), 0);
    c.Fill(arrow, kAmber);
    AddImage(a, "menu_mission_start", c, 144, 96);
  }
}

void TechPieces(plat::ArchiveWriter& a) {
  {
    Canvas c(24, 24);
    c.Glow(12, 12, 12, WithAlpha(Col(120, 255, 140), 0.7f), 2);
    c.Fill(Circle(12, 12, 8), Col(30, 120, 50));
    c.Fill(Union(Capsule(8, 12, 11, 16, 1.6f), Capsule(11, 16, 17, 8, 1.6f)), Col(220, 255, 220));
    AddImage(a, "tech_sign_techlevel", c, 24, 24);
  }
  {
    // A rounded frame glowing inward; nothing outside its rounded corners.
    Canvas c(96, 96);
    Sdf outer = Box(0, 0, 96, 96, 10);
    c.Fill(Subtract(outer, Box(4, 4, 92, 92, 7)), kAmber);
    c.EachAdd([outer](float x, float y) {
      float d = -outer(x, y);  // depth inside the frame's outline
      if (d <= 0) return Rgba{};
      return Rgba{1.f, 0.75f, 0.3f, 0.5f * Clamp01(d) * std::exp(-d / 6) * Clamp01((40 - d) / 20)};
    });
    AddImage(a, "tech_item_active", c, 96, 96);
  }
  for (int sell = 0; sell < 2; ++sell) {
    Canvas c(176, 96);
    Rgba edge = sell ? Col(255, 120, 90) : Col(120, 255, 150);
    Rgba fill = sell ? Col(70, 24, 20, 240) : Col(20, 60, 30, 240);
    OuterGlow(c, Box(15, 22, 165, 82, 12), 10, WithAlpha(edge, 0.3f));
    Panel(c, 15, 22, 165, 82, edge, 12, fill, 0);
    AddImage(a, sell ? "tech_sell" : "tech_buy", c, 176, 96);
  }
}

void Cursor(plat::ArchiveWriter& a) {
  Canvas c(64, 32);
  c.Cell(0, 0, 32, 32);
  Sdf arrow = Polygon({1, 1, 1, 22, 6.5f, 17, 10.5f, 26, 14, 24.5f, 10, 15.5f, 17, 15.5f});
  c.Outlined(arrow, VGrad(1, Col(255, 255, 255), 26, Col(150, 220, 255)), Col(10, 20, 40), 1.4f);
  c.Cell(32, 0, 32, 32);
  // Pointing: the same arrow, glowing amber.
  c.Glow(8, 13, 8, WithAlpha(kAmber, 0.6f), 2);
  c.Outlined(arrow, VGrad(1, Col(255, 255, 220), 26, kAmber), Col(60, 30, 0), 1.4f);
  AddImage(a, "cursor", c, 32, 32);
}

void Crosshair(plat::ArchiveWriter& a) {
  Canvas c(256, 32);
  for (int p = 0; p < 8; ++p) {
    c.Cell(32 * p, 0, 32, 32);
    // Each frame turns by 11.25 degrees. After eight frames that makes 90 degrees, where four
    // equal arms look as they did at the start, so the loop has no jump.
    float rot = p * kPi / 16;
    // One full wave over the eight frames: opacity is 1 in frame 0 and 0.5 in frame 4.
    float pulse = 0.75f + 0.25f * std::cos(p * kPi / 4);
    Rgba col = WithAlpha(Col(255, 110, 90), pulse);
    c.Fill(Ring(16, 16, 10, 1.6f), col);
    for (int k = 0; k < 4; ++k) {
      float ang = rot + k * kPi / 2;
      float cs = std::cos(ang), sn = std::sin(ang);
      c.Fill(Capsule(16 + cs * 6, 16 + sn * 6, 16 + cs * 14.5f, 16 + sn * 14.5f, 1.1f), col);
    }
    c.Fill(Circle(16, 16, 1.6f), Col(255, 255, 255));
  }
  AddImage(a, "zamerovac", c, 32, 32);
}

void Defaults(plat::ArchiveWriter& a) {
  {
    Canvas c(48, 48);
    c.Glow(24, 24, 20, Col(255, 255, 255), 2);
    AddImage(a, "strela", c, 48, 48);
  }
  {
    Canvas c(32, 32);
    c.Outlined(Circle(16, 16, 8), Lit(Col(150, 150, 160), 8, 24), Col(30, 30, 40), 1.5f);
    // The barrel runs from the centre to the left edge, so the unrotated picture points left.
    c.Fill(Box(1, 14, 16, 18), Col(120, 120, 130));
    AddImage(a, "turret", c, 32, 32);
  }
}

// Sixteen white particle shapes; the game tints them with corner colours.
void Particles(plat::ArchiveWriter& a) {
  Canvas c(128, 128);
  Rng rng(4242);
  for (int p = 0; p < 16; ++p) {
    c.Cell(32 * (p % 4), 32 * (p / 4), 32, 32);
    Rgba w{1, 1, 1, 1};
    switch (p) {
      case 0:
        c.Glow(16, 16, 15, w, 2.2f);
        break;  // soft glow
      case 1:
        c.Glow(16, 16, 15, w, 1.2f);
        c.Glow(16, 16, 5, w, 1);
        break;  // hot spark
      case 2:   // ring wave
        c.EachAdd([](float x, float y) {
          float d = std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16));
          return Rgba{1, 1, 1, std::exp(-std::pow((d - 10) / 2.2f, 2.f))};
        });
        break;
      case 3:  // smoke puff
        c.EachAdd([](float x, float y) {
          float d = std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16)) / 15;
          float n = Fbm(x / 6, y / 6, 3, 9);
          return Rgba{1, 1, 1, Clamp01(1 - d) * (0.35f + 0.65f * n) * 0.8f};
        });
        break;
      case 4:  // four-point star
      case 7:  // sparkle (bonus)
        c.EachAdd([p](float x, float y) {
          float dx = std::fabs(x - 16), dy = std::fabs(y - 16);
          float k = std::exp(-dx * dy / (p == 7 ? 3.f : 6.f)) * Clamp01(1 - (dx + dy) / 16);
          k = std::max(k, Clamp01(1 - std::sqrt(dx * dx + dy * dy) / 6));
          return Rgba{1, 1, 1, k};
        });
        break;
      case 5:  // streak
        c.EachAdd([](float x, float y) {
          float k = std::exp(-std::pow((y - 16) / 2.f, 2.f)) * Clamp01(1 - std::fabs(x - 16) / 15);
          return Rgba{1, 1, 1, k};
        });
        break;
      case 6:
        c.Glow(16, 16, 6, w, 1.5f);
        break;  // small dot
      case 8:   // flame tongue
        c.EachAdd([](float x, float y) {
          float dx = (x - 16) / 9, dy = (y - 20) / 11;
          float n = Fbm(x / 5, y / 5, 3, 3);
          return Rgba{1, 1, 1, Clamp01(1 - std::sqrt(dx * dx + dy * dy)) * (0.6f + 0.6f * n)};
        });
        break;
      case 9:  // plasma ball
        c.Glow(16, 16, 14, w, 1.4f);
        c.Fill(Ring(16, 16, 9, 1.2f), WithAlpha(w, 0.6f));
        break;
      case 10:  // big burst
        c.Glow(16, 16, 15, w, 1.6f);
        for (int k = 0; k < 8; ++k) {
          float ang = k * kPi / 4 + 0.2f;
          c.Fill(Capsule(16, 16, 16 + std::cos(ang) * 14, 16 + std::sin(ang) * 14, 1),
                 WithAlpha(w, 0.7f));
        }
        break;
      case 11:
        c.Fill(Ring(16, 16, 13, 1.2f), w);
        break;  // thin ring
      case 12:  // debris chips
        for (int k = 0; k < 6; ++k) {
          float x = float(rng.Range(6, 26)), y = float(rng.Range(6, 26));
          c.Fill(Rotate(Box(x - 2, y - 1, x + 2, y + 1), x, y, float(rng.Range(0, 3))), w);
        }
        break;
      case 13:  // soft smoke
        c.Glow(16, 16, 15, WithAlpha(w, 0.6f), 1.2f);
        break;
      case 14:  // trail line
        c.EachAdd([](float x, float y) {
          // Brightest near the head at the right, faded out before the picture's edge.
          return Rgba{1, 1, 1,
                      std::exp(-std::pow((y - 16) / 3.f, 2.f)) * Clamp01((x - 0.5f) / 28) *
                          Clamp01((31.5f - x) / 4)};
        });
        break;
      case 15:  // snowflake
        for (int k = 0; k < 3; ++k) {
          float ang = k * kPi / 3;
          float cs = std::cos(ang) * 12, sn = std::sin(ang) * 12;
          c.Fill(Capsule(16 - cs, 16 - sn, 16 + cs, 16 + sn, 1.2f), w);
        }
        c.Glow(16, 16, 8, w, 1.5f);
        break;
    }
  }
  AddImage(a, "particles", c, 32, 32);
}

void StarAndShield(plat::ArchiveWriter& a) {
  {  // the star streak picture: it must stand right before "sh1"
    Canvas c(8, 8);
    c.Glow(4, 4, 3.5f, Col(255, 255, 255), 1.1f);
    AddImage(a, "hvezda", c, 8, 8);
  }
  {
    Canvas c(32, 32);
    Sdf shield = Polygon({4, 5, 16, 2, 28, 5, 26, 18, 16, 30, 6, 18});
    c.Glow(16, 16, 16, WithAlpha(kCyan, 0.4f), 2);
    c.Outlined(shield, Lit(Col(60, 140, 210), 2, 30), Col(200, 240, 255), 1.5f);
    AddImage(a, "sh1", c, 32, 32);
  }
}

// Bonus pictures, eight animation frames each: b1/b2 credits, b3 liqueur, b4 energy pickup,
// b5 the energy sign shown over units that carry it.
void Bonuses(plat::ArchiveWriter& a) {
  for (int kind = 1; kind <= 5; ++kind) {
    Canvas c(384, 48);
    for (int p = 0; p < 8; ++p) {
      c.Cell(48 * p, 0, 48, 48);
      float phase = p * kPi / 4;
      // Fakes a turn by narrowing the picture: width 1 in frame 0, about 0.75 in frame 1 and 0.15
      // in frame 2. The floor of 0.15 keeps the shape from vanishing edge-on. Eight frames hold
      // two such cycles.
      float squeeze = std::fabs(std::cos(phase)) * 0.85f + 0.15f;
      Rgba glowCol = kind <= 2 ? kAmber : (kind == 3 ? Col(230, 120, 255) : Col(110, 255, 160));
      c.Glow(24, 24, 23, WithAlpha(glowCol, 0.45f + 0.15f * std::sin(phase)), 2);
      if (kind <= 2) {
        float r = kind == 1 ? 13.f : 16.f;
        Sdf coin = Ellipse(24, 24, r * squeeze, r);
        c.Outlined(coin, Lit(Col(250, 200, 70), 24 - r, 24 + r), Col(120, 80, 20), 1.5f);
        // The sign is left out in frames 2 and 6, where the coin is too narrow to carry it; in the
        // others it moves with the squeezed width.
        if (squeeze > 0.5f)
          Text(c, "$", 24 - 5 * squeeze, 24 - r * 0.8f, int(r * 1.3f), true,
               Solid(Col(130, 80, 10, 220)));
      } else if (kind == 3) {
        // The bottle does not turn. Its animation comes from the glow behind it and the highlight,
        // which swings between 0.2 and 0.8.
        Sdf bottle = Union(Box(17, 18, 31, 40, 5), Box(21, 8, 27, 20, 2));
        c.Outlined(bottle, Lit(Col(170, 60, 190), 8, 40), Col(50, 10, 60), 1.5f);
        c.Fill(Box(20, 5, 28, 10, 2), Col(220, 180, 100));
        c.Fill(Box(19, 24, 29, 32, 1), Col(255, 240, 200, 220));
        c.Fill(Union(Box(23, 25, 25, 31), Box(21, 27, 27, 29)), Col(220, 30, 40));
        c.Glow(21, 22, 6, WithAlpha(Col(255, 255, 255), 0.5f + 0.3f * std::sin(phase)), 2);
      } else {
        // The squeeze applies to the side corners alone, so the gem keeps its height while it
        // turns.
        Sdf gem = Polygon({24, 6, 24 + 14 * squeeze, 24, 24, 42, 24 - 14 * squeeze, 24});
        c.Outlined(gem, Lit(kind == 4 ? Col(80, 230, 130) : Col(90, 200, 255), 6, 42),
                   Col(10, 60, 30), 1.5f);
        c.Fill(Polygon({27, 14, 20, 25, 24, 25, 21, 34, 28, 22, 24, 22}), Col(255, 255, 200));
      }
    }
    AddImage(a, "b" + std::to_string(kind), c, 48, 48);
  }
}

void Hud(plat::ArchiveWriter& a) {
  {  // energy gauge (drawn upside down, growing upward)
    Canvas c(32, 192);
    c.Fill(Box(4, 2, 28, 190, 6), [](float, float y) {
      float t = y / 192;  // drawn turned over: the top of the picture lies at the bottom
      return Mix(Col(90, 255, 200), Col(40, 120, 255), t);
    });
    for (int y = 10; y < 190; y += 12)
      c.Fill(Box(4, float(y), 28, float(y) + 1.5f), Col(0, 20, 40, 160));
    AreaGlow(c, 4, 40, 28, 152, WithAlpha(Col(200, 255, 255), 0.3f));
    AddImage(a, "interface_w1", c, 32, 192);
  }
  {  // rocket pip
    Canvas c(24, 32);
    Sdf body = Union(Box(7, 4, 17, 24, 3), Polygon({7, 24, 12, 31, 17, 24}));
    c.Outlined(body, Lit(Col(255, 120, 80), 4, 31), Col(90, 20, 10), 1.2f);
    AddImage(a, "interface_w2", c, 24, 32);
  }
  {  // special energy sign
    Canvas c(32, 32);
    c.Glow(16, 16, 16, WithAlpha(Col(110, 255, 160), 0.5f), 2);
    c.Outlined(Polygon({16, 2, 28, 16, 16, 30, 4, 16}), Lit(Col(80, 230, 130), 2, 30),
               Col(10, 60, 30), 1.5f);
    c.Fill(Polygon({18, 7, 11, 17, 15, 17, 12, 26, 20, 14, 16, 14}), Col(255, 255, 210));
    AddImage(a, "S", c, 32, 32);
  }
  {  // credits sign (drawn additively)
    Canvas c(32, 32);
    c.Glow(16, 16, 16, WithAlpha(kAmber, 0.5f), 2);
    c.Fill(Ring(16, 16, 11, 2.5f), kAmber);
    Text(c, "$", 11, 6, 18, true, Solid(Col(255, 230, 150)));
    AddImage(a, "C", c, 32, 32);
  }
}

}  // namespace

// Builders run one after another and the archive receives the pictures in that order. The star and
// the shield are added by one builder, so moving whole calls does not separate them.
void AddInterfaceImages(plat::ArchiveWriter& a) {
  MainBack(a);
  TechBack(a);
  MenuBack(a);
  DeathBack(a);
  WinBack(a);
  Tabs(a);
  MainPieces(a);
  TechPieces(a);
  Cursor(a);
  Crosshair(a);
  Defaults(a);
  Particles(a);
  StarAndShield(a);
  Bonuses(a);
  Hud(a);
}

}  // namespace gen
