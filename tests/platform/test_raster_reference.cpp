// The fast rasterizer against a literal per-pixel one: random quads of every kind (turned,
// scaled, mirrored, skewed, clipped, off screen, far off, per-corner colours), at the nearest
// texel and filtered, must give the very same bytes under every blend mode; and quads at whole,
// half and other fractional pixels cover the pixels that the top-left rule gives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "Picture.h"
#include "SdlBackend.h"

namespace {

// The straightforward rasterizer: every pixel of a span clamps its texel, steps its
// coordinates with saturation and blends through one function.
namespace ref {
using namespace plat;

struct V {
  float x, y, u, v, r, g, b, a;
};

inline uint32_t Div255(uint32_t v) {
  return (v + 1 + (v >> 8)) >> 8;
}

// One attribute's value as a plane over the screen: value = c + dx * x + dy * y.
struct Plane {
  float c = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return c + dx * x + dy * y; }
};

Plane MakePlane(const V& p0, const V& p1, const V& p2, float a0, float a1, float a2, float area) {
  Plane pl;
  pl.dx = ((a1 - a0) * (p2.y - p0.y) - (a2 - a0) * (p1.y - p0.y)) / area;
  pl.dy = ((a2 - a0) * (p1.x - p0.x) - (a1 - a0) * (p2.x - p0.x)) / area;
  pl.c = a0 - pl.dx * p0.x - pl.dy * p0.y;
  return pl;
}

struct Target {
  uint32_t* pixels;
  int pitch, w, h;
};

struct Texture {
  const uint8_t* px;
  int w, h;
  bool dropAlpha;
  int lo_x, hi_x, lo_y, hi_y;  // texel clamp of the current quad
  bool filtered;
};

// The filter as its rule reads, at the 16.16 point (u, v): the point half a texel back, its
// four texels kept inside the rectangle, the fractions past the first in 128ths, weights
// (128 - fx, fx) across and (128 - fy, fy) down, each of the two steps rounded halves up.
void Filtered(const Texture& tex, int32_t u, int32_t v, uint32_t out[4]) {
  const double px = double(u) / 65536 - 0.5, py = double(v) / 65536 - 0.5;
  const int x = int(std::floor(px)), y = int(std::floor(py));
  const int fx = int((px - x) * 128), fy = int((py - y) * 128);
  auto at = [&](int tx, int ty, int c) {
    tx = std::clamp(tx, tex.lo_x, tex.hi_x);
    ty = std::clamp(ty, tex.lo_y, tex.hi_y);
    return int(tex.px[(size_t(ty) * size_t(tex.w) + size_t(tx)) * 4 + size_t(c)]);
  };
  for (int c = 0; c < 4; ++c) {
    const int top = at(x, y, c) * (128 - fx) + at(x + 1, y, c) * fx;
    const int bottom = at(x, y + 1, c) * (128 - fx) + at(x + 1, y + 1, c) * fx;
    const int m = (top * (128 - fy) + bottom * fy + 64) / 128;
    out[c] = uint32_t((m + 64) / 128);
  }
}

template <SDL_BlendMode M>
inline void Put(uint32_t& d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if constexpr (M == SDL_BLENDMODE_NONE) {
    d = (sa << 24) | (sr << 16) | (sg << 8) | sb;
    return;
  } else {
    uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    if constexpr (M == SDL_BLENDMODE_ADD) {
      if (sa == 0) return;
      dr = std::min(255u, dr + Div255(sr * sa));
      dg = std::min(255u, dg + Div255(sg * sa));
      db = std::min(255u, db + Div255(sb * sa));
    } else if constexpr (M == SDL_BLENDMODE_MOD) {
      dr = Div255(sr * dr);
      dg = Div255(sg * dg);
      db = Div255(sb * db);
    } else {
      if (sa == 0) return;
      if (sa == 255) {
        d = 0xFF000000u | (sr << 16) | (sg << 8) | sb;
        return;
      }
      uint32_t ia = 255 - sa;
      dr = Div255(sr * sa + dr * ia);
      dg = Div255(sg * sa + dg * ia);
      db = Div255(sb * sa + db * ia);
      da = sa + Div255(da * ia);
    }
    d = (da << 24) | (dr << 16) | (dg << 8) | db;
  }
}

inline uint32_t Channel(float f) {
  return uint32_t(std::clamp(f, 0.0f, 255.0f) + 0.5f);
}

// Coverage as its rule reads. The corners are snapped to the nearest 1/256 pixel. Edge i runs
// from corner A = i to corner B = i + 1; at a point P,
//   e(P) = (B.x - A.x) (P.y - A.y) - (B.y - A.y) (P.x - A.x),
// times the sign of the first three corners' area, is positive inside. A pixel is covered when,
// at its centre, e > 0 for every edge, or e == 0 on a left edge (the inside to its right: e grows
// with x) or a top edge (along the rows with the inside below: e grows with y) - the top-left
// rule. An edge of no length (two corners on one point) plays no part.
struct Corners {
  int64_t x[4], y[4];
  int n;
  int64_t sign;  // 0: no area
};

Corners Snapped(const V* p, int n) {
  Corners c{};
  c.n = n;
  for (int i = 0; i < n; ++i) {
    c.x[i] = std::llrint(double(p[i].x) * 256);
    c.y[i] = std::llrint(double(p[i].y) * 256);
  }
  const __int128 area =
      __int128(c.x[1] - c.x[0]) * (c.y[2] - c.y[0]) - __int128(c.y[1] - c.y[0]) * (c.x[2] - c.x[0]);
  c.sign = area > 0 ? 1 : area < 0 ? -1 : 0;
  return c;
}

bool Covers(const Corners& c, int x, int y) {
  const __int128 px = __int128(x) * 256 + 128, py = __int128(y) * 256 + 128;
  for (int i = 0; i < c.n; ++i) {
    const int j = (i + 1) % c.n;
    const __int128 ex = c.x[j] - c.x[i], ey = c.y[j] - c.y[i];
    if (ex == 0 && ey == 0) continue;
    const __int128 e = (ex * (py - c.y[i]) - ey * (px - c.x[i])) * c.sign;
    const __int128 growX = -ey * c.sign, growY = ex * c.sign;
    const bool topLeft = growX > 0 || (growX == 0 && growY > 0);
    if (e < 0 || (e == 0 && !topLeft)) return false;
  }
  return true;
}

// The pixels of the screen that the polygon can reach: those around its corners.
void Reach(const Corners& c, const Target& t, int& x0, int& y0, int& x1, int& y1) {
  const int64_t minX = *std::min_element(c.x, c.x + c.n), maxX = *std::max_element(c.x, c.x + c.n);
  const int64_t minY = *std::min_element(c.y, c.y + c.n), maxY = *std::max_element(c.y, c.y + c.n);
  x0 = int(std::clamp<int64_t>((minX >> 8) - 1, 0, t.w));
  x1 = int(std::clamp<int64_t>((maxX >> 8) + 1, -1, t.w - 1));
  y0 = int(std::clamp<int64_t>((minY >> 8) - 1, 0, t.h));
  y1 = int(std::clamp<int64_t>((maxY >> 8) + 1, -1, t.h - 1));
}

// A convex polygon of n (3 or 4) vertices whose attributes are affine over it (planes taken
// from its first three vertices), drawn on the pixels it covers. Along a row the texel
// coordinates start at the first covered pixel and step from there.
template <SDL_BlendMode M, bool Uniform>
void Polygon(const Target& t, const Texture& tex, const V* p, int n) {
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (!(std::fabs(area) > 1e-6f)) return;
  const Corners corners = Snapped(p, n);
  if (corners.sign == 0) return;
  const Plane pu = MakePlane(p[0], p[1], p[2], p[0].u, p[1].u, p[2].u, area);
  const Plane pv = MakePlane(p[0], p[1], p[2], p[0].v, p[1].v, p[2].v, area);
  Plane pr, pg, pb, pa;
  if constexpr (!Uniform) {
    pr = MakePlane(p[0], p[1], p[2], p[0].r, p[1].r, p[2].r, area);
    pg = MakePlane(p[0], p[1], p[2], p[0].g, p[1].g, p[2].g, area);
    pb = MakePlane(p[0], p[1], p[2], p[0].b, p[1].b, p[2].b, area);
    pa = MakePlane(p[0], p[1], p[2], p[0].a, p[1].a, p[2].a, area);
  }
  const uint32_t cr = uint32_t(p[0].r), cg = uint32_t(p[0].g), cb = uint32_t(p[0].b),
                 ca = uint32_t(p[0].a);
  const bool white = (cr & cg & cb & ca) == 255;
  int rx0, ry0, rx1, ry1;
  Reach(corners, t, rx0, ry0, rx1, ry1);
  for (int y = ry0; y <= ry1; ++y) {
    int x0 = rx0;
    while (x0 <= rx1 && !Covers(corners, x0, y)) ++x0;
    if (x0 > rx1) continue;
    float fy = float(y) + 0.5f;
    float fx = float(x0) + 0.5f;
    // Texel coordinates in 16.16 fixed point, kept inside the quad's own source rectangle.
    const int32_t ulo = tex.lo_x << 16, uhi = (tex.hi_x << 16) | 0xFFFF;
    const int32_t vlo = tex.lo_y << 16, vhi = (tex.hi_y << 16) | 0xFFFF;
    auto fixed = [](float f, int32_t lo, int32_t hi) {
      return std::clamp(int32_t(std::clamp(f * 65536.0f, -1.0e9f, 1.0e9f)), lo, hi);
    };
    int32_t u = fixed(pu.At(fx, fy), ulo, uhi), v = fixed(pv.At(fx, fy), vlo, vhi);
    const int32_t du = int32_t(std::clamp(pu.dx * 65536.0f, -1.0e9f, 1.0e9f));
    const int32_t dv = int32_t(std::clamp(pv.dx * 65536.0f, -1.0e9f, 1.0e9f));
    float r = 0, g = 0, b = 0, a = 0;
    if constexpr (!Uniform) {
      r = pr.At(fx, fy);
      g = pg.At(fx, fy);
      b = pb.At(fx, fy);
      a = pa.At(fx, fy);
    }
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(t.pixels) +
                                                size_t(y) * size_t(t.pitch));
    for (int x = x0; x <= rx1; ++x) {
      if (Covers(corners, x, y)) {
        uint32_t s[4];
        if (tex.filtered) {
          Filtered(tex, std::clamp(u, ulo, uhi), std::clamp(v, vlo, vhi), s);
        } else {
          int tx = std::clamp(u, ulo, uhi) >> 16;
          int ty = std::clamp(v, vlo, vhi) >> 16;
          const uint8_t* at = tex.px + (size_t(ty) * size_t(tex.w) + size_t(tx)) * 4;
          std::copy_n(at, 4, s);
        }
        uint32_t sa = tex.dropAlpha ? 255u : s[3];
        uint32_t sr = s[0], sg = s[1], sb = s[2];
        if constexpr (Uniform) {
          if (!white) {
            sr = Div255(sr * cr);
            sg = Div255(sg * cg);
            sb = Div255(sb * cb);
            sa = Div255(sa * ca);
          }
        } else {
          sr = Div255(sr * Channel(r));
          sg = Div255(sg * Channel(g));
          sb = Div255(sb * Channel(b));
          sa = Div255(sa * Channel(a));
        }
        Put<M>(row[x], sr, sg, sb, sa);
      }
      // Saturating steps: a clamped coordinate never wraps.
      u = int32_t(std::clamp(int64_t(u) + du, int64_t(INT32_MIN), int64_t(INT32_MAX)));
      v = int32_t(std::clamp(int64_t(v) + dv, int64_t(INT32_MIN), int64_t(INT32_MAX)));
      if constexpr (!Uniform) {
        r += pr.dx;
        g += pg.dx;
        b += pb.dx;
        a += pa.dx;
      }
    }
  }
}

