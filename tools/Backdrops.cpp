// Space scenes: the mission backdrops and the two parallax strips of each mission.
#include <algorithm>

#include "Gen.h"

namespace gen {

// Paints a space scene and two terrain strips for each of three missions. WriteBackdrops gets
// colours and positions from Look, passes the SpaceLook part to PaintSpace and the whole Mission
// to BackStrip and FrontStrip. PaintSpace works from back to front: an opaque nebula over the full
// cell, then stars added as light, then the planet, which hides the stars behind it. The strips
// take their outlines from periodic noise, so the terrain height at the right end meets that at
// the left. Everything derives from seeds, so changing a seed or the order of random draws changes
// the picture.
void PaintSpace(Canvas& c, const SpaceLook& look) {
  const float W = float(c.CellW()), H = float(c.CellH());
  uint32_t seed = look.seed;
  // Base gradient and nebula.
  c.Each([&](float x, float y) {
    float t = y / H;
    Rgba base = Mix(Col(6, 8, 20), Col(2, 2, 8), t);
    float wx = x / 260.f, wy = y / 260.f;
    // Noise that shifts the coordinates of the next noise, bending the clouds into swirls.
    float warp = Fbm(wx * 0.7f, wy * 0.7f, 3, seed + 7);
    float n = Fbm(wx + warp * 1.7f, wy - warp * 1.3f, 5, seed);
    float m = Fbm(wx * 1.6f + 3.1f, wy * 1.6f, 4, seed + 33);
    // Noise below 0.38 leaves empty space, and the power deepens the contrast: n = 0.6 gives 0.484
    // and then about 0.2, before the scene's nebula strength is applied.
    float k = std::pow(Clamp01((n - 0.38f) * 2.2f), 2.2f) * look.nebula;
    Rgba neb = Mix(look.nebA, look.nebB, Clamp01(m * 1.4f - 0.2f));
    Rgba out{base.r + neb.r * k, base.g + neb.g * k, base.b + neb.b * k, 1};
    // Dark dust lanes.
    float dust = Smooth(0.55f, 0.75f, Fbm(wx * 2.1f, wy * 2.1f, 4, seed + 91));
    // Dividing by the nebula strength brings k back to 0..1, so dust darkens dense cloud by up to
    // 55% and leaves bare sky alone. The lower bound avoids dividing by zero.
    out = Scale(out, 1 - 0.55f * dust * k / std::max(0.05f, look.nebula));
    // Base plus nebula may exceed 1, and alpha is set again so that the scene stays opaque.
    out.r = Clamp01(out.r), out.g = Clamp01(out.g), out.b = Clamp01(out.b), out.a = 1;
    return out;
  });
  // Stars: many faint, some bright with a soft halo, a few with a cross.
  Rng rng(seed * 7919u + 13u);
  for (int i = 0; i < look.stars; ++i) {
    float x = float(rng.Range(0, W)), y = float(rng.Range(0, H));
    // Cubing pushes most stars towards faint. Passing the 0.55 test below takes a draw above about
    // 0.82, so roughly 18% of them get the halo and cross.
    float b = float(std::pow(rng.Uniform(), 3.0));
    float hue = float(rng.Uniform());
    Rgba col =
        hue < 0.3f ? Col(180, 200, 255) : (hue < 0.85f ? Col(255, 255, 255) : Col(255, 220, 170));
    float r = 0.6f + b * 1.6f;
    c.Glow(x, y, r * 2.2f, WithAlpha(col, 0.35f + 0.65f * b), 1.6f);
    if (b > 0.55f) {
      c.Glow(x, y, 9 + b * 10, WithAlpha(col, 0.25f * b), 2.5f);
      float len = 6 + b * 14;
      // The bounds confine the work to the square around the cross, as otherwise each bright star
      // would visit the whole cell.
      c.EachAdd(
          [=](float fx, float fy) {
            float dx = std::fabs(fx - x), dy = std::fabs(fy - y);
            float k = 0;
            // Each arm fades along its length and across its 0.8 pixel half-width; where the arms
            // meet, the stronger one counts.
            if (dy < 0.8f && dx < len) k = (1 - dx / len) * (0.8f - dy);
            if (dx < 0.8f && dy < len) k = std::max(k, (1 - dy / len) * (0.8f - dx));
            return Rgba{col.r, col.g, col.b, k * 0.6f * b};
          },
          int(x - len) - 1, int(y - len) - 1, int(x + len) + 2, int(y + len) + 2);
    }
  }
  if (!look.planet) return;
  // Planet: banded surface, lit from one side, with an atmosphere rim.
  float px = look.px, py = look.py, pr = look.pr;
  // Length of the light vector (lx, ly, 0.7), with 0.5 standing for 0.7 squared, so that lum peaks
  // at about 1.
  float lx = look.lightX, ly = look.lightY, ll = std::sqrt(lx * lx + ly * ly + 0.5f);
  // Drawn before the disc, so only the part outside the planet remains as atmosphere.
  c.Glow(px, py, pr * 1.25f, WithAlpha(Mix(look.planetA, Col(255, 255, 255), 0.3f), 0.45f), 3.f);
  c.Fill(Circle(px, py, pr), [&](float x, float y) {
    float nx = (x - px) / pr, ny = (y - py) / pr;
    // Height of the sphere above the disc. The max guards the edge pixels whose centres lie just
    // outside the radius.
    float nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
    float lum = Clamp01((nx * lx + ny * ly + nz * 0.7f) / ll);
    // The noise changes fast with ny and slowly with nx, which stretches it into horizontal bands;
    // the inner noise makes them wavy.
    float band = Fbm(ny * 6.f + Fbm(nx * 3, ny * 3, 3, seed + 5) * 1.5f, nx * 0.6f, 4, seed + 3);
    Rgba s = Mix(look.planetA, look.planetB, Clamp01(band * 1.6f - 0.3f));
    float rim = std::pow(1 - nz, 3.f);
    // 0.08 keeps the night side faintly visible. The sum can reach 1.13 before the rim is added,
    // hence the clamps.
    float k = 0.08f + 1.05f * std::pow(lum, 1.2f);
    Rgba o{s.r * k + rim * 0.25f * look.planetA.r, s.g * k + rim * 0.25f * look.planetA.g,
           s.b * k + rim * 0.3f * look.planetA.b, 1};
    o.r = Clamp01(o.r), o.g = Clamp01(o.g), o.b = Clamp01(o.b);
    return o;
  });
}

namespace {

// Periodic smooth noise along x (period in lattice cells), for strips that tile end to end.
float PNoise(float x, int period, uint32_t seed) {
  auto h = [&](int i) {
    // Wraps the cell index, negatives included: with a period of 16, the right neighbour of cell
    // 15 is cell 0.
    i = ((i % period) + period) % period;
    uint32_t v = uint32_t(i) * 2654435761u ^ (seed * 40503u + 17u);
    v = (v ^ (v >> 15)) * 2246822519u;
    v ^= v >> 13;
    return (v & 0xFFFF) / 65535.f;
  };
  int i = int(std::floor(x));
  float t = x - i;
  // Easing flattens the slope at the lattice points, which hides the joints between cells.
  t = t * t * (3 - 2 * t);
  return h(i) + (h(i + 1) - h(i)) * t;
}
float PFbm(float x, int period, int octaves, uint32_t seed) {
  float s = 0, a = 0.5f, n = 0;
  for (int o = 0; o < octaves; ++o) {
    s += PNoise(x, period, seed + uint32_t(o) * 31u) * a;
    n += a;
    // The factor must be a whole number here, unlike in Fbm, so that every octave still repeats
    // over the same width.
    x *= 2;
    period *= 2;
    a *= 0.5f;
  }
  return s / n;
}

// Fractal noise that repeats with a strip of that width: a whole number of lattice cells across
// it, the nearest to width / scale, and y / yScale down it.
float StripFbm(float x, float y, int width, float scale, float yScale, int octaves, uint32_t seed) {
  int cells = std::max(1, int(std::lround(width / scale)));
  return PeriodicFbm(x * float(cells) / float(width), y / yScale, cells, octaves, seed);
}

struct Mission {
  SpaceLook space;
  Rgba farA, farB;        // distant mountains
  Rgba groundA, groundB;  // near ground
  Rgba glow;              // lava or ice glints in the ground; alpha 0 for none
  int groundTop;          // ground surface from the strip's top (strip 256 high)
};

// Any number other than 1 or 2 gets the third look.
Mission Look(int n) {
  Mission m;
  m.space.seed = uint32_t(100 + n);
  m.space.planet = true;
  m.space.stars = 1100;
  if (n == 1) {
    m.space.nebA = Col(30, 110, 170);
    m.space.nebB = Col(60, 200, 190);
    m.space.nebula = 0.55f;
    m.space.px = 790, m.space.py = 180, m.space.pr = 120;
    m.space.planetA = Col(230, 170, 100);
    m.space.planetB = Col(150, 80, 50);
    m.farA = Col(60, 70, 110);
    m.farB = Col(25, 28, 50);
    m.groundA = Col(150, 95, 60);
    m.groundB = Col(70, 38, 28);
    // An alpha of zero turns the glowing cracks in FrontStrip off.
    m.glow = Col(0, 0, 0, 0);
  } else if (n == 2) {
    m.space.nebA = Col(150, 40, 160);
    m.space.nebB = Col(70, 60, 200);
    m.space.nebula = 0.65f;
    m.space.px = 210, m.space.py = 150, m.space.pr = 80;
    m.space.planetA = Col(190, 230, 255);
    m.space.planetB = Col(90, 130, 190);
    m.space.lightX = 0.7f;
    m.farA = Col(90, 80, 140);
    m.farB = Col(35, 30, 70);
    m.groundA = Col(170, 190, 215);
    m.groundB = Col(60, 70, 100);
    m.glow = Col(120, 220, 255, 120);
  } else {
    m.space.nebA = Col(190, 60, 30);
    m.space.nebB = Col(230, 150, 40);
    m.space.nebula = 0.7f;
    m.space.px = 650, m.space.py = 260, m.space.pr = 230;
    m.space.planetA = Col(220, 120, 70);
    m.space.planetB = Col(110, 40, 40);
    m.space.lightX = -0.8f, m.space.lightY = -0.2f;
    m.farA = Col(90, 40, 40);
    m.farB = Col(35, 14, 18);
    m.groundA = Col(70, 60, 64);
    m.groundB = Col(25, 20, 24);
    m.glow = Col(255, 120, 30, 230);
  }
  m.groundTop = 256 - 80;  // the maps' ground height is 80
  return m;
}

// Distant mountains: a periodic silhouette with haze toward the top. Every term repeats with the
// width, so that the strip tiles end to end.
plat::Picture BackStrip(const Mission& m, int width, uint32_t seed) {
  Canvas c(width, 256);
  int period = width / 128;
  c.Each([&](float x, float y) {
    float u = x / 128.f;
    float ridge = 40 + 110 * PFbm(u, period, 5, seed);  // height of the mountains
    float top = 256 - ridge - 40;
    if (y < top - 1) return Rgba{};
    float cov = Clamp01(y - top + 0.5f);
    float t = Clamp01((y - top) / (256 - top));
    Rgba col = Mix(m.farA, m.farB, std::pow(t, 0.6f));
    float tex = StripFbm(x, y, width, 18.f, 18.f, 3, seed + 5);
    col = Scale(col, 0.85f + 0.3f * tex);
    // A thin lit rim along the crest.
    float rim = Clamp01(1 - (y - top) / 3.f);
    col = Mix(col, Mix(m.farA, Col(255, 255, 255), 0.35f), rim * 0.6f);
    col.a = cov;
    return col;
  });
  return c.ToPicture();
}

// Near ground: rocky band with its surface near the ground height, spires and glints; every term
// repeats with the width, as in BackStrip.
plat::Picture FrontStrip(const Mission& m, int width, uint32_t seed) {
  Canvas c(width, 256);
  int period = width / 64;
  int spirePeriod = width / 256;
  c.Each([&](float x, float y) {
    float u = x / 64.f;
    float surf = float(m.groundTop) + 14 * (PFbm(u, period, 4, seed) - 0.5f);
    // Occasional rock spires rising above the surface.
    float sp = PFbm(x / 256.f * 3.f, spirePeriod * 3, 2, seed + 9);
    float spire = std::max(0.f, sp - 0.62f) * 260.f;
    float top = surf - spire;
    if (y < top - 1) return Rgba{};
    float cov = Clamp01(y - top + 0.5f);
    float depth = y - top;
    float tex = StripFbm(x, y, width, 14.f, 10.f, 4, seed + 3);
    float strata = 0.5f + 0.5f * std::sin(y * 0.35f + tex * 6.f);
    float t = Clamp01(depth / 80.f);
    Rgba col = Mix(m.groundA, m.groundB, t);
    col = Scale(col, 0.7f + 0.35f * tex + 0.1f * strata);
    float lit = Clamp01(1 - depth / 5.f);
    col = Mix(col, Mix(m.groundA, Col(255, 240, 220), 0.4f), lit * 0.7f);
    if (m.glow.a > 0) {
      float crack = StripFbm(x, y, width, 30.f, 30.f, 4, seed + 21);
      float k = Smooth(0.025f, 0.0f, std::fabs(crack - 0.5f)) * Clamp01((depth - 12) / 30.f);
      col = Mix(col, m.glow, k * m.glow.a);
    }
    col.r = Clamp01(col.r), col.g = Clamp01(col.g), col.b = Clamp01(col.b);
    col.a = cov;
    return col;
  });
  return c.ToPicture();
}

}  // namespace

void WriteBackdrops(Output& out) {
  for (int n = 1; n <= 3; ++n) {
    Mission m = Look(n);
    Canvas space(1024, 768);
    PaintSpace(space, m.space);
    // The scene is opaque and can be a JPEG; the strips need transparency above the terrain and go
    // out as PNG.
    out.Jpeg("data/space/" + std::to_string(n) + ".jpg", space.ToPicture(), 92);
    out.Png("data/parallax/" + std::to_string(n) + "_back_down.png",
            BackStrip(m, 2048, uint32_t(n * 11)));
    out.Png("data/parallax/" + std::to_string(n) + "_front_down.png",
            FrontStrip(m, 1024, uint32_t(n * 17)));
  }
}

}  // namespace gen
