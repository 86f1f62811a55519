// Unit types: "data/ships/N/info.ini" with the sprites beside it. Unit sprites face left,
// turret pictures point left (the game turns them from there).
#include <algorithm>

#include "Sprites.h"

namespace gen {

// Frames lie side by side in one row, so the sheet is w * frames wide. Cell moves the origin to
// the frame's own corner, which is why draw uses the same coordinates for every frame and changes
// only by the index f it is given.
plat::Picture Sheet(int w, int h, int frames, const FrameFn& draw) {
  Canvas c(w * frames, h);
  for (int f = 0; f < frames; ++f) {
    c.Cell(w * f, 0, w, h);
    draw(c, f);
  }
  return c.ToPicture();
}

// Whole-number coordinates mean pixel centres: x = 2 reads column 2 alone, x = 2.25 takes 0.75 of
// column 2 and 0.25 of column 3. The result is four premultiplied floats from 0 to 1, the form
// Rotated and Icon work in.
static void Sample(const plat::Picture& p, float x, float y, float out[4]) {
  // Bilinear, premultiplied, transparent outside.
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float tx = x - x0, ty = y - y0;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int sx = x0 + i, sy = y0 + j;
      // Neighbours outside the picture are skipped and the weights are not scaled up again, so
      // edges fade into transparency instead of stopping hard.
      if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
      float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      const uint8_t* s = p.Row(sy) + sx * 4;
      // Weighting colour by alpha keeps the hidden colour of transparent pixels from bleeding into
      // the edge.
      float a = s[3] / 255.f;
      out[0] += s[0] / 255.f * a * w;
      out[1] += s[1] / 255.f * a * w;
      out[2] += s[2] / 255.f * a * w;
      out[3] += a * w;
    }
}

// Works backwards: each target pixel is turned by -angle about the centre to find where it came
// from, which leaves no holes. The size stays that of src, so whatever turns past the border is
// cut off. With y growing downward, a positive angle turns clockwise on screen and lifts the nose
// of a left-facing sprite.
plat::Picture Rotated(const plat::Picture& src, float angle) {
  Canvas c(src.width, src.height);
  float cx = src.width / 2.f, cy = src.height / 2.f;
  float cs = std::cos(-angle), sn = std::sin(-angle);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // The half pixel added above to reach the pixel's centre is taken off again for Sample, so
      // with angle 0 this gives sx = x and sy = y, an exact copy.
      float sx = cx + dx * cs - dy * sn - 0.5f, sy = cy + dx * sn + dy * cs - 0.5f;
      Sample(src, sx, sy, c.At(x, y));
    }
  return c.ToPicture();
}

// w and h are the size of one frame, not of the sheet; only the first frame is shown. Background,
// frame, unit and, when dim, the cross are painted in that order, each over the last. size must be
// above 8, since the scale below is worked out from size - 8.
plat::Picture Icon(const plat::Picture& sheet, int w, int h, int size, bool dim) {
  // Opaque in every pixel, corners included: the game shows the icons without alpha.
  Canvas c(size, size);
  const float s = float(size);
  const Rgba edge = dim ? Col(120, 66, 66) : Col(90, 220, 255);
  c.Each(dim ? VGrad(0, Col(44, 40, 42), s, Col(20, 18, 20))
             : VGrad(0, Col(22, 60, 88), s, Col(8, 22, 38)));
  c.Glow(s / 2, s / 2, s * 0.6f, WithAlpha(edge, dim ? 0.08f : 0.2f), 1.5f);
  // A square frame to the very edge, a dark line inside it and brighter corner marks.
  c.Fill(Subtract(Box(0, 0, s, s), Box(2, 2, s - 2, s - 2)), Scale(edge, 0.8f));
  c.Fill(Subtract(Box(2, 2, s - 2, s - 2), Box(3, 3, s - 3, s - 3)), Col(4, 8, 14));
  // The two bits of k pick the corner: 1 is right, 2 is bottom. Cutting the 2 pixel frame with a 7
  // pixel square leaves an L-shaped mark in each corner.
  for (int k = 0; k < 4; ++k) {
    float x = (k & 1) ? s - 7 : 0, y = (k & 2) ? s - 7 : 0;
    c.Fill(Intersect(Subtract(Box(0, 0, s, s), Box(2, 2, s - 2, s - 2)), Box(x, y, x + 7, y + 7)),
           Mix(edge, Col(255, 255, 255), 0.35f));
  }
  // The smaller ratio fits the unit inside a 4 pixel margin without distorting it. A 64 x 32
  // fighter in a 48 icon gets min(40 / 64, 40 / 32) = 0.625, so it covers 40 x 20 pixels at offset
  // 4, 14.
  float k = std::min((s - 8) / w, (s - 8) / h);
  float ox = (s - w * k) / 2, oy = (s - h * k) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sx = (x + 0.5f - ox) / k - 0.5f, sy = (y + 0.5f - oy) / k - 0.5f;
      // One pixel of slack around the frame lets Sample fade the borders; anything farther out
      // keeps the background.
      if (sx < -1 || sy < -1 || sx > w || sy > h) continue;
      float p[4];
      // Stopping at the frame's last column gives the column to its right zero weight. Without it,
      // a sheet with several frames would show a sliver of the second frame at the icon's right
      // edge.
      Sample(sheet, std::min(sx, w - 1.f), sy, p);
      if (dim) {
        // Grey at half the mean brightness. Alpha stays as it is, so the darkened unit still
        // covers the background fully.
        float g = (p[0] + p[1] + p[2]) / 3 * 0.5f;
        p[0] = p[1] = p[2] = g;
      }
      float* o = c.At(x, y);
      // Premultiplied "over" blending. The background has alpha 1, and p[3] + 1 * (1 - p[3]) is 1
      // again, which keeps the icon opaque.
      for (int i = 0; i < 4; ++i) o[i] = p[i] + o[i] * (1 - p[3]);
    }
  if (dim) {
    c.Fill(Union(Capsule(10, 10, s - 10, s - 10, 2.5f), Capsule(s - 10, 10, 10, s - 10, 2.5f)),
           Col(230, 50, 40, 220));
  }
  return c.ToPicture();
}

