// The content generator: shared drawing, random and file helpers.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Archive.h"
#include "Picture.h"

namespace gen {

// Deterministic random numbers (splitmix64); never seeded from the clock.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint32_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
  }
  double Uniform() { return Next() / 4294967296.0; }  // [0, 1)
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  int Int(int n) { return n <= 0 ? 0 : int(Next() % uint32_t(n)); }

 private:
  uint64_t s_;
};

// Straight-alpha colour, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};
inline Rgba Col(int r, int g, int b, int a = 255) {
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}
inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}
inline Rgba Scale(const Rgba& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Rgba WithAlpha(const Rgba& c, float a) {
  return {c.r, c.g, c.b, a};
}
inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
constexpr float kPi = 3.14159265358979f;

// Signed distance (negative inside, in pixels) and paint, both in the cell's local coordinates.
using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

// A premultiplied float canvas with a current cell (translation and clip).
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0.f) { Cell(0, 0, w, h); }
  int Width() const { return w_; }
  int Height() const { return h_; }
  void Cell(int x, int y, int w, int h) { ox_ = x, oy_ = y, cw_ = w, ch_ = h; }
  int CellW() const { return cw_; }
  int CellH() const { return ch_; }

  // Source-over with coverage from the distance function.
  void Fill(const Sdf& d, const Paint& p);
  void Fill(const Sdf& d, const Rgba& c) {
    Fill(d, [c](float, float) { return c; });
  }
  // An outline of width w around the shape, then the shape itself.
  void Outlined(const Sdf& d, const Paint& fill, const Rgba& line, float w);
  // Adds light: colour times a radial falloff (1 - r/radius)^power; raises alpha too.
  void Glow(float x, float y, float radius, const Rgba& c, float power = 2.f);
  // Generic per-pixel source-over of a colour function (alpha from the colour).
  void Each(const Paint& p);
  // Per-pixel additive of a colour function, optionally only inside [x0, x1) x [y0, y1).
  void EachAdd(const Paint& p);
  void EachAdd(const Paint& p, int x0, int y0, int x1, int y1);
  // Multiplies the alpha of every pixel of the cell by a function.
  void MaskAlpha(const std::function<float(float, float)>& m);
  // Blends a straight RGBA picture onto the canvas at (x, y) in cell coordinates.
  void Blit(const plat::Picture& pic, int x, int y, const Rgba& tint = {1, 1, 1, 1},
            bool additive = false);

  // Source-over of one pixel in cell coordinates with the given coverage.
  void Plot(int x, int y, float cov, const Rgba& c);

  plat::Picture ToPicture() const;
  float* At(int x, int y) { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }

 private:
  int w_, h_;
  std::vector<float> px_;
  int ox_ = 0, oy_ = 0, cw_ = 0, ch_ = 0;
};

// Distance functions.
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf Box(float x0, float y0, float x1, float y1, float round = 0);
Sdf Capsule(float ax, float ay, float bx, float by, float r);
Sdf Polygon(std::vector<float> xy);  // x0, y0, x1, y1, ...
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Inflate(Sdf a, float r);
Sdf MirrorX(Sdf a, float width);  // mirrored about the vertical line width / 2
Sdf Rotate(Sdf a, float cx, float cy, float angle);
Sdf Ring(float cx, float cy, float r, float w);

// Paints.
Paint Solid(Rgba c);
Paint VGrad(float y0, Rgba c0, float y1, Rgba c1);
Paint HGrad(float x0, Rgba c0, float x1, Rgba c1);
// A metal-like vertical lighting: bright band near the top, dark toward the bottom.
Paint Lit(Rgba base, float top, float bottom);

// Value noise and fractal sums, 0..1.
float Noise2(float x, float y, uint32_t seed);
float Fbm(float x, float y, int octaves, uint32_t seed);
// The same repeating in x: the lattice wraps every periodX cells (at least 1), and each octave
// doubles both the frequency and the period, so the sum repeats every periodX in x. For pictures
// that tile end to end: x = px * periodX / width repeats with the picture's width.
float PeriodicNoise2(float x, float y, int periodX, uint32_t seed);
float PeriodicFbm(float x, float y, int periodX, int octaves, uint32_t seed);

// Windows-1250 byte to Unicode code point (0 for an unassigned byte).
uint32_t Cp1250ToUnicode(uint8_t b);

// Bitmap text drawn with FreeType into a canvas (Windows-1250 bytes).
struct TextStyle {
  bool bold = false;
  int pixelHeight = 20;
};
void DrawText(Canvas& c, const std::string& text1250, float x, float y, const TextStyle& style,
              const Paint& paint);
float TextWidth(const std::string& text1250, const TextStyle& style);

// A space scene: dark gradient, nebula, stars and an optional planet.
struct SpaceLook {
  uint32_t seed = 1;
  Rgba nebA, nebB;      // nebula colours
  float nebula = 0.6f;  // nebula strength
  int stars = 900;
  bool planet = false;
  float px = 0, py = 0, pr = 0;  // planet centre and radius
  Rgba planetA, planetB;         // planet surface colours
  float lightX = -0.6f, lightY = -0.5f;
};
void PaintSpace(Canvas& c, const SpaceLook& look);

// Output of the parts of the game folder.
struct Output {
  std::string root;                 // the game folder, ending without "/"
  std::vector<std::string> errors;  // files that could not be written
  void WriteText(const std::string& rel, const std::string& text);
  void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes);
  void Png(const std::string& rel, const plat::Picture& pic);
  void Tga(const std::string& rel, const plat::Picture& pic);
  void Jpeg(const std::string& rel, const plat::Picture& pic, int quality);
  void Folder(const std::string& rel);
};

// Each part of the game folder.
void AddFonts(plat::ArchiveWriter& archive);
void AddInterfaceImages(plat::ArchiveWriter& archive);
void WriteShipTypes(Output& out);
void WriteProjectileTypes(Output& out);
void WriteParts(Output& out);
void WriteMaps(Output& out);
void WriteBackdrops(Output& out);
void WriteMusic(Output& out);
void WriteSounds(Output& out);

// Number with a decimal comma, as the data files want it.
std::string Dec(double v);

}  // namespace gen