template <SDL_BlendMode M>
void PolygonOf(const Target& t, const Texture& tex, const V* p, int n, bool uniform) {
  if (uniform)
    Polygon<M, true>(t, tex, p, n);
  else
    Polygon<M, false>(t, tex, p, n);
}

void Draw(const Target& t, const Texture& tex, SDL_BlendMode mode, const V* p, int n,
          bool uniform) {
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      return PolygonOf<SDL_BLENDMODE_NONE>(t, tex, p, n, uniform);
    case SDL_BLENDMODE_ADD:
      return PolygonOf<SDL_BLENDMODE_ADD>(t, tex, p, n, uniform);
    case SDL_BLENDMODE_MOD:
      return PolygonOf<SDL_BLENDMODE_MOD>(t, tex, p, n, uniform);
    default:
      return PolygonOf<SDL_BLENDMODE_BLEND>(t, tex, p, n, uniform);
  }
}

// Opposite corners sum alike: one affine map covers the whole quad.
bool Parallelogram(const V* p) {
  auto same = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
  return same(p[0].x + p[2].x, p[1].x + p[3].x, 1e-3f) &&
         same(p[0].y + p[2].y, p[1].y + p[3].y, 1e-3f) &&
         same(p[0].u + p[2].u, p[1].u + p[3].u, 1e-3f) &&
         same(p[0].v + p[2].v, p[1].v + p[3].v, 1e-3f) &&
         same(p[0].r + p[2].r, p[1].r + p[3].r, 0.5f) &&
         same(p[0].g + p[2].g, p[1].g + p[3].g, 0.5f) &&
         same(p[0].b + p[2].b, p[1].b + p[3].b, 0.5f) &&
         same(p[0].a + p[2].a, p[1].a + p[3].a, 0.5f);
}

