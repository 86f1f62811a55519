// Raster drawing on a float canvas, distance functions, noise and file output.
#include <algorithm>
#include <cstdio>

#include "Files.h"
#include "Gen.h"

namespace gen {

// Coordinates given to d and p are local to the current cell, taken at pixel centres; ox_ and oy_
// move them onto the whole canvas. Pixels outside the canvas are skipped, so a cell may hang over
// its edge. d is a signed distance in pixels, negative inside the shape.
void Canvas::Fill(const Sdf& d, const Paint& p) {
  for (int y = 0; y < ch_; ++y) {
    int py = oy_ + y;
    if (py < 0 || py >= h_) continue;
    for (int x = 0; x < cw_; ++x) {
      int px = ox_ + x;
      if (px < 0 || px >= w_) continue;
      float fx = x + 0.5f, fy = y + 0.5f;
      float dist = d(fx, fy);
      // The edge is a ramp one pixel wide: distance -0.5 gives full coverage, 0 gives half, 0.5
      // gives none.
      float cov = Clamp01(0.5f - dist);
      if (cov <= 0) continue;
      Rgba c = p(fx, fy);
      float a = Clamp01(c.a) * cov;
      float* o = At(px, py);
      // The canvas holds colour already multiplied by alpha, so the new colour is multiplied here
      // while the old one is only dimmed by 1 - a. All the drawing methods must keep to this form,
      // as ToPicture divides by alpha at the end.
      o[0] = c.r * a + o[0] * (1 - a);
      o[1] = c.g * a + o[1] * (1 - a);
      o[2] = c.b * a + o[2] * (1 - a);
      o[3] = a + o[3] * (1 - a);
    }
  }
}

void Canvas::Outlined(const Sdf& d, const Paint& fill, const Rgba& line, float w) {
  // The line goes first, as the shape grown by w, and the fill covers its middle; w pixels stay
  // visible outside d. A translucent fill lets the line colour show through.
  Fill(Inflate(d, w), line);
  Fill(d, fill);
}

// Strength falls from c.a at the centre to 0 at radius, and a higher power gathers it toward the
// middle: with power 2, halfway out leaves a quarter of c.a.
void Canvas::Glow(float x, float y, float radius, const Rgba& c, float power) {
  int x0 = int(std::floor(x - radius)), y0 = int(std::floor(y - radius));
  // The end of the box is exclusive in EachAdd, hence the extra 1.
  int x1 = int(std::ceil(x + radius)) + 1, y1 = int(std::ceil(y + radius)) + 1;
  EachAdd(
      [=](float fx, float fy) {
        float r = std::sqrt((fx - x) * (fx - x) + (fy - y) * (fy - y)) / radius;
        if (r >= 1) return Rgba{0, 0, 0, 0};
        float k = std::pow(1 - r, power) * c.a;
        return Rgba{c.r, c.g, c.b, k};
      },
      x0, y0, x1, y1);
}

void Canvas::Each(const Paint& p) {
  // A constant distance of -1 means full coverage everywhere, so the paint's own alpha alone
  // decides what is blended.
  Fill([](float, float) { return -1.f; }, p);
}

void Canvas::EachAdd(const Paint& p) {
  EachAdd(p, 0, 0, cw_, ch_);
}

// Adds light without dimming what is below, each channel stopping at 1. The box is in cell
// coordinates with x1 and y1 excluded, and is cut to the cell. Alpha grows as well, so a glow on
// an empty canvas stays visible in the saved picture.
void Canvas::EachAdd(const Paint& p, int x0, int y0, int x1, int y1) {
  for (int y = std::max(0, y0); y < std::min(ch_, y1); ++y) {
    int py = oy_ + y;
    if (py < 0 || py >= h_) continue;
    for (int x = std::max(0, x0); x < std::min(cw_, x1); ++x) {
      int px = ox_ + x;
      if (px < 0 || px >= w_) continue;
      Rgba c = p(x + 0.5f, y + 0.5f);
      if (c.a <= 0) continue;
      float* o = At(px, py);
      o[0] = std::min(1.f, o[0] + c.r * c.a);
      o[1] = std::min(1.f, o[1] + c.g * c.a);
      o[2] = std::min(1.f, o[2] + c.b * c.a);
      o[3] = std::min(1.f, o[3] + c.a);
    }
  }
}

void Canvas::MaskAlpha(const std::function<float(float, float)>& m) {
  for (int y = 0; y < ch_; ++y) {
    int py = oy_ + y;
    if (py < 0 || py >= h_) continue;
    for (int x = 0; x < cw_; ++x) {
      int px = ox_ + x;
      if (px < 0 || px >= w_) continue;
      float k = Clamp01(m(x + 0.5f, y + 0.5f));
      float* o = At(px, py);
      // All four values shrink together because colour is stored multiplied by alpha; scaling
      // alpha alone would make the pixel brighter in ToPicture.
      for (int i = 0; i < 4; ++i) o[i] *= k;
    }
  }
}

// x and y place the picture's top left corner in the cell, and whatever falls outside the cell or
// the canvas is cut off. The picture has plain, unmultiplied colour, so each pixel is multiplied
// by its tinted alpha before blending.
void Canvas::Blit(const plat::Picture& pic, int x, int y, const Rgba& tint, bool additive) {
  for (int j = 0; j < pic.height; ++j) {
    int py = oy_ + y + j;
    if (y + j < 0 || y + j >= ch_ || py < 0 || py >= h_) continue;
    const uint8_t* row = pic.Row(j);
    for (int i = 0; i < pic.width; ++i) {
      int px = ox_ + x + i;
      if (x + i < 0 || x + i >= cw_ || px < 0 || px >= w_) continue;
      float a = row[i * 4 + 3] / 255.f * tint.a;
      if (a <= 0) continue;
      float r = row[i * 4] / 255.f * tint.r, g = row[i * 4 + 1] / 255.f * tint.g,
            b = row[i * 4 + 2] / 255.f * tint.b;
      float* o = At(px, py);
      if (additive) {
        o[0] = std::min(1.f, o[0] + r * a);
        o[1] = std::min(1.f, o[1] + g * a);
        o[2] = std::min(1.f, o[2] + b * a);
        o[3] = std::min(1.f, o[3] + a);
      } else {
        o[0] = r * a + o[0] * (1 - a);
        o[1] = g * a + o[1] * (1 - a);
        o[2] = b * a + o[2] * (1 - a);
        o[3] = a + o[3] * (1 - a);
      }
    }
  }
}

void Canvas::Plot(int x, int y, float cov, const Rgba& c) {
  int px = ox_ + x, py = oy_ + y;
  // The bounds must be tested before At is used; a point outside the cell is dropped even if it
  // lies on the canvas, so it can't spill into a neighbouring cell.
  if (x < 0 || y < 0 || x >= cw_ || y >= ch_ || px < 0 || py < 0 || px >= w_ || py >= h_) return;
  float a = Clamp01(c.a) * Clamp01(cov);
  if (a <= 0) return;
  float* o = At(px, py);
  o[0] = c.r * a + o[0] * (1 - a);
  o[1] = c.g * a + o[1] * (1 - a);
  o[2] = c.b * a + o[2] * (1 - a);
  o[3] = a + o[3] * (1 - a);
}

// Converts the whole canvas, not just the current cell, back to plain colour: a stored 0.25 at
// alpha 0.5 becomes 0.5, written as 128.
plat::Picture Canvas::ToPicture() const {
  plat::Picture pic;
  pic.width = w_;
  pic.height = h_;
  pic.hasAlpha = true;
  pic.pixels.resize(size_t(w_) * size_t(h_) * 4);
  for (size_t i = 0; i < size_t(w_) * size_t(h_); ++i) {
    const float* s = &px_[i * 4];
    float a = Clamp01(s[3]);
    uint8_t* d = &pic.pixels[i * 4];
    for (int k = 0; k < 3; ++k) {
      // Fully transparent pixels come out black, which also avoids dividing by zero.
      float v = a > 0 ? s[k] / a : 0.f;
      d[k] = uint8_t(std::lround(Clamp01(v) * 255.f));
    }
    d[3] = uint8_t(std::lround(a * 255.f));
  }
  return pic;
}

// ---- distance functions ----

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    // First-order distance estimate: good enough for anti-aliased edges.
    float gx = dx / rx, gy = dy / ry;
    // k is 1 on the outline, and dividing by its slope turns it into pixels: with rx 10, a point
    // 12 to the right of the centre has k 1.2 and g 0.12, giving 2.
    float g = std::sqrt(gx * gx + gy * gy);
    // At the very centre the slope is zero, so the smaller radius stands in as the depth.
    if (g < 1e-6f) return -std::min(rx, ry);
    return (k - 1) * k / g;
  };
}