// Widths may differ, but the height comes from the first part, so all parts should share it. An
// empty list asks for a 0 x 0 canvas.
plat::Picture Join(const std::vector<plat::Picture>& parts) {
  int w = 0, h = parts.empty() ? 0 : parts[0].height;
  for (auto& p : parts) w += p.width;
  Canvas c(w, h);
  int x = 0;
  for (auto& p : parts) {
    // Blit's 0, 0 is relative to this cell, so Cell has to be set before each part is copied.
    c.Cell(x, 0, p.width, h);
    c.Blit(p, 0, 0);
    x += p.width;
  }
  return c.ToPicture();
}

namespace {

const Rgba kDark = Col(16, 18, 26);
const Rgba kGlass = Col(120, 220, 255);

// The white highlight sits up and to the left of the centre, and its size follows rx and ry, so it
// fits canopies of any proportion.
void Cockpit(Canvas& c, float x, float y, float rx, float ry) {
  c.Outlined(Ellipse(x, y, rx, ry), VGrad(y - ry, Col(200, 250, 255), y + ry, Col(20, 80, 140)),
             kDark, 1.2f);
  c.Fill(Ellipse(x - rx * 0.3f, y - ry * 0.4f, rx * 0.35f, ry * 0.25f), Col(255, 255, 255, 200));
}

// An unlit lamp is still drawn, at half its colour and without glow, so the fitting stays visible
// in every frame of a blink.
void Light(Canvas& c, float x, float y, Rgba col, bool on) {
  c.Fill(Circle(x, y, 1.6f), on ? Col(255, 255, 255) : Scale(col, 0.5f));
  if (on) c.Glow(x, y, 6, col, 2);
}

// A small fighter; `hostile` picks the raider's colours.
void Fighter(Canvas& c, bool hostile) {
  Rgba hull = hostile ? Col(170, 60, 50) : Col(190, 200, 215);
  Rgba wing = hostile ? Col(90, 30, 30) : Col(70, 110, 170);
  Rgba stripe = hostile ? Col(255, 200, 60) : Col(90, 220, 255);
  // Both wings go down before the body, which then covers their roots. Polygon takes its points as
  // x, y pairs.
  c.Outlined(Polygon({30, 11, 44, 1, 53, 2, 47, 12}), Lit(wing, 1, 12), kDark, 1.2f);
  c.Outlined(Polygon({30, 22, 44, 31, 53, 30, 47, 21}), Lit(Scale(wing, 0.8f), 21, 31), kDark,
             1.2f);
  Sdf body = Polygon({2, 17, 18, 11, 40, 8, 56, 10, 62, 13, 62, 21, 56, 24, 40, 25, 18, 22});
  c.Outlined(body, Lit(hull, 8, 25), kDark, 1.3f);
  // Cutting the stripe with the body shape keeps it inside the hull, whatever the hull's outline
  // is.
  c.Fill(Intersect(body, Box(26, 18, 58, 20)), stripe);
  c.Fill(Box(56, 13, 63, 21, 1.5f), Col(60, 60, 70));
  Cockpit(c, 24, 14.5f, 7, 3.2f);
}

// Made for a 16 x 16 cell: the flame starts at the left edge, centred on y = 8, and points right,
// away from a left-facing unit.
void Flame(Canvas& c, int frame, Rgba col) {
  // The integer division is intended to group frames in pairs: frames 0 to 3 get lengths 11, 14,
  // 12.5 and 15.5, an uneven flicker that stays inside the 16 pixel cell.
  float len = 11 + (frame % 2) * 3 + (frame / 2) * 1.5f;
  c.EachAdd([=](float x, float y) {
    float t = x / len;
    if (t > 1) return Rgba{};
    // Half the flame's height shrinks from 5.5 at the root to 1.1 at the tip. It never reaches
    // zero, so the division below is defined.
    float half = 5.5f * (1 - t * 0.8f);
    float d = std::fabs(y - 8) / half;
    if (d > 1) return Rgba{};
    // Strength is 1 on the axis at the root and falls to 0 at the tip and the sides. It also
    // whitens the colour, up to 70 percent at the hottest point.
    float k = (1 - t) * (1 - d * d);
    Rgba o = Mix(col, Col(255, 255, 255), k * 0.7f);
    return Rgba{o.r, o.g, o.b, k};
  });
}

// Everything Write needs for one unit. Pictures hor, dol, buy and nobuy may stay empty and are
// then not written. The order in anims and turrets matters: element 0 belongs to section Anim1 or
// Turret1, element 1 to the next.
struct Type {
  int number;
  std::string name;
  Ini ini;
  plat::Picture rov, hor, dol, buy, nobuy;
  std::vector<plat::Picture> anims, turrets;
};

// Tilt sheets: `frames` patterns of growing tilt, nose down ("hor", sinking) or up ("dol").
void Tilts(Type& t, int w, int h, const FrameFn& draw, int frames = 5) {
  // Every tilt is turned from this one upright picture, not from the previous tilt, so the blur of
  // resampling does not build up.
  plat::Picture base = Sheet(w, h, 1, draw);
  std::vector<plat::Picture> down, up;
  for (int i = 0; i < frames; ++i) {
    // Steps of 4 degrees in radians: with five frames the tilts are 4, 8, 12, 16 and 20 degrees.
    // The level position is not part of the sheet, rov has it.
    float a = (i + 1) * 4.f * kPi / 180;
    down.push_back(Rotated(base, -a));
    up.push_back(Rotated(base, a));
  }
  t.hor = Join(down);
  t.dol = Join(up);
}

// The rectangle is in sprite pixels, with x, y as its top left corner. The fighter's 4, 9, 58, 16
// spans 4 to 62 and 9 to 25, close around its body polygon. Section opens a new section for the
// keys after it, so finish the "Ship" keys before calling this or the other Add helpers.
void Collide(Ini& ini, int k, int x, int y, int w, int h) {
  ini.Section("CollideArea" + std::to_string(k));
  ini.Key("x", x);
  ini.Key("y", y);
  ini.Key("w", w);
  ini.Key("h", h);
}

// Filled by position in the AddWeapon calls, so reordering the fields would silently change every
// weapon. Angles are in degrees; the left-facing fighters shoot at 180.
struct Weapon {
  int x, y, kind, rowreload, inrow, reload;
  double angle;
  int angleRand, direction;
};
void AddWeapon(Ini& ini, int k, const Weapon& w) {
  ini.Section("Weapon" + std::to_string(k));
  ini.Key("x", w.x);
  ini.Key("y", w.y);
  ini.Key("kind", w.kind);
  ini.Key("rowreloadtime", w.rowreload);
  ini.Key("shotsinrow", w.inrow);
  ini.Key("reloadtime", w.reload);
  ini.Float("Angle", w.angle);
  ini.Key("AngleRand", w.angleRand);
  ini.Key("Direction", w.direction);
}

// Also filled by position. size must equal the size given to TurretPic for the same turret. In all
// entries wx, wy lies 1 or 2 pixels from the left edge at half the height, which is where
// TurretPic ends its barrels.
struct Turret {
  int size, posx, posy;
  bool behind;
  int wx, wy, kind, rowreload, inrow, reload, angleRand;
  int minA, maxA;
  double vel;
};
void AddTurret(Ini& ini, int k, const Turret& t) {
  ini.Section("Turret" + std::to_string(k));
  // Turret pictures are square, so the one size serves as both width and height.
  ini.Key("x", t.size);
  ini.Key("y", t.size);
  ini.Key("posx", t.posx);
  ini.Key("posy", t.posy);
  ini.Key("Behind", t.behind ? 1 : 0);
  ini.Key("wx", t.wx);
  ini.Key("wy", t.wy);
  ini.Key("kind", t.kind);
  ini.Key("rowreloadtime", t.rowreload);
  ini.Key("shotsinrow", t.inrow);
  ini.Key("reloadtime", t.reload);
  ini.Key("AngleRand", t.angleRand);
  ini.Key("MinAngle", t.minA);
  ini.Key("MaxAngle", t.maxA);
  ini.Float("AngleVel", t.vel);
}

// w and h describe one frame, not the whole sheet, and no frame count is written. k must match the
// picture's place in anims, counted from 1. Mind the order of the three flags at the end, as the
// compiler cannot catch a swap.
void AddAnim(Ini& ini, int k, int w, int h, int posx, int posy, int frametime, bool back,
             bool repeat, bool additive) {
  ini.Section("Anim" + std::to_string(k));
  ini.Key("x", w);
  ini.Key("y", h);
  ini.Key("posx", posx);
  ini.Key("posy", posy);
  ini.Key("frametime", frametime);
  ini.Key("frameback", back ? 1 : 0);
  ini.Key("framerepeat", repeat ? 1 : 0);
  ini.Key("Effect", additive ? 1 : 0);
}

// A turret picture pointing left: a round base and one or two barrels to the left edge.
plat::Picture TurretPic(int size, Rgba col, int barrels, float baseR) {
  return Sheet(size, size, 1, [=](Canvas& c, int) {
    // The centre of the square is the centre of the base, so the base stays in place when the
    // picture is turned about its middle.
    float m = size / 2.f;
    for (int b = 0; b < barrels; ++b) {
      // A single barrel lies on the axis, a pair 3 pixels to either side: at size 48 they are
      // centred on y = 21 and y = 27. Only one or two barrels are provided for, as a third would
      // land on the second.
      float off = barrels == 1 ? 0.f : (b == 0 ? -3.f : 3.f);
      c.Outlined(Box(1, m + off - 1.8f, m, m + off + 1.8f, 1),
                 Lit(Col(150, 155, 165), m - 3, m + 3), kDark, 1);
      c.Fill(Box(1, m + off - 2.4f, 4, m + off + 2.4f, 1), Col(70, 70, 80));
    }
    // Drawn after the barrels, which reach to the centre, so that the base hides their inner ends.
    c.Outlined(Circle(m, m, baseR), Lit(col, m - baseR, m + baseR), kDark, 1.3f);
    c.Fill(Circle(m - baseR * 0.25f, m - baseR * 0.3f, baseR * 0.35f), Col(255, 255, 255, 60));
    c.Fill(Circle(m, m, baseR * 0.3f), Scale(col, 0.6f));
  });
}

// This unit has no CollideArea, Explode or weapon sections; its guns are all turrets.
Type PlayerShip() {
  Type t;
  t.number = 1;
  t.name = "SPECIAL_PlayerShip";
  const int W = 112, H = 68;
  t.rov = Sheet(W, H, 4, [](Canvas& c, int f) {
    Rgba armour = Col(120, 135, 150);
    c.Outlined(Box(0, 52, 112, 68, 3), Lit(Col(80, 85, 95), 52, 68), kDark, 1.2f);
    Sdf dome = Polygon({4, 54, 14, 24, 34, 10, 78, 8, 98, 20, 108, 54});
    c.Outlined(dome, Lit(armour, 8, 54), kDark, 1.4f);
    c.Fill(Intersect(dome, Box(0, 36, 112, 40)), Col(255, 190, 60));
    for (int k = 0; k < 4; ++k) {
      float x = 22 + k * 20.f;
      c.Fill(Box(x, 44, x + 10, 48, 1), Col(30, 40, 55));
      // One window is lit per frame: number 0, then 3, 2 and 1, so the light runs from right to
      // left and the loop closes after four frames.
      Light(c, x + 5, 46, Col(90, 220, 255), (f + k) % 4 == 0);
    }
    c.Fill(Box(48, 20, 68, 28, 2), Col(30, 60, 90));
    c.Fill(Box(50, 21, 66, 24, 1), kGlass);
    Light(c, 8, 58, Col(255, 80, 60), f % 2 == 0);
    Light(c, 104, 58, Col(255, 80, 60), f % 2 == 1);
  });
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 100);
  ini.Key("Score", 0);
  ini.Key("PatternDelay", 14);
  // Three turrets aimed by the mouse; they fire only when the player fires.
  Turret t1{48, 8, -26, false, 1, 24, 2, 50, 1, 500000, 0, 0, 150, 0.12};
  Turret t2{48, 44, -18, false, 1, 24, 2, 50, 1, 500000, 0, 0, 160, 0.12};
  Turret t3{40, 74, -8, true, 1, 20, 2, 50, 1, 500000, 0, 10, 130, 0.1};
  AddTurret(ini, 1, t1);
  AddTurret(ini, 2, t2);
  AddTurret(ini, 3, t3);
  // Pushed in the order of the sections above, with the same sizes 48, 48 and 40; Write names the
  // files by this order.
  t.turrets.push_back(TurretPic(48, Col(90, 200, 255), 2, 12));
  t.turrets.push_back(TurretPic(48, Col(90, 200, 255), 2, 12));
  t.turrets.push_back(TurretPic(40, Col(80, 170, 220), 1, 9));
  return t;
}