void ReferenceQuads(SDL_Surface* dst, const Picture& tex, bool dropAlpha, SDL_BlendMode mode,
                    bool filtered, const SDL_Vertex* verts, size_t count) {
  if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || tex.width <= 0 || tex.height <= 0)
    return;
  if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_ADD && mode != SDL_BLENDMODE_MOD)
    mode = SDL_BLENDMODE_BLEND;  // what the software renderer does with other modes
  Target t{static_cast<uint32_t*>(dst->pixels), dst->pitch, dst->w, dst->h};
  const SDL_Rect& clip = dst->clip_rect;
  t.w = std::min(t.w, clip.x + clip.w);
  t.h = std::min(t.h, clip.y + clip.h);
  Texture tx{tex.pixels.data(), tex.width, tex.height, dropAlpha, 0, 0, 0, 0, filtered};
  for (size_t q = 0; q + 4 <= count; q += 4) {
    if (q + 8 <= count) {
      // The next quad's first rows, fetched while this one is drawn.
      const SDL_FPoint& n = verts[q + 4].position;
      if (n.x >= 0 && n.y >= 0 && n.x < float(t.w) && n.y + 2 < float(t.h)) {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(t.pixels) +
                            size_t(n.y) * size_t(t.pitch) + size_t(n.x) * 4;
        __builtin_prefetch(at, 1);
        __builtin_prefetch(at + t.pitch, 1);
        __builtin_prefetch(at + 2 * size_t(t.pitch), 1);
      }
    }
    V p[4];
    float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
    bool uniform = true, onPlane = true;
    for (int i = 0; i < 4; ++i) {
      const SDL_Vertex& s = verts[q + size_t(i)];
      // NaN or far-off corners (the game's float maths can make them): not drawn.
      if (!(std::fabs(s.position.x) < 1e7f && std::fabs(s.position.y) < 1e7f)) onPlane = false;
      p[i] = {s.position.x,
              s.position.y,
              s.tex_coord.x * float(tex.width),
              s.tex_coord.y * float(tex.height),
              float(s.color.r),
              float(s.color.g),
              float(s.color.b),
              float(s.color.a)};
      minU = std::min(minU, p[i].u);
      maxU = std::max(maxU, p[i].u);
      minV = std::min(minV, p[i].v);
      maxV = std::max(maxV, p[i].v);
      const SDL_Color& c0 = verts[q].color;
      if (s.color.r != c0.r || s.color.g != c0.g || s.color.b != c0.b || s.color.a != c0.a)
        uniform = false;
    }
    if (!onPlane) continue;
    tx.lo_x = std::clamp(int(std::floor(minU + 1e-3f)), 0, tex.width - 1);
    tx.hi_x = std::clamp(int(std::ceil(maxU - 1e-3f)) - 1, tx.lo_x, tex.width - 1);
    tx.lo_y = std::clamp(int(std::floor(minV + 1e-3f)), 0, tex.height - 1);
    tx.hi_y = std::clamp(int(std::ceil(maxV - 1e-3f)) - 1, tx.lo_y, tex.height - 1);
    if (Parallelogram(p)) {
      Draw(t, tx, mode, p, 4, uniform);
    } else {
      const V second[3] = {p[0], p[2], p[3]};
      Draw(t, tx, mode, p, 3, uniform);
      Draw(t, tx, mode, second, 3, uniform);
    }
  }
}

}  // namespace ref