Sdf Box(float x0, float y0, float x1, float y1, float round) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The half sizes shrink by the rounding, which is subtracted again at the end, so the outer
  // sides stay at x0..x1 and y0..y1 and only the corners are cut.
  float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // Outside, the first term measures to the nearest side or corner; inside it is 0 and the
    // second gives the negative depth to the nearest side.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - round;
  };
}

static float SegDist(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float len2 = vx * vx + vy * vy;
  // Clamping t holds the nearest point between the two ends, which gives Capsule its round caps. A
  // segment of zero length is treated as a point.
  float t = len2 > 0 ? Clamp01((wx * vx + wy * vy) / len2) : 0.f;
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

Sdf Capsule(float ax, float ay, float bx, float by, float r) {
  return [=](float x, float y) { return SegDist(x, y, ax, ay, bx, by) - r; };
}

// xy lists corners as x, y pairs, and the last joins the first by itself. An empty list yields a
// huge distance, so nothing is drawn.
Sdf Polygon(std::vector<float> xy) {
  return [xy](float x, float y) {
    size_t n = xy.size() / 2;
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float xi = xy[i * 2], yi = xy[i * 2 + 1], xj = xy[j * 2], yj = xy[j * 2 + 1];
      best = std::min(best, SegDist(x, y, xi, yi, xj, yj));
      // Each edge crossed to the right of the point flips inside, so doubly covered areas count as
      // outside. A horizontal edge fails the first test, which keeps yj - yi from being zero in
      // the division.
      if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Taking the maximum gives the right outline, but near corners the value can be less than the true
// distance, so Inflate leaves such corners pointed instead of round.
Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Inflate(Sdf a, float r) {
  return [=](float x, float y) { return a(x, y) - r; };
}
Sdf MirrorX(Sdf a, float width) {
  // The mirror axis is width / 2: in a width of 48, pixel centre 0.5 reads 47.5.
  return [=](float x, float y) { return a(width - x, y); };
}
Sdf Rotate(Sdf a, float cx, float cy, float angle) {
  // The sample point is turned back by the angle, which turns the shape forward by it: clockwise
  // for positive radians, as y grows downward.
  float c = std::cos(-angle), s = std::sin(-angle);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
  };
}
Sdf Ring(float cx, float cy, float r, float w) {
  return [=](float x, float y) {
    // r is the middle of the band and w its full width: r 10 and w 4 cover radii 8 to 12.
    return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - w / 2;
  };
}

// ---- paints ----

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}
// Beyond y0 and y1 the end colours hold. The two must differ, but may come in either order.
Paint VGrad(float y0, Rgba c0, float y1, Rgba c1) {
  return [=](float, float y) { return Mix(c0, c1, Clamp01((y - y0) / (y1 - y0))); };
}
Paint HGrad(float x0, Rgba c0, float x1, Rgba c1) {
  return [=](float x, float) { return Mix(c0, c1, Clamp01((x - x0) / (x1 - x0))); };
}
Paint Lit(Rgba base, float top, float bottom) {
  return [=](float, float y) {
    float t = Clamp01((y - top) / std::max(1.f, bottom - top));
    // Brightness runs from 1.35 at the top to 0.6 at the bottom; alpha is left as it is.
    float k = 1.35f - 0.75f * t;
    if (t > 0.18f && t < 0.3f) k += 0.18f;  // a highlight band
    Rgba c{std::min(1.f, base.r * k), std::min(1.f, base.g * k), std::min(1.f, base.b * k), base.a};
    return c;
  };
}

// ---- noise ----

static float Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative cells are fine and the same cell and seed
  // give the same value on every run. The low 24 bits fit a float exactly, keeping the result
  // below 1.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.f;
}