Type Convoy() {
  Type t;
  t.number = 2;
  t.name = "Kelvast";
  const int W = 160, H = 56;
  t.rov = Sheet(W, H, 2, [](Canvas& c, int f) {
    Sdf hull = Polygon({2, 30, 18, 16, 50, 12, 140, 12, 156, 18, 158, 42, 140, 48, 20, 46});
    c.Outlined(hull, Lit(Col(150, 140, 120), 12, 48), kDark, 1.5f);
    for (int k = 0; k < 3; ++k) {
      // Containers start at 56, 86 and 116 and are 26 wide, which leaves gaps of 4 pixels.
      float x = 56 + k * 30.f;
      c.Outlined(Box(x, 6, x + 26, 40, 8), Lit(Col(160, 60, 180), 6, 40), kDark, 1.3f);
      c.Fill(Box(x + 4, 14, x + 22, 18, 2), Col(230, 170, 255, 160));
    }
    c.Fill(Box(20, 34, 150, 37), Col(255, 200, 70));
    c.Fill(Box(148, 20, 160, 40, 2), Col(60, 60, 70));
    c.Glow(158, 30, 12, Col(140, 200, 255), 2);
    Cockpit(c, 24, 26, 10, 5);
    Light(c, 140, 14, Col(120, 255, 120), f == 0);
    Light(c, 20, 44, Col(255, 80, 60), f == 1);
  });
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 1600);
  ini.Float("Speedx", 1.1);
  ini.Float("Speedy", 1.5);
  ini.Key("Score", 0);
  ini.Key("Friendly", 1);
  ini.Key("DefeatDeath", 1);
  ini.Key("ShowHitpoints", 1);
  ini.Key("PatternDelay", 20);
  ini.Key("DestroySound", "exploze3.wav");
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 16);
  Collide(ini, 1, 6, 12, 150, 34);
  // Point defence: slow homing anti-missiles that also clear enemy shots.
  AddWeapon(ini, 1, {4, 26, 11, 90, 2, 12, 0, 6, 1});
  return t;
}