struct Surface {
  SDL_Surface* s;
  Surface(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  uint32_t* Row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
  }
};

// Texels of every kind the blend cares about: clear, opaque and in between.
plat::Picture RandomPicture(std::mt19937& rng, int w, int h) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = true;
  p.pixels.resize(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) p.pixels[i + size_t(c)] = uint8_t(rng());
    const unsigned kind = rng() % 4;
    p.pixels[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
  }
  return p;
}

SDL_Color RandomColor(std::mt19937& rng) {
  SDL_Color c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  if (rng() % 3 == 0) c.a = 255;
  return c;
}

float Uniform(std::mt19937& rng, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// One quad as the canvas makes them: a pattern rectangle of the picture over four corners.
void AddQuad(std::mt19937& rng, const plat::Picture& pic, int sw, int sh, SDL_Color color,
             bool perCorner, std::vector<SDL_Vertex>& out) {
  const int tw = pic.width, th = pic.height;
  const int px = int(rng() % unsigned(tw)), py = int(rng() % unsigned(th));
  const int pw = std::min(1 + int(rng() % unsigned(sw)), tw - px);
  const int ph = std::min(1 + int(rng() % unsigned(sh)), th - py);
  float u0 = float(px) / float(tw), u1 = float(px + pw) / float(tw);
  const float v0 = float(py) / float(th), v1 = float(py + ph) / float(th);
  if (rng() % 4 == 0) std::swap(u0, u1);  // mirrored
  SDL_FPoint c[4];
  const unsigned kind = rng() % 6;
  const float scale = kind == 5 ? Uniform(rng, 2, 12) : rng() % 2 ? 1.0f : Uniform(rng, 0.2f, 3);
  const float hw = float(pw) * scale / 2, hh = float(ph) * scale / 2;
  float x = Uniform(rng, -60, 220), y = Uniform(rng, -60, 180);
  if (rng() % 3 == 0) {
    x = std::round(x);
    y = std::round(y);
  }
  if (kind == 0 || kind == 5) {
    // Straight and unturned.
    const float l = kind == 0 ? std::round(x) : x, t = kind == 0 ? std::round(y) : y;
    c[0] = {l, t};
    c[1] = {l + 2 * hw, t};
    c[2] = {l + 2 * hw, t + 2 * hh};
    c[3] = {l, t + 2 * hh};
  } else if (kind <= 3) {
    // Turned about the centre, by any angle or by quarter turns.
    const float a = kind == 1 ? float(int(rng() % 4)) * 1.5707963f : Uniform(rng, -7, 7);
    const float cs = std::cos(a), sn = std::sin(a);
    const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) c[i] = {x + lx[i] * cs - ly[i] * sn, y + lx[i] * sn + ly[i] * cs};
  } else {
    // Four free corners (not a parallelogram: two triangles).
    for (auto& p : c) p = {x + Uniform(rng, -40, 40), y + Uniform(rng, -40, 40)};
    if (rng() % 10 == 0) c[rng() % 4].x = NAN;
  }
  const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i)
    out.push_back(SDL_Vertex{c[i], perCorner ? RandomColor(rng) : color, SDL_FPoint{u[i], v[i]}});
}