// Value noise on the integer lattice; with periodX > 0 the lattice's columns are taken modulo
// periodX, so that the noise repeats every periodX in x.
static float LatticeNoise(float x, float y, uint32_t seed, int periodX) {
  // floor, not a plain cast, keeps the fraction in 0..1 for negative coordinates too.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float tx = x - xi, ty = y - yi;
  // The smoothed fraction has zero slope at both ends, so neighbouring cells meet without a
  // crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  int x0 = xi, x1 = xi + 1;
  if (periodX > 0) {
    // The remainder of a negative number is negative in C++, hence the added period: with period
    // 4, column -1 becomes 3. The right column wraps as well, so the last cell blends back into
    // column 0.
    x0 = (x0 % periodX + periodX) % periodX;
    x1 = (x1 % periodX + periodX) % periodX;
  }
  float a = Hash(x0, yi, seed), b = Hash(x1, yi, seed);
  float c = Hash(x0, yi + 1, seed), d = Hash(x1, yi + 1, seed);
  return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float Noise2(float x, float y, uint32_t seed) {
  return LatticeNoise(x, y, seed, 0);
}

float PeriodicNoise2(float x, float y, int periodX, uint32_t seed) {
  // A period of 0 would switch the wrapping off in LatticeNoise, so the least is 1.
  return LatticeNoise(x, y, seed, std::max(1, periodX));
}

// Dividing by the summed amplitudes keeps the result in the 0..1 range for whatever number of
// octaves, which must be at least 1. Each octave has its own seed, so they don't repeat one
// pattern at different sizes.
float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise2(x, y, seed + uint32_t(i) * 101u) * amp;
    norm += amp;
    // A factor slightly off 2 keeps the octaves' lattice lines from lining up, but such noise
    // can't tile; PeriodicFbm needs exactly 2.
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

float PeriodicFbm(float x, float y, int periodX, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  // Clamped before the loop so that the doubling starts from 1; a 0 would stay 0.
  periodX = std::max(1, periodX);
  for (int i = 0; i < octaves; ++i) {
    sum += PeriodicNoise2(x, y, periodX, seed + uint32_t(i) * 101u) * amp;
    norm += amp;
    // Exactly twice the frequency over twice the cells: each octave repeats with the first. The
    // half-cell shift keeps the octaves' lattice lines apart (the finer octave's lines fall on
    // odd multiples of half its cell), else the lines where the noise's slope is flat would all
    // coincide and show as a faint grid.
    x = x * 2 + 0.5f;
    y = y * 2 + 0.5f;
    periodX *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// ---- output ----

static std::string Parent(const std::string& path) {
  // Only forward slashes separate folders; a bare name belongs to the current folder.
  size_t p = path.find_last_of('/');
  return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

// A failed write doesn't stop the run: the path is added to errors, and the caller has to look
// there afterwards. The picture writers below do the same.
void Output::WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
  std::string path = root + "/" + rel;
  plat::CreateFolder(Parent(path));
  if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) errors.push_back(path);
}
void Output::WriteText(const std::string& rel, const std::string& text) {
  WriteBytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
}
void Output::Png(const std::string& rel, const plat::Picture& pic) {
  std::string path = root + "/" + rel;
  plat::CreateFolder(Parent(path));
  if (!plat::WritePng(path, pic)) errors.push_back(path);
}
void Output::Tga(const std::string& rel, const plat::Picture& pic) {
  std::string path = root + "/" + rel;
  plat::CreateFolder(Parent(path));
  if (!plat::WriteTga(path, pic, true)) errors.push_back(path);
}
void Output::Jpeg(const std::string& rel, const plat::Picture& pic, int quality) {
  std::string path = root + "/" + rel;
  plat::CreateFolder(Parent(path));
  if (!plat::WriteJpeg(path, pic, quality)) errors.push_back(path);
}
void Output::Folder(const std::string& rel) {
  std::string path = root + "/" + rel;
  if (!plat::CreateFolder(path)) errors.push_back(path);
}

// Four decimals at most, with a decimal comma and no trailing zeros: 1.5 gives 1,5 and 2 gives 2.
std::string Dec(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so 100.0000 becomes 100 and keeps its own zeros.
  if (!s.empty() && s.back() == '.') s.pop_back();
  for (char& ch : s)
    if (ch == '.') ch = ',';
  // A tiny negative such as -0.00001 rounds to -0.0000 and would otherwise be left as -0.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace gen