// Builds both small fighters from one drawing. They share size, tilts, collision box and engine;
// hostile changes colours, life, speed, score and weapon, and decides whether the unit gets a
// "Buy" section.
Type FighterType(int number, bool hostile) {
  Type t;
  t.number = number;
  t.name = hostile ? "Raider" : "Sokol";
  const int W = 64, H = 32;
  FrameFn draw = [hostile](Canvas& c, int) { Fighter(c, hostile); };
  t.rov = Sheet(W, H, 1, draw);
  Tilts(t, W, H, draw);
  Rgba flame = hostile ? Col(255, 120, 40) : Col(80, 200, 255);
  t.anims.push_back(Sheet(16, 16, 4, [flame](Canvas& c, int f) { Flame(c, f, flame); }));
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", hostile ? 30 : 60);
  ini.Float("Speedx", hostile ? 2.2 : 3.0);
  ini.Float("Speedy", 2.5);
  ini.Key("Score", hostile ? 60 : 0);
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 4);
  Collide(ini, 1, 4, 9, 58, 16);
  // The flame's axis is at 8 in its own frame, so posy 9 puts it at y = 17, the middle of the
  // engine block drawn from 13 to 21. posx 62 tucks its root under the block's end at 63.
  AddAnim(ini, 1, 16, 16, 62, 9, 2, false, false, true);
  if (hostile) {
    AddWeapon(ini, 1, {2, 17, 5, 70, 2, 8, 180, 4, 1});
  } else {
    // Reinforcement: homing vampire shots that feed the emplacement's energy.
    AddWeapon(ini, 1, {2, 17, 9, 45, 3, 7, 180, 6, 1});
    ini.Section("Buy");
    ini.Key("Price", 40);
    ini.Key("Key", 3);
    ini.Key("Level", 2);
    // Only the buyable variant gets icons. For the raider both stay empty and Write skips them.
    t.buy = Icon(t.rov, W, H, 48, false);
    t.nobuy = Icon(t.rov, W, H, 48, true);
  }
  return t;
}