::testing::AssertionResult SameBytes(const Surface& got, const Surface& want) {
  for (int y = 0; y < got.s->h; ++y)
    for (int x = 0; x < got.s->w; ++x)
      if (got.Row(y)[x] != want.Row(y)[x]) {
        char text[80];
        std::snprintf(text, sizeof text, "pixel (%d, %d): %08X, want %08X", x, y,
                      unsigned(got.Row(y)[x]), unsigned(want.Row(y)[x]));
        return ::testing::AssertionFailure() << text;
      }
  return ::testing::AssertionSuccess();
}

// Each case runs with the eight-pixel steps (where the processor has them) and without, at the
// nearest texel and filtered.
class RasterReference : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override { was_ = plat::sdl::SetWideRaster(std::get<0>(GetParam())); }
  void TearDown() override { plat::sdl::SetWideRaster(was_); }
  bool Filtered() const { return std::get<1>(GetParam()); }
  // Both rasterizers draw the same quads.
  void Both(const Surface& got, const Surface& want, const plat::Picture& pic, bool dropAlpha,
            SDL_BlendMode mode, const std::vector<SDL_Vertex>& verts) const {
    plat::sdl::RasterQuads(got.s, pic, dropAlpha, mode, Filtered(), verts.data(), verts.size());
    ref::ReferenceQuads(want.s, pic, dropAlpha, mode, Filtered(), verts.data(), verts.size());
  }

 private:
  bool was_ = false;
};

TEST_P(RasterReference, RandomQuadsGiveTheSameBytesUnderEveryMode) {
  const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD,
                                 SDL_BLENDMODE_MOD};
  std::mt19937 rng(12345);
  const int w = 160, h = 120;
  Surface got(w, h), want(w, h);
  for (int round = 0; round < 2500; ++round) {
    // Tiny pictures, a particle-sized one and a wide atlas.
    const int sizes[][2] = {{1, 1}, {3, 5}, {32, 32}, {128, 64}, {17, 90}};
    const auto& sz = sizes[rng() % 5];
    const plat::Picture pic = RandomPicture(rng, sz[0], sz[1]);
    const bool dropAlpha = rng() % 5 == 0;
    const SDL_BlendMode mode = modes[rng() % 4];
    const unsigned tint = rng() % 3;  // white, one colour, a colour per corner
    std::vector<SDL_Vertex> verts;
    const int quads = 1 + int(rng() % 6);
    for (int q = 0; q < quads; ++q) {
      const SDL_Color color = tint == 0 ? SDL_Color{255, 255, 255, 255} : RandomColor(rng);
      AddQuad(rng, pic, std::min(sz[0], 40), std::min(sz[1], 40), color, tint == 2, verts);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) want.Row(y)[x] = got.Row(y)[x] = uint32_t(rng());
    // Sometimes only part of the surface may be drawn.
    SDL_Rect clip{0, 0, w, h};
    if (rng() % 4 == 0) clip = {0, 0, 1 + int(rng() % w), 1 + int(rng() % h)};
    SDL_SetClipRect(got.s, &clip);
    SDL_SetClipRect(want.s, &clip);
    Both(got, want, pic, dropAlpha, mode, verts);
    ASSERT_TRUE(SameBytes(got, want)) << "round " << round << ", mode " << int(mode) << ", tint "
                                      << tint << ", picture " << sz[0] << " x " << sz[1];
  }
}

// Spans as wide as the game's screen: a backdrop-sized quad, stretched and turned a little,
// reaches past every edge; unturned in one colour, turned with a colour per corner.
TEST_P(RasterReference, ScreenWideSpansGiveTheSameBytes) {
  std::mt19937 rng(99);
  Surface got(1024, 768), want(1024, 768);
  const plat::Picture pic = RandomPicture(rng, 256, 256);
  for (SDL_BlendMode mode :
       {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD}) {
    for (float angle : {0.0f, 0.01f, -0.3f}) {
      for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) want.Row(y)[x] = got.Row(y)[x] = uint32_t(rng());
      const float cs = std::cos(angle), sn = std::sin(angle), hw = 700, hh = 500;
      const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
      std::vector<SDL_Vertex> verts;
      // One colour, then a colour per corner (a gradient across the screen).
      const bool shaded = angle != 0.0f;
      const SDL_Color one{200, 255, 90, 160};
      const SDL_Color corner[4] = {{255, 0, 30, 255}, {0, 255, 200, 10}, {90, 90, 255, 128}, one};
      const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
      for (int i = 0; i < 4; ++i)
        verts.push_back(SDL_Vertex{{512 + lx[i] * cs - ly[i] * sn, 384 + lx[i] * sn + ly[i] * cs},
                                   shaded ? corner[i] : one,
                                   {u[i], v[i]}});
      Both(got, want, pic, false, mode, verts);
      ASSERT_TRUE(SameBytes(got, want)) << "mode " << int(mode) << ", angle " << angle;
    }
  }
}