Type Gunship() {
  Type t;
  t.number = 4;
  t.name = "Delovy";
  const int W = 96, H = 48;
  t.rov = Sheet(W, H, 2, [](Canvas& c, int f) {
    Sdf hull = Polygon({4, 26, 16, 15, 40, 10, 80, 10, 94, 17, 94, 36, 80, 42, 30, 42, 14, 36});
    c.Outlined(Box(0, 27, 18, 33, 2), Lit(Col(140, 140, 150), 27, 33), kDark, 1.2f);
    c.Outlined(hull, Lit(Col(105, 120, 80), 10, 42), kDark, 1.5f);
    c.Fill(Intersect(hull, Box(30, 30, 90, 33)), Col(255, 140, 40));
    c.Outlined(Box(38, 38, 60, 46, 3), Lit(Col(70, 75, 60), 38, 46), kDark, 1.2f);
    c.Fill(Box(86, 18, 96, 34, 2), Col(50, 50, 60));
    c.Glow(95, 26, 10, Col(255, 150, 60), 2);
    Cockpit(c, 26, 22, 8, 4);
    Light(c, 70, 14, Col(255, 60, 50), f == 0);
  });
  t.turrets.push_back(TurretPic(32, Col(150, 160, 110), 1, 8));
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 70);
  ini.Float("Speedx", 1.4);
  ini.Float("Speedy", 1.5);
  ini.Key("Score", 100);
  ini.Key("PatternDelay", 18);
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 6);
  ini.Key("randomize", 1);
  Collide(ini, 1, 6, 11, 88, 32);
  // Both muzzles follow the drawing: 0, 30 is the tip of the nose gun drawn from y 27 to 33, and
  // 48, 44 lies in the pod under the belly. Move them together with the artwork.
  AddWeapon(ini, 1, {0, 30, 5, 110, 2, 10, 180, 3, 1});
  AddWeapon(ini, 2, {48, 44, 8, 200, 1, 10, 180, 0, 4});
  // A turret that covers the lower left quarter only.
  AddTurret(ini, 1, {32, 48, -6, false, 2, 16, 5, 90, 3, 8, 4, 190, 300, 0.05});
  return t;
}

Type Boss() {
  Type t;
  t.number = 5;
  t.name = "Matka";
  const int W = 256, H = 160;
  t.rov = Sheet(W, H, 1, [](Canvas& c, int) {
    Rgba armour = Col(110, 70, 90);
    // Upper and lower structures come first, so the main hull covers the edges where they join it.
    c.Outlined(Polygon({60, 40, 120, 4, 180, 6, 200, 40}), Lit(Scale(armour, 0.8f), 4, 40), kDark,
               1.5f);
    c.Outlined(Polygon({60, 120, 120, 156, 180, 154, 200, 120}), Lit(Scale(armour, 0.7f), 120, 156),
               kDark, 1.5f);
    Sdf hull = Polygon(
        {4, 80, 30, 50, 90, 34, 200, 30, 240, 44, 252, 80, 240, 116, 200, 130, 90, 126, 30, 110});
    c.Outlined(hull, Lit(armour, 30, 130), kDark, 2);
    for (int k = 0; k < 5; ++k) {
      float x = 70 + k * 32.f;
      c.Fill(Intersect(hull, Box(x, 40, x + 2, 120)), Col(40, 24, 34, 160));
    }
    c.Fill(Intersect(hull, Box(20, 94, 250, 99)), Col(255, 120, 60));
    // The glowing core.
    c.Glow(128, 80, 44, Col(255, 80, 140), 1.5f);
    c.Outlined(Circle(128, 80, 18), VGrad(62, Col(255, 220, 240), 98, Col(220, 40, 120)), kDark, 2);
    Cockpit(c, 40, 74, 16, 7);
    c.Fill(Box(236, 56, 256, 104, 4), Col(50, 40, 50));
  });
  // Layer 1: engine glow at the stern, layer 2: running lights.
  t.anims.push_back(Sheet(32, 64, 4, [](Canvas& c, int f) {
    // Brightness climbs through 0.7, 0.8, 0.9 and 1.0 over the four frames.
    float k = 0.7f + 0.1f * f;
    // Centred at 4, 32 of its cell. The layer is placed at 240, 48 below, so the glow sits at 244,
    // 80, on the stern block and the hull's middle line.
    c.Glow(4, 32, 30, WithAlpha(Col(255, 120, 200), k), 1.4f);
    c.Glow(4, 32, 14, WithAlpha(Col(255, 240, 255), k), 1.5f);
  }));
  t.anims.push_back(Sheet(160, 16, 4, [](Canvas& c, int f) {
    // Six lamps share four frames, so lamps 0 and 4 light together, then 1 and 5, then 2 and 3
    // alone.
    for (int k = 0; k < 6; ++k) Light(c, 8 + k * 28.f, 8, Col(255, 200, 80), (k % 4) == f);
  }));
  t.turrets.push_back(TurretPic(40, Col(190, 110, 130), 2, 10));
  t.turrets.push_back(TurretPic(40, Col(190, 110, 130), 2, 10));
  t.turrets.push_back(TurretPic(40, Col(170, 90, 120), 1, 9));
  t.turrets.push_back(TurretPic(40, Col(170, 90, 120), 1, 9));
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 6000);
  ini.Float("Speedx", 1.2);
  ini.Float("Speedy", 1.0);
  ini.Key("Score", 5000);
  ini.Key("ShowHitpoints", 1);
  ini.Key("DestroySound", "exploze3.wav");
  ini.Section("Explode");
  ini.Key("Kind", 6);
  ini.Key("Count", 24);
  ini.Key("randomize", 0);
  // Three boxes follow the outline: the main hull from y 40 to 120, the upper structure above it
  // and the lower one beneath. They meet at the edges without overlapping.
  Collide(ini, 1, 20, 40, 224, 80);
  Collide(ini, 2, 90, 8, 100, 32);
  Collide(ini, 3, 90, 120, 100, 34);
  AddWeapon(ini, 1, {40, 80, 10, 150, 12, 4, 270, 30, 0});
  AddWeapon(ini, 2, {10, 84, 7, 130, 3, 15, 250, 10, 0});
  AddWeapon(ini, 3, {128, 140, 8, 180, 2, 30, 180, 0, 4});
  AddAnim(ini, 1, 32, 64, 240, 48, 3, false, true, true);
  AddAnim(ini, 2, 160, 16, 60, 112, 8, false, false, true);
  AddTurret(ini, 1, {40, 100, 10, false, 2, 20, 5, 50, 4, 6, 3, 180, 340, 0.05});
  AddTurret(ini, 2, {40, 150, 12, false, 2, 20, 9, 160, 2, 20, 0, 180, 340, 0.04});
  AddTurret(ini, 3, {40, 100, 112, false, 2, 20, 5, 70, 3, 8, 3, 160, 300, 0.05});
  AddTurret(ini, 4, {40, 160, 110, true, 2, 20, 5, 80, 3, 8, 3, 160, 300, 0.05});
  return t;
}

Type Tank() {
  Type t;
  t.number = 6;
  t.name = "Tank";
  const int W = 80, H = 44;
  t.rov = Sheet(W, H, 2, [](Canvas& c, int f) {
    c.Outlined(Box(4, 30, 76, 44, 7), Lit(Col(60, 60, 64), 30, 44), kDark, 1.3f);
    for (int k = 0; k < 6; ++k) {
      // The second frame shifts the wheels by 3 pixels to suggest rolling. The last wheel would
      // then stand at 72, so the min below holds it at 70, inside the track that ends at 76.
      float x = 11 + k * 11.6f + (f ? 3 : 0);
      c.Fill(Circle(std::min(x, 70.f), 37, 3.6f), Col(120, 120, 125));
    }
    c.Outlined(Polygon({8, 30, 16, 16, 64, 14, 74, 30}), Lit(Col(150, 120, 70), 14, 30), kDark,
               1.4f);
    c.Fill(Box(16, 24, 68, 27), Col(90, 70, 40));
    Light(c, 10, 27, Col(255, 220, 120), true);
  });
  t.turrets.push_back(TurretPic(40, Col(170, 140, 80), 1, 10));
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 90);
  ini.Float("Speedx", 0.3);
  ini.Float("Speedy", 0.0);
  ini.Key("Score", 150);
  ini.Key("Ground", H - 6);
  ini.Key("PatternDelay", 6);
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 6);
  Collide(ini, 1, 6, 14, 70, 30);
  // The turret follows the cursor (maps set targetcursor) and lobs flak at it.
  AddTurret(ini, 1, {40, 22, -8, false, 2, 20, 7, 140, 2, 20, 2, 250, 390, 0.05});
  return t;
}