// A long batch of additive quads, drawn in any order the rasterizer likes, sums to the same
// bytes as drawn one after another; the other modes keep their order.
TEST_P(RasterReference, LongBatchesGiveTheSameBytes) {
  std::mt19937 rng(7);
  const int w = 300, h = 200;
  Surface got(w, h), want(w, h);
  const plat::Picture pic = RandomPicture(rng, 128, 32);
  for (SDL_BlendMode mode : {SDL_BLENDMODE_ADD, SDL_BLENDMODE_BLEND}) {
    for (unsigned tint = 0; tint < 3; ++tint) {
      std::vector<SDL_Vertex> verts;
      for (int q = 0; q < 400; ++q) {
        const SDL_Color color = tint == 0 ? SDL_Color{255, 255, 255, 255} : RandomColor(rng);
        AddQuad(rng, pic, 32, 32, color, tint == 2, verts);
        // Spread over the whole surface and a little past it.
        const float dx = Uniform(rng, -40, float(w)), dy = Uniform(rng, -40, float(h));
        for (size_t i = verts.size() - 4; i < verts.size(); ++i) {
          verts[i].position.x += dx;
          verts[i].position.y += dy;
        }
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) want.Row(y)[x] = got.Row(y)[x] = uint32_t(rng());
      Both(got, want, pic, false, mode, verts);
      ASSERT_TRUE(SameBytes(got, want)) << "mode " << int(mode) << ", tint " << tint;
    }
  }
}

// Quads whose corners lie millions of pixels off while they cross the screen: long thin
// strips at any angle, nearly along the rows or upright, free quads with one corner far off,
// and quads around the whole screen whose edge sums run past 64 bits.
TEST_P(RasterReference, FarCornersGiveTheSameBytes) {
  std::mt19937 rng(2024);
  const int w = 200, h = 150;
  Surface got(w, h), want(w, h);
  const plat::Picture pic = RandomPicture(rng, 16, 16);
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<SDL_Vertex> verts;
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    SDL_FPoint c[4];
    // A point on the screen, a direction through it and a far reach both ways.
    const float x = Uniform(rng, 0, float(w)), y = Uniform(rng, 0, float(h));
    const unsigned kind = rng() % 3;
    const float angle = kind == 0   ? Uniform(rng, -3.2f, 3.2f)
                        : kind == 1 ? Uniform(rng, -1e-4f, 1e-4f)
                                    : 1.5707964f + Uniform(rng, -1e-4f, 1e-4f);
    const float reach = Uniform(rng, 1e6f, 9.9e6f), width = Uniform(rng, 0.5f, 40);
    const float dx = std::cos(angle), dy = std::sin(angle);
    if (rng() % 4 == 0) {
      // Corners far off all round (the screen inside, every edge millions of pixels away).
      const float turn = Uniform(rng, 0, 6.3f);
      for (int i = 0; i < 4; ++i) {
        const float r = Uniform(rng, 1e6f, 9.9e6f), a = turn + 1.5707964f * float(i);
        c[i] = {x + r * std::cos(a), y + r * std::sin(a)};
      }
    } else if (rng() % 3 == 0) {
      // Three corners around the point, one far off.
      c[0] = {x - 20, y - 10};
      c[1] = {x + 25, y - 5};
      c[2] = {x + dx * reach, y + dy * reach};
      c[3] = {x - 15, y + 20};
    } else {
      c[0] = {x - dx * reach, y - dy * reach};
      c[1] = {x + dx * reach, y + dy * reach};
      c[2] = {c[1].x - dy * width, c[1].y + dx * width};
      c[3] = {c[0].x - dy * width, c[0].y + dx * width};
    }
    for (int i = 0; i < 4; ++i) verts.push_back(SDL_Vertex{c[i], RandomColor(rng), {u[i], v[i]}});
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) want.Row(yy)[xx] = got.Row(yy)[xx] = 0xFF000000u;
    Both(got, want, pic, false, SDL_BLENDMODE_NONE, verts);
    ASSERT_TRUE(SameBytes(got, want)) << "round " << round << ", kind " << kind;
    bool any = false;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) any = any || got.Row(yy)[xx] != 0xFF000000u;
    drawn += any;
  }
  EXPECT_GT(drawn, 250);  // nearly every one reaches the screen
}

// Quads at whole, half and other fractional pixels, turned, mirrored and sharing edges, with
// what the rule gives worked out by hand: a pixel is covered when its centre lies inside, or on
// a left edge (the inside to its right) or a top edge (along the rows, the inside below); never
// on a right or a bottom edge. So an axis-aligned quad from x0 to x1 covers the centres c with
// x0 <= c < x1, and quads that share an edge light each pixel on it once. Each case is drawn
// additively, every quad adding 64 to black, by both rasterizers.
using Quad = std::array<SDL_FPoint, 4>;