Type Kamikaze() {
  Type t;
  t.number = 7;
  t.name = "Vosa";
  const int W = 48, H = 24;
  t.rov = Sheet(W, H, 1, [](Canvas& c, int) {
    c.Outlined(Polygon({26, 8, 36, 1, 42, 2, 38, 9}), Lit(Col(120, 40, 40), 1, 9), kDark, 1.1f);
    c.Outlined(Polygon({26, 16, 36, 23, 42, 22, 38, 15}), Lit(Col(100, 30, 30), 15, 23), kDark,
               1.1f);
    Sdf body = Union(Ellipse(14, 12, 12, 6), Box(12, 7, 46, 17, 4));
    c.Outlined(body, Lit(Col(230, 200, 60), 6, 18), kDark, 1.3f);
    // Stripes 4 pixels wide every 9, at 18, 27 and 36, cut to the body so they follow its rounded
    // shape.
    for (int k = 0; k < 3; ++k)
      c.Fill(Intersect(body, Box(18 + k * 9.f, 6, 22 + k * 9.f, 18)), kDark);
    c.Fill(Circle(6, 12, 3.5f), Col(255, 80, 60));
    c.Glow(6, 12, 8, Col(255, 80, 60), 2);
  });
  t.anims.push_back(Sheet(16, 16, 4, [](Canvas& c, int f) { Flame(c, f, Col(255, 160, 60)); }));
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 30);
  ini.Float("Speedx", 5.0);
  ini.Key("Score", 0);
  ini.Key("CollideDeath", 300);
  ini.Section("Explode");
  ini.Key("Kind", 6);
  ini.Key("Count", 10);
  ini.Key("randomize", 0);
  ini.Section("Buy");
  ini.Key("Price", 25);
  ini.Key("Key", 4);
  ini.Key("Level", 3);
  Collide(ini, 1, 2, 5, 44, 14);
  // Same fit as on the fighter: posy 4 plus the flame's own 8 gives y = 12, the body's middle
  // line.
  AddAnim(ini, 1, 16, 16, 45, 4, 1, false, false, true);
  t.buy = Icon(t.rov, W, H, 48, false);
  t.nobuy = Icon(t.rov, W, H, 48, true);
  return t;
}

Type Asteroid() {
  Type t;
  t.number = 8;
  t.name = "Asteroid";
  const int S = 64;
  plat::Picture base = Sheet(S, S, 1, [](Canvas& c, int) {
    auto radius = [](float ang) {
      float r = 26;
      // The factors on ang are whole numbers so that the outline closes: atan2 jumps from pi to
      // -pi on the left side, and only full waves give the same radius at both ends.
      r += 3.5f * std::sin(ang * 3 + 0.5f) + 2.5f * std::sin(ang * 5 + 1.7f) +
           1.5f * std::sin(ang * 9 + 0.3f);
      return r;
    };
    // Negative inside and positive outside, as Fill expects of a shape: the distance from the
    // centre 32, 32 less the rock's radius in that direction.
    Sdf rock = [radius](float x, float y) {
      float dx = x - 32, dy = y - 32;
      return std::sqrt(dx * dx + dy * dy) - radius(std::atan2(dy, dx));
    };
    // A copy grown by 1.2 pixels goes underneath, and the rim left showing becomes the dark
    // outline.
    c.Fill(Inflate(rock, 1.2f), kDark);
    c.Fill(rock, [](float x, float y) {
      float n = Fbm(x / 7, y / 7, 4, 55);
      // Light falls from the upper left: 0.7 at 16, 16, then 0.1 at 40, 40, and 0 once x + y
      // reaches 88. The colour is thus scaled by between 0.55 and 1.25.
      float lit = Clamp01(1.1f - (x + y) / 80);
      Rgba base = Mix(Col(80, 70, 62), Col(160, 140, 120), n);
      return Scale(base, 0.55f + 0.7f * lit);
    });
    // Each row is x, y, radius. The lighter floor is smaller and moved down and right by a quarter
    // of the radius, which leaves a dark crescent on the side nearest the light.
    float craters[4][3] = {{24, 26, 6}, {40, 38, 4.5f}, {36, 20, 3.5f}, {22, 42, 3}};
    for (auto& cr : craters) {
      c.Fill(Circle(cr[0], cr[1], cr[2]), Col(50, 44, 40, 200));
      c.Fill(Circle(cr[0] + cr[2] * 0.25f, cr[1] + cr[2] * 0.25f, cr[2] * 0.7f),
             Col(90, 80, 70, 200));
    }
  });
  std::vector<plat::Picture> frames;
  // Sixteen steps of 22.5 degrees. A seventeenth would equal the first, so the spin loops without
  // a doubled frame. Each one is turned from base, again to keep the blur from adding up.
  for (int i = 0; i < 16; ++i) frames.push_back(Rotated(base, i * 2 * kPi / 16));
  t.rov = Join(frames);
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", S);
  ini.Key("y", S);
  ini.Key("Name", t.name);
  ini.Key("Life", 20);
  ini.Key("Asteroid", 1);
  ini.Key("Score", 20);
  ini.Key("DestroySound", "exploze1.wav");
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 3);
  Collide(ini, 1, 0, 0, 22, 22);
  return t;
}

Type Buoy() {
  Type t;
  t.number = 9;
  t.name = "Boje";
  const int W = 40, H = 56;
  t.rov = Sheet(W, H, 4, [](Canvas& c, int f) {
    c.Fill(Capsule(20, 4, 20, 20, 1.2f), Col(160, 160, 170));
    c.Outlined(Circle(20, 34, 15), Lit(Col(230, 120, 40), 19, 49), kDark, 1.4f);
    c.Fill(Intersect(Circle(20, 34, 15), Box(0, 31, 40, 37)), Col(240, 240, 240));
    c.Outlined(Box(12, 46, 28, 54, 2), Lit(Col(90, 90, 100), 46, 54), kDark, 1.1f);
    // Goes 0, 1/3, 2/3, 1 over the four frames. The lamp brightens from dull red to near white
    // while its glow grows from radius 4 to 12, and in frame 0 the glow has no strength at all.
    float k = f / 3.f;
    c.Fill(Circle(20, 4, 2.5f), Mix(Col(120, 40, 40), Col(255, 240, 240), k));
    c.Glow(20, 4, 4 + 8 * k, WithAlpha(Col(255, 80, 60), k), 2);
  });
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 150);
  ini.Float("Speedx", 0.0);
  ini.Key("Score", 0);
  ini.Key("Neutral", 1);
  ini.Key("PatternDelay", 8);
  ini.Key("PatternRepeat", 1);
  ini.Section("Explode");
  ini.Key("Kind", 1);
  ini.Key("Count", 5);
  Collide(ini, 1, 6, 18, 28, 34);
  return t;
}

Type Cruiser() {
  Type t;
  t.number = 10;
  t.name = "Kriznik";
  const int W = 320, H = 96;
  t.rov = Sheet(W, H, 2, [](Canvas& c, int f) {
    // Slightly see-through, and the shapes below are filled without dark outlines, unlike the
    // other units. That suits a ship set to be drawn behind.
    Rgba hull = Col(70, 78, 96, 235);
    c.Fill(Polygon({4, 52, 40, 34, 120, 26, 260, 24, 300, 32, 316, 52, 300, 70, 200, 80, 60, 76}),
           Lit(hull, 24, 80));
    c.Fill(Polygon({110, 26, 140, 6, 200, 6, 220, 26}), Lit(Scale(hull, 0.8f), 6, 26));
    c.Fill(Polygon({150, 74, 170, 92, 240, 92, 250, 76}), Lit(Scale(hull, 0.7f), 74, 92));
    for (int k = 0; k < 14; ++k) {
      float x = 60 + k * 16.f;
      // A third of the windows is dark, and which third depends on the frame: 0, 3, 6, 9 and 12 in
      // frame 0, then 2, 5, 8 and 11 in frame 1.
      bool on = ((k * 7 + f) % 3) != 0;
      c.Fill(Box(x, 44, x + 6, 47), on ? Col(255, 220, 150, 220) : Col(60, 60, 70, 220));
    }
    c.Glow(312, 52, 22, Col(120, 180, 255), 2);
  });
  Ini& ini = t.ini;
  ini.Section("Ship");
  ini.Key("x", W);
  ini.Key("y", H);
  ini.Key("Name", t.name);
  ini.Key("Life", 5000);
  ini.Key("Score", 0);
  ini.Key("Behind", 1);
  ini.Key("PatternDelay", 40);
  // Distant flak batteries lob shots toward the lower left.
  AddWeapon(ini, 1, {60, 30, 7, 240, 2, 25, 235, 10, 0});
  AddWeapon(ini, 2, {220, 30, 7, 300, 2, 25, 230, 10, 0});
  return t;
}

// The number alone decides the directory; the name appears only inside info.ini. The text and rov
// are written for every unit, the other pictures only if they were made.
void Write(Output& out, Type& t) {
  std::string dir = "data/ships/" + std::to_string(t.number) + "/";
  out.WriteText(dir + "info.ini", t.ini.Text());
  out.Tga(dir + "rov.tga", t.rov);
  if (t.hor.width > 0) out.Tga(dir + "hor.tga", t.hor);
  if (t.dol.width > 0) out.Tga(dir + "dol.tga", t.dol);
  // File numbers start at 1 to agree with the section numbers passed to AddAnim and AddTurret.
  for (size_t i = 0; i < t.anims.size(); ++i)
    out.Tga(dir + "anim" + std::to_string(i + 1) + ".tga", t.anims[i]);
  for (size_t i = 0; i < t.turrets.size(); ++i)
    out.Tga(dir + "turret" + std::to_string(i + 1) + ".tga", t.turrets[i]);
  if (t.buy.width > 0) out.Tga(dir + "buy.tga", t.buy);
  if (t.nobuy.width > 0) out.Tga(dir + "nobuy.tga", t.nobuy);
}

}  // namespace

// Builds all the types first and then writes them. A new unit needs its own function and a line
// here, with a number no other unit uses, because two units with one number would write to the
// same paths.
void WriteShipTypes(Output& out) {
  std::vector<Type> types;
  types.push_back(PlayerShip());
  types.push_back(Convoy());
  types.push_back(FighterType(3, false));
  types.push_back(Gunship());
  types.push_back(Boss());
  types.push_back(Tank());
  types.push_back(Kamikaze());
  types.push_back(Asteroid());
  types.push_back(Buoy());
  types.push_back(Cruiser());
  types.push_back(FighterType(11, true));
  for (Type& t : types) Write(out, t);
}

}  // namespace gen