Quad Of(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d) {
  return {a, b, c, d};
}
Quad Rect(float x0, float y0, float x1, float y1) {
  return Of({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
}
// Wound the other way round (a flipped draw).
Quad Reversed(const Quad& q) {
  return Of(q[3], q[2], q[1], q[0]);
}
// A w x h pattern centred on (x, y), turned as the canvas turns it.
Quad Turned(float x, float y, float w, float h, float angle) {
  plat::Point2 c[4];
  plat::TurnedCorners(x, y, -w / 2, -h / 2, w / 2, h / 2, angle, c);
  return Of({c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y});
}
// Three corners, the last given twice: the quad's second triangle has no area.
Quad Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
  return Of(a, b, c, c);
}

// A square of 32 square pixels turned by 45 degrees, its corners on the pixel centres (20.5,
// 16.5), (24.5, 20.5), (20.5, 24.5) and (16.5, 20.5). Counted from its centre, the centres with
// |dx| + |dy| < 4 are inside (25); of those on its outline (|dx| + |dy| = 4) the three on each
// left edge and the left corner are in (7), the others out: 32 pixels, x 16 to 23, y 17 to 23.
constexpr SDL_FPoint kTop{20.5f, 16.5f}, kRight{24.5f, 20.5f}, kBottom{20.5f, 24.5f},
    kLeft{16.5f, 20.5f}, kMiddle{20.5f, 20.5f};

struct CoverCase {
  const char* what;
  std::vector<Quad> quads;
  int lit;       // pixels lit, each exactly once
  SDL_Rect box;  // around them (w == 0: none)
};

TEST_P(RasterReference, QuadsCoverThePixelsOfTheTopLeftRule) {
  constexpr float kPi = 3.14159265358979f;
  const CoverCase cases[] = {
      {"whole pixels", {Rect(10, 10, 26, 26)}, 256, {10, 10, 16, 16}},
      // Centres 10.5 to 25.5 across and down: the left and top edges take theirs, the right and
      // bottom ones do not.
      {"half pixels", {Rect(10.5f, 10.5f, 26.5f, 26.5f)}, 256, {10, 10, 16, 16}},
      {"half pixels, flipped", {Reversed(Rect(10.5f, 10.5f, 26.5f, 26.5f))}, 256, {10, 10, 16, 16}},
      {"half pixels, mirrored",
       {Of({26.5f, 10.5f}, {10.5f, 10.5f}, {10.5f, 26.5f}, {26.5f, 26.5f})},
       256,
       {10, 10, 16, 16}},
      // Corners within 1/512 pixel of a grid line snap onto it.
      {"a hair past half pixels",
       {Rect(10.5f + 1.0f / 1024, 10.5f, 26.5f + 1.0f / 1024, 26.5f - 1.0f / 1024)},
       256,
       {10, 10, 16, 16}},
      // Centres 10.5 to 19.5 across (from 10.25 to 20.25), 11.5 to 15.5 down (10.75 to 15.75).
      {"quarter pixels", {Rect(10.25f, 10.75f, 20.25f, 15.75f)}, 50, {10, 11, 10, 5}},
      {"tenths", {Rect(10.1f, 10.3f, 20.1f, 15.3f)}, 50, {10, 10, 10, 5}},
      {"six tenths", {Rect(10.6f, 10.6f, 20.6f, 15.6f)}, 50, {11, 11, 10, 5}},
      {"one pixel wide on half pixels", {Rect(10.5f, 10, 11.5f, 20)}, 10, {10, 10, 1, 10}},
      {"between two centres", {Rect(10.6f, 10, 11.4f, 20)}, 0, {}},
      {"no width", {Rect(10.5f, 10, 10.5f, 20)}, 0, {}},
      {"a point", {Rect(10.5f, 10.5f, 10.5f, 10.5f)}, 0, {}},
      {"corners on one line", {Of({10, 10}, {20, 20}, {30, 30}, {20, 20})}, 0, {}},
      // The pattern's corners land on half pixels: 16 x 16 however it is turned by quarters.
      {"turned by 0 about a half pixel", {Turned(40.5f, 30.5f, 16, 16, 0)}, 256, {32, 22, 16, 16}},
      {"turned by a quarter", {Turned(40.5f, 30.5f, 16, 16, kPi / 2)}, 256, {32, 22, 16, 16}},
      {"turned by a half", {Turned(40.5f, 30.5f, 16, 16, kPi)}, 256, {32, 22, 16, 16}},
      {"turned by three quarters", {Turned(40.5f, 30.5f, 16, 16, -kPi / 2)}, 256, {32, 22, 16, 16}},
      // Centres 32.5 to 47.5 across, 23.5 to 38.5 down.
      {"turned by 0 about a quarter pixel",
       {Turned(40.25f, 30.75f, 16, 16, 0)},
       256,
       {32, 23, 16, 16}},
      {"turned by 45 degrees", {Of(kTop, kRight, kBottom, kLeft)}, 32, {16, 17, 8, 7}},
      {"turned by 45 degrees, flipped",
       {Reversed(Of(kTop, kRight, kBottom, kLeft))},
       32,
       {16, 17, 8, 7}},
      // Rows 10 to 19; row 10 + t from the centre 10.5 + t (a left edge) to 20.5 + t (a right
      // one): 10 pixels, x 10 + t to 19 + t.
      {"a parallelogram, its slanted edges through centres",
       {Of({10.5f, 10.5f}, {20.5f, 10.5f}, {30.5f, 20.5f}, {20.5f, 20.5f})},
       100,
       {10, 10, 19, 10}},
      // From (10.5, 10.5) down to (14.5, 14.5): its upright edge is a left one, the other two
      // are out, so row 10 + t has t pixels (t = 0 to 3), x 10 to 9 + t.
      {"a triangle", {Triangle({10.5f, 10.5f}, {14.5f, 14.5f}, {10.5f, 14.5f})}, 6, {10, 11, 3, 3}},
      // Rows 6 to 25, x 10 to 20. The right edge, from (20.5 + 1/256, 5.5 + 1/256) to (20.5,
      // 25.5 + 1/256), leans left by 1/256 pixel over 20 rows: the last centre of its column,
      // (20.5, 25.5), is inside by the least step there is (e = 1).
      {"an edge a least step past the last centre of a column",
       {Of({10, 5.5f + 1.0f / 256}, {20.5f + 1.0f / 256, 5.5f + 1.0f / 256},
           {20.5f, 25.5f + 1.0f / 256}, {10, 25.5f + 1.0f / 256})},
       220,
       {10, 6, 11, 20}},
      {"side by side on an upright edge through centres",
       {Rect(10.5f, 10.5f, 20.5f, 20.5f), Rect(20.5f, 10.5f, 30.5f, 20.5f)},
       200,
       {10, 10, 20, 10}},
      {"one above the other on an edge along centres",
       {Rect(10.5f, 10.5f, 20.5f, 20.5f), Reversed(Rect(10.5f, 20.5f, 20.5f, 30.5f))},
       200,
       {10, 10, 10, 20}},
      {"four meeting at a centre",
       {Rect(10.5f, 10.5f, 15.5f, 15.5f), Rect(15.5f, 10.5f, 20.5f, 15.5f),
        Rect(10.5f, 15.5f, 15.5f, 20.5f), Rect(15.5f, 15.5f, 20.5f, 20.5f)},
       100,
       {10, 10, 10, 10}},
      {"two parallelograms on a diagonal through centres",
       {Of({10.5f, 10.5f}, {20.5f, 10.5f}, {30.5f, 20.5f}, {20.5f, 20.5f}),
        Of({20.5f, 10.5f}, {30.5f, 10.5f}, {40.5f, 20.5f}, {30.5f, 20.5f})},
       200,
       {10, 10, 29, 10}},
      // Two triangles on the diagonal from (10.5, 10.5) to (20.5, 20.5). From that corner, row
      // 10 + t (t = 1 to 9) runs from x = 10 + ceil(t / 5) (the left edge to (12.5, 20.5), its
      // tie in) to 10 + min(5 t - 1, 9) (the right edges out): 4 + 4 x 9 + 4 x 8 pixels.
      {"four free corners, split on a diagonal through centres",
       {Of({10.5f, 10.5f}, {20.5f, 12.5f}, {20.5f, 20.5f}, {12.5f, 20.5f})},
       72,
       {11, 11, 9, 9}},
      {"the turned square as four triangles about its centre",
       {Triangle(kMiddle, kTop, kRight), Triangle(kMiddle, kRight, kBottom),
        Triangle(kMiddle, kBottom, kLeft), Triangle(kMiddle, kLeft, kTop)},
       32,
       {16, 17, 8, 7}},
  };
  const plat::Picture white = [] {
    plat::Picture p;
    p.width = p.height = 2;
    p.pixels.assign(16, 255);
    return p;
  }();
  Surface got(64, 48), want(64, 48);
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SDL_Vertex> verts;
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (const Quad& q : c.quads)
      for (int i = 0; i < 4; ++i)
        verts.push_back(SDL_Vertex{q[size_t(i)], {64, 64, 64, 255}, {u[i], v[i]}});
    SDL_FillRect(got.s, nullptr, 0xFF000000u);
    SDL_FillRect(want.s, nullptr, 0xFF000000u);
    Both(got, want, white, false, SDL_BLENDMODE_ADD, verts);
    ASSERT_TRUE(SameBytes(got, want));
    int lit = 0, twice = 0, x0 = 64, y0 = 48, x1 = -1, y1 = -1;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t red = (got.Row(y)[x] >> 16) & 0xFF;
        if (red == 0) continue;
        ++lit;
        if (red != 64) ++twice;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(twice, 0);
    if (lit == 0) continue;
    EXPECT_EQ(x0, c.box.x);
    EXPECT_EQ(y0, c.box.y);
    EXPECT_EQ(x1 - x0 + 1, c.box.w);
    EXPECT_EQ(y1 - y0 + 1, c.box.h);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, RasterReference,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return std::string(std::get<0>(info.param) ? "Wide" : "Narrow") +
                                  (std::get<1>(info.param) ? "Filtered" : "Nearest");
                         });

}  // namespace
