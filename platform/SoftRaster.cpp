#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SdlBackend.h"

namespace plat::sdl {

namespace {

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
};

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

// A texel as it lies in the picture: R, G, B, A from the lowest byte up.
inline uint32_t Texel(const uint8_t* px, size_t index) {
  uint32_t t;
  std::memcpy(&t, px + index * 4, 4);
  return t;
}

// One colour for the whole quad.
struct Tint {
  uint32_t r, g, b, a;
  __m128i br, ga;  // (B, R) and (G, A) words of every pixel
};

// One pixel of a uniformly tinted span: the texel (alpha already forced where dropped) times
// the tint, blended into d.
template <SDL_BlendMode M, bool White>
inline void TintedPixel(uint32_t& d, uint32_t t, const Tint& c) {
  uint32_t sr = t & 0xFF, sg = (t >> 8) & 0xFF, sb = (t >> 16) & 0xFF, sa = t >> 24;
  if constexpr (!White) {
    sr = Div255(sr * c.r);
    sg = Div255(sg * c.g);
    sb = Div255(sb * c.b);
    sa = Div255(sa * c.a);
  }
  Put<M>(d, sr, sg, sb, sa);
}

inline __m128i Div255x8(__m128i v) {
  // Div255 in 16 bits: for v <= 255 * 255, (v + 1 + (v >> 8)) >> 8 == ((v + 1) * 257) >> 16.
  return _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// Integer lanes: the larger and the smaller of a and b (SSE2 has no such instruction).
inline __m128i MaxInt(__m128i a, __m128i b) {
  const __m128i more = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(more, a), _mm_andnot_si128(more, b));
}
inline __m128i MinInt(__m128i a, __m128i b) {
  const __m128i more = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(more, b), _mm_andnot_si128(more, a));
}

// Filtering: a point (u, v) in 16.16 texels takes the four texels around (u - 1/2, v - 1/2),
// each kept inside the quad's source rectangle, and the 7-bit fractions fx, fy of that point
// past the first. Each channel is blended across, then down, rounding halves up:
//   h = c0 * 128 + (c1 - c0) * fx (top and bottom row), m = h0 + round((h1 - h0) * fy / 128),
//   value = round(m / 128).
// Exact on texel centres; lerps of equal texels give that texel.
inline uint32_t FilteredTexel(const Texture& tex, int32_t u, int32_t v) {
  const int32_t su = u - 0x8000, sv = v - 0x8000;
  const int32_t fx = (su >> 9) & 0x7F, fy = (sv >> 9) & 0x7F;
  const size_t x0 = size_t(std::clamp(su >> 16, tex.lo_x, tex.hi_x));
  const size_t x1 = size_t(std::clamp((su >> 16) + 1, tex.lo_x, tex.hi_x));
  const size_t y0 = size_t(std::clamp(sv >> 16, tex.lo_y, tex.hi_y)) * size_t(tex.w);
  const size_t y1 = size_t(std::clamp((sv >> 16) + 1, tex.lo_y, tex.hi_y)) * size_t(tex.w);
  const uint32_t t00 = Texel(tex.px, y0 + x0), t10 = Texel(tex.px, y0 + x1);
  const uint32_t t01 = Texel(tex.px, y1 + x0), t11 = Texel(tex.px, y1 + x1);
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const int32_t c00 = int32_t((t00 >> s) & 0xFF), c10 = int32_t((t10 >> s) & 0xFF);
    const int32_t c01 = int32_t((t01 >> s) & 0xFF), c11 = int32_t((t11 >> s) & 0xFF);
    const int32_t h0 = c00 * 128 + (c10 - c00) * fx, h1 = c01 * 128 + (c11 - c01) * fx;
    const int32_t m = h0 + (((h1 - h0) * fy + 64) >> 7);
    out |= uint32_t((m + 64) >> 7) << s;
  }
  return out;
}

// The source rectangle and the picture's row length, for four or eight lanes.
struct Bounds4 {
  __m128i lox, hix, loy, hiy, rowStep;
  explicit Bounds4(const Texture& tex)
      : lox(_mm_set1_epi32(tex.lo_x)),
        hix(_mm_set1_epi32(tex.hi_x)),
        loy(_mm_set1_epi32(tex.lo_y)),
        hiy(_mm_set1_epi32(tex.hi_y)),
        rowStep(_mm_set1_epi32(int(uint32_t(tex.w) << 16 | 1u))) {}
};

// Four pixels of FilteredTexel at once (the picture is small: texel numbers from 16-bit
// halves). The lanes' coordinates may lie anywhere: the texels are always kept inside.
inline __m128i FilteredFour(__m128i u, __m128i v, const Texture& tex, const Bounds4& b) {
  const __m128i su = _mm_sub_epi32(u, _mm_set1_epi32(0x8000));
  const __m128i sv = _mm_sub_epi32(v, _mm_set1_epi32(0x8000));
  const __m128i one = _mm_set1_epi32(1), f7 = _mm_set1_epi32(0x7F);
  const __m128i x = _mm_srai_epi32(su, 16), y = _mm_srai_epi32(sv, 16);
  const __m128i x0 = MinInt(MaxInt(x, b.lox), b.hix);
  const __m128i x1 = MinInt(MaxInt(_mm_add_epi32(x, one), b.lox), b.hix);
  const __m128i y0 = _mm_slli_epi32(MinInt(MaxInt(y, b.loy), b.hiy), 16);
  const __m128i y1 = _mm_slli_epi32(MinInt(MaxInt(_mm_add_epi32(y, one), b.loy), b.hiy), 16);
  alignas(16) int32_t at[4][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at[0]),
                  _mm_madd_epi16(_mm_or_si128(x0, y0), b.rowStep));
  _mm_store_si128(reinterpret_cast<__m128i*>(at[1]),
                  _mm_madd_epi16(_mm_or_si128(x1, y0), b.rowStep));
  _mm_store_si128(reinterpret_cast<__m128i*>(at[2]),
                  _mm_madd_epi16(_mm_or_si128(x0, y1), b.rowStep));
  _mm_store_si128(reinterpret_cast<__m128i*>(at[3]),
                  _mm_madd_epi16(_mm_or_si128(x1, y1), b.rowStep));
  __m128i t[4];
  for (int k = 0; k < 4; ++k)
    t[k] =
        _mm_setr_epi32(int(Texel(tex.px, size_t(at[k][0]))), int(Texel(tex.px, size_t(at[k][1]))),
                       int(Texel(tex.px, size_t(at[k][2]))), int(Texel(tex.px, size_t(at[k][3]))));
  // fx in both words of each lane; (128 - fy, fy) as the word pair of each lane.
  const __m128i fx = _mm_and_si128(_mm_srli_epi32(su, 9), f7);
  const __m128i fy = _mm_and_si128(_mm_srli_epi32(sv, 9), f7);
  const __m128i fxw = _mm_or_si128(fx, _mm_slli_epi32(fx, 16));
  const __m128i wy = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), fy), _mm_slli_epi32(fy, 16));
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi32(64);
  auto across = [](__m128i c0, __m128i c1, __m128i f) {
    return _mm_add_epi16(_mm_slli_epi16(c0, 7), _mm_mullo_epi16(_mm_sub_epi16(c1, c0), f));
  };
  // Down: (h0 (128 - fy) + h1 fy) as one multiply-add of the word pairs (h0, h1).
  auto down = [&](__m128i h0, __m128i h1, __m128i w0, __m128i w1) {
    const __m128i p0 = _mm_madd_epi16(_mm_unpacklo_epi16(h0, h1), w0);
    const __m128i p1 = _mm_madd_epi16(_mm_unpackhi_epi16(h0, h1), w1);
    auto value = [&](__m128i p) {
      return _mm_srli_epi32(_mm_add_epi32(_mm_srli_epi32(_mm_add_epi32(p, round), 7), round), 7);
    };
    return _mm_packs_epi32(value(p0), value(p1));
  };
  const __m128i f01 = _mm_unpacklo_epi32(fxw, fxw), f23 = _mm_unpackhi_epi32(fxw, fxw);
  const __m128i lo = down(across(_mm_unpacklo_epi8(t[0], zero), _mm_unpacklo_epi8(t[1], zero), f01),
                          across(_mm_unpacklo_epi8(t[2], zero), _mm_unpacklo_epi8(t[3], zero), f01),
                          _mm_shuffle_epi32(wy, 0x00), _mm_shuffle_epi32(wy, 0x55));
  const __m128i hi = down(across(_mm_unpackhi_epi8(t[0], zero), _mm_unpackhi_epi8(t[1], zero), f23),
                          across(_mm_unpackhi_epi8(t[2], zero), _mm_unpackhi_epi8(t[3], zero), f23),
                          _mm_shuffle_epi32(wy, 0xAA), _mm_shuffle_epi32(wy, 0xFF));
  return _mm_packus_epi16(lo, hi);
}

// Four pixels of a uniformly tinted span at once, the same bytes as four TintedPixel calls.
// Each pixel is split into two pairs of 16-bit words in the screen's order: (B, R) and (G, A).
template <SDL_BlendMode M, bool White>
inline void TintedFour(uint32_t* d, __m128i t, const Tint& c) {
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i lowWord = _mm_set1_epi32(0xFFFF);
  // The texel's (R, B) turned round to (B, R); (G, A) as it is.
  __m128i br = _mm_and_si128(t, lowBytes);
  br = _mm_or_si128(_mm_slli_epi32(br, 16), _mm_srli_epi32(br, 16));
  __m128i ga = _mm_srli_epi16(t, 8);
  if constexpr (!White) {
    br = Div255x8(_mm_mullo_epi16(br, c.br));
    ga = Div255x8(_mm_mullo_epi16(ga, c.ga));
  }
  auto store = [d](__m128i br, __m128i ga) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(br, _mm_slli_epi16(ga, 8)));
  };
  if constexpr (M == SDL_BLENDMODE_NONE) {
    store(br, ga);
    return;
  } else {
    const __m128i a = _mm_srli_epi32(ga, 16);  // (A, 0)
    const __m128i aa = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    if constexpr (M == SDL_BLENDMODE_ADD) {
      // The destination alpha stays (its addend is 0); each colour channel saturates.
      br = Div255x8(_mm_mullo_epi16(br, aa));
      ga = Div255x8(_mm_mullo_epi16(ga, a));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                       _mm_adds_epu8(dst, _mm_or_si128(br, _mm_slli_epi16(ga, 8))));
    } else {
      const __m128i dbr = _mm_and_si128(dst, lowBytes), dga = _mm_srli_epi16(dst, 8);
      if constexpr (M == SDL_BLENDMODE_MOD) {
        // Source alpha taken as 255: the destination alpha stays.
        const __m128i g255 = _mm_or_si128(_mm_and_si128(ga, lowWord), _mm_set1_epi32(255 << 16));
        store(Div255x8(_mm_mullo_epi16(br, dbr)), Div255x8(_mm_mullo_epi16(g255, dga)));
      } else {
        // Colour: s a + d (255 - a); alpha: a + d (255 - a).
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), aa);
        const __m128i sbr = _mm_add_epi16(_mm_mullo_epi16(br, aa), _mm_mullo_epi16(dbr, ia));
        const __m128i sga = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(ga, lowWord), aa),
                                          _mm_mullo_epi16(dga, ia));
        store(Div255x8(sbr), _mm_add_epi16(Div255x8(sga), _mm_slli_epi32(a, 16)));
      }
    }
  }
}

// Eight pixels at a time, for processors with AVX2 (chosen when the program runs): these
// helpers are built for it and folded into their callers.
#define KORVATAN_AVX2 __attribute__((target("avx2"), always_inline)) inline

KORVATAN_AVX2 __m256i Div255x16(__m256i v) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}
KORVATAN_AVX2 __m256i Join8(__m256i br, __m256i ga) {
  return _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
}

// Each pixel's texel number, (u >> 16) * 1 + (v >> 16) * w, from 16-bit halves.
KORVATAN_AVX2 __m256i TexelIndex8(__m256i u, __m256i v, __m256i rowStep) {
  const __m256i highHalf = _mm256_set1_epi32(int(0xFFFF0000u));
  return _mm256_madd_epi16(_mm256_or_si256(_mm256_srli_epi32(u, 16), _mm256_and_si256(v, highHalf)),
                           rowStep);
}

// The texels at (x | y << 16) of each lane (clamped, inside the picture).
KORVATAN_AVX2 __m256i GatherAt(const int* texels, __m256i x, __m256i y16, __m256i rowStep) {
  return _mm256_i32gather_epi32(texels, _mm256_madd_epi16(_mm256_or_si256(x, y16), rowStep), 4);
}

// One byte of each 16-bit word filtered: across by fx (both words), then down by fy * 256.
KORVATAN_AVX2 __m256i FilterWords(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i fxw,
                                  __m256i fyw) {
  const __m256i h0 = _mm256_add_epi16(_mm256_slli_epi16(c00, 7),
                                      _mm256_mullo_epi16(_mm256_sub_epi16(c10, c00), fxw));
  const __m256i h1 = _mm256_add_epi16(_mm256_slli_epi16(c01, 7),
                                      _mm256_mullo_epi16(_mm256_sub_epi16(c11, c01), fxw));
  // The rounded multiply ((d fy 256 + 2^14) >> 15) is round(d fy / 128).
  const __m256i m = _mm256_add_epi16(h0, _mm256_mulhrs_epi16(_mm256_sub_epi16(h1, h0), fyw));
  return _mm256_srli_epi16(_mm256_add_epi16(m, _mm256_set1_epi16(64)), 7);
}

// Eight pixels of FilteredTexel at once: the texels gathered by clamped index (always inside
// the picture), both rows blended across by fx and then down by fy, the even bytes (R, B) and
// the odd ones (G, A) of each texel in separate 16-bit words.
KORVATAN_AVX2 __m256i FilteredEight(__m256i u, __m256i v, const int* texels, const Bounds4& b) {
  const __m256i su = _mm256_sub_epi32(u, _mm256_set1_epi32(0x8000));
  const __m256i sv = _mm256_sub_epi32(v, _mm256_set1_epi32(0x8000));
  const __m256i one = _mm256_set1_epi32(1), f7 = _mm256_set1_epi32(0x7F);
  const __m256i lox = _mm256_broadcastsi128_si256(b.lox), hix = _mm256_broadcastsi128_si256(b.hix);
  const __m256i loy = _mm256_broadcastsi128_si256(b.loy), hiy = _mm256_broadcastsi128_si256(b.hiy);
  const __m256i rowStep = _mm256_broadcastsi128_si256(b.rowStep);
  const __m256i x = _mm256_srai_epi32(su, 16), y = _mm256_srai_epi32(sv, 16);
  const __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(x, lox), hix);
  const __m256i x1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(x, one), lox), hix);
  const __m256i y0 = _mm256_slli_epi32(_mm256_min_epi32(_mm256_max_epi32(y, loy), hiy), 16);
  const __m256i y1 =
      _mm256_slli_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y, one), loy), hiy), 16);
  const __m256i t00 = GatherAt(texels, x0, y0, rowStep), t10 = GatherAt(texels, x1, y0, rowStep);
  const __m256i t01 = GatherAt(texels, x0, y1, rowStep), t11 = GatherAt(texels, x1, y1, rowStep);
  const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(su, 9), f7);
  const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(sv, 9), f7);
  const __m256i fxw = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
  // fy * 256 in both words.
  const __m256i fyw = _mm256_or_si256(_mm256_slli_epi32(fy, 8), _mm256_slli_epi32(fy, 24));
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i even =
      FilterWords(_mm256_and_si256(t00, lowBytes), _mm256_and_si256(t10, lowBytes),
                  _mm256_and_si256(t01, lowBytes), _mm256_and_si256(t11, lowBytes), fxw, fyw);
  const __m256i odd = FilterWords(_mm256_srli_epi16(t00, 8), _mm256_srli_epi16(t10, 8),
                                  _mm256_srli_epi16(t01, 8), _mm256_srli_epi16(t11, 8), fxw, fyw);
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// The eight screen pixels dst after blending the texels t (R, G, B, A from the lowest byte)
// tinted by c: the same steps as TintedFour on 256-bit lanes.
template <SDL_BlendMode M, bool White>
KORVATAN_AVX2 __m256i TintedEight(__m256i t, __m256i dst, const Tint& c) {
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i lowWord = _mm256_set1_epi32(0xFFFF);
  __m256i br = _mm256_and_si256(t, lowBytes);
  br = _mm256_or_si256(_mm256_slli_epi32(br, 16), _mm256_srli_epi32(br, 16));
  __m256i ga = _mm256_srli_epi16(t, 8);
  if constexpr (!White) {
    br = Div255x16(_mm256_mullo_epi16(br, _mm256_broadcastsi128_si256(c.br)));
    ga = Div255x16(_mm256_mullo_epi16(ga, _mm256_broadcastsi128_si256(c.ga)));
  }
  if constexpr (M == SDL_BLENDMODE_NONE) {
    return Join8(br, ga);
  } else {
    const __m256i a = _mm256_srli_epi32(ga, 16);
    const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    if constexpr (M == SDL_BLENDMODE_ADD) {
      br = Div255x16(_mm256_mullo_epi16(br, aa));
      ga = Div255x16(_mm256_mullo_epi16(ga, a));
      return _mm256_adds_epu8(dst, Join8(br, ga));
    } else {
      const __m256i dbr = _mm256_and_si256(dst, lowBytes), dga = _mm256_srli_epi16(dst, 8);
      if constexpr (M == SDL_BLENDMODE_MOD) {
        const __m256i g255 =
            _mm256_or_si256(_mm256_and_si256(ga, lowWord), _mm256_set1_epi32(255 << 16));
        return Join8(Div255x16(_mm256_mullo_epi16(br, dbr)),
                     Div255x16(_mm256_mullo_epi16(g255, dga)));
      } else {
        const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), aa);
        const __m256i sbr =
            _mm256_add_epi16(_mm256_mullo_epi16(br, aa), _mm256_mullo_epi16(dbr, ia));
        const __m256i sga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(ga, lowWord), aa),
                                             _mm256_mullo_epi16(dga, ia));
        return Join8(Div255x16(sbr), _mm256_add_epi16(Div255x16(sga), _mm256_slli_epi32(a, 16)));
      }
    }
  }
}

// Pixels x to xIn (coordinates inside the source rectangle throughout) eight at a time, the
// last few under a mask; filtered (F) or at the nearest texel.
template <SDL_BlendMode M, bool White, bool F>
KORVATAN_AVX2 void TintedEights(uint32_t* row, int x, int xIn, uint32_t u, uint32_t v, uint32_t du,
                                uint32_t dv, const Texture& tex, uint32_t alphaOr, const Tint& c) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(int(u)),
                                _mm256_mullo_epi32(_mm256_set1_epi32(int(du)), steps));
  __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(int(v)),
                                _mm256_mullo_epi32(_mm256_set1_epi32(int(dv)), steps));
  const __m256i du8 = _mm256_set1_epi32(int(8 * du)), dv8 = _mm256_set1_epi32(int(8 * dv));
  const __m256i rowStep = _mm256_set1_epi32(int(uint32_t(tex.w) << 16 | 1u));
  const __m256i alpha8 = _mm256_set1_epi32(int(alphaOr));
  const int* texels = reinterpret_cast<const int*>(tex.px);
  const Bounds4 bounds(tex);
  for (; x + 7 <= xIn; x += 8) {
    __m256i t;
    if constexpr (F) {
      t = _mm256_or_si256(FilteredEight(u8, v8, texels, bounds), alpha8);
    } else {
      const __m256i at = TexelIndex8(u8, v8, rowStep);
      t = _mm256_or_si256(_mm256_i32gather_epi32(texels, at, 4), alpha8);
    }
    u8 = _mm256_add_epi32(u8, du8);
    v8 = _mm256_add_epi32(v8, dv8);
    __m256i* d = reinterpret_cast<__m256i*>(row + x);
    if constexpr (M == SDL_BLENDMODE_ADD || M == SDL_BLENDMODE_BLEND) {
      // Clear texels leave the screen as it is.
      if (_mm256_testz_si256(t, _mm256_set1_epi32(int(0xFF000000u)))) continue;
    }
    __m256i dst = _mm256_setzero_si256();
    if constexpr (M != SDL_BLENDMODE_NONE) dst = _mm256_loadu_si256(d);
    _mm256_storeu_si256(d, TintedEight<M, White>(t, dst, c));
  }
  if (x > xIn) return;
  // Lanes past xIn do not touch the screen (nor, unfiltered, read a texel; filtered texels
  // are always inside the picture).
  const __m256i on = _mm256_cmpgt_epi32(_mm256_set1_epi32(xIn - x + 1), steps);
  __m256i t;
  if constexpr (F)
    t = FilteredEight(u8, v8, texels, bounds);
  else
    t = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), texels, TexelIndex8(u8, v8, rowStep),
                                    on, 4);
  t = _mm256_or_si256(t, alpha8);
  int* d = reinterpret_cast<int*>(row + x);
  _mm256_maskstore_epi32(d, on, TintedEight<M, White>(t, _mm256_maskload_epi32(d, on), c));
}

// Whether the eight-pixel steps are used: where the processor has them, unless a test
// turned them off.
bool& WideLanes() {
  static bool on = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return on;
}

// A run of pixels whose texel coordinates start at (u, v) in 16.16 fixed point and step by
// (du, dv), each clamped into the quad's source rectangle.
struct Run {
  uint32_t* row;
  int x0, x1;
  int32_t u, v, du, dv;
};

// How many steps from c (inside [lo, hi]) by d stay inside.
inline int64_t StepsInside(int32_t c, int32_t d, int32_t lo, int32_t hi, int64_t most) {
  if (d > 0) return std::min(most, (int64_t(hi) - c) / d);
  if (d < 0) return std::min(most, (int64_t(c) - lo) / -int64_t(d));
  return most;
}

// The last pixel of the run whose coordinates need no clamp: they move one way along the
// run, so those come first.
inline int InsideEnd(const Run& r, const Texture& tex) {
  const int32_t ulo = tex.lo_x << 16, uhi = (tex.hi_x << 16) | 0xFFFF;
  const int32_t vlo = tex.lo_y << 16, vhi = (tex.hi_y << 16) | 0xFFFF;
  const int64_t last = r.x1 - r.x0;
  int64_t inside = last;
  const int64_t uEnd = r.u + last * r.du, vEnd = r.v + last * r.dv;
  if (uEnd < ulo || uEnd > uhi) inside = StepsInside(r.u, r.du, ulo, uhi, inside);
  if (vEnd < vlo || vEnd > vhi) inside = StepsInside(r.v, r.dv, vlo, vhi, inside);
  return r.x0 + int(inside);
}

// Pixels x to the run's end, past the clamp: the exact coordinate of each step, kept inside
// the source rectangle.
template <SDL_BlendMode M, bool White, bool F>
__attribute__((always_inline)) inline void ClampedPixels(const Run& r, int x, const Texture& tex,
                                                         const Tint& c) {
  const int32_t ulo = tex.lo_x << 16, uhi = (tex.hi_x << 16) | 0xFFFF;
  const int32_t vlo = tex.lo_y << 16, vhi = (tex.hi_y << 16) | 0xFFFF;
  const uint32_t alphaOr = tex.dropAlpha ? 0xFF000000u : 0;
  for (int64_t k = x - r.x0; x <= r.x1; ++x, ++k) {
    const int64_t uk = std::clamp(r.u + k * r.du, int64_t(ulo), int64_t(uhi));
    const int64_t vk = std::clamp(r.v + k * r.dv, int64_t(vlo), int64_t(vhi));
    const uint32_t t = (F ? FilteredTexel(tex, int32_t(uk), int32_t(vk))
                          : Texel(tex.px, size_t(vk >> 16) * size_t(tex.w) + size_t(uk >> 16))) |
                       alphaOr;
    TintedPixel<M, White>(r.row[x], t, c);
  }
}

// Texel numbers fit 16-bit halves (the eight- and four-pixel steps need that).
inline bool SmallPicture(const Texture& tex) {
  return tex.w < 32768 && tex.h < 32768;
}

// Small quads touch a new cache line on every row: fetch the rows ahead early.
inline void FetchAhead(const Run* runs, int i, int n) {
  if (i + 2 >= n) return;
  const Run& r = runs[i + 2];
  __builtin_prefetch(r.row + r.x0, 1);
  __builtin_prefetch(r.row + r.x1, 1);
}

// One run four pixels at a time.
template <SDL_BlendMode M, bool White, bool F>
void TintedRun(const Run& r, const Texture& tex, const Tint& c) {
  const uint32_t alphaOr = tex.dropAlpha ? 0xFF000000u : 0;
  const size_t w = size_t(tex.w);
  const int xIn = InsideEnd(r, tex);
  // Inside the rectangle the coordinates are not negative; the step after the last one may
  // wrap, unused.
  uint32_t u = uint32_t(r.u), v = uint32_t(r.v);
  const uint32_t du = uint32_t(r.du), dv = uint32_t(r.dv);
  int x = r.x0;
  // Their coordinates side by side, each texel's index taken as (u >> 16) * 1 + (v >> 16) * w
  // from 16-bit halves.
  if (SmallPicture(tex) && xIn - x >= 3) {
    __m128i u4 = _mm_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du));
    __m128i v4 = _mm_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv));
    const __m128i du4 = _mm_set1_epi32(int(4 * du)), dv4 = _mm_set1_epi32(int(4 * dv));
    const __m128i rowStep = _mm_set1_epi32(int(uint32_t(w) << 16 | 1u));
    const __m128i highHalf = _mm_set1_epi32(int(0xFFFF0000u));
    const __m128i alpha4 = _mm_set1_epi32(int(alphaOr));
    const Bounds4 bounds(tex);
    for (; x + 3 <= xIn; x += 4) {
      if constexpr (F) {
        const __m128i t = FilteredFour(u4, v4, tex, bounds);
        u4 = _mm_add_epi32(u4, du4);
        v4 = _mm_add_epi32(v4, dv4);
        TintedFour<M, White>(r.row + x, _mm_or_si128(t, alpha4), c);
        continue;
      }
      const __m128i at = _mm_madd_epi16(
          _mm_or_si128(_mm_srli_epi32(u4, 16), _mm_and_si128(v4, highHalf)), rowStep);
      u4 = _mm_add_epi32(u4, du4);
      v4 = _mm_add_epi32(v4, dv4);
      alignas(16) int32_t idx[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(idx), at);
      const __m128i t0 = _mm_cvtsi32_si128(int(Texel(tex.px, size_t(idx[0]))));
      const __m128i t1 = _mm_cvtsi32_si128(int(Texel(tex.px, size_t(idx[1]))));
      const __m128i t2 = _mm_cvtsi32_si128(int(Texel(tex.px, size_t(idx[2]))));
      const __m128i t3 = _mm_cvtsi32_si128(int(Texel(tex.px, size_t(idx[3]))));
      const __m128i t = _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
      TintedFour<M, White>(r.row + x, _mm_or_si128(t, alpha4), c);
    }
    u = uint32_t(_mm_cvtsi128_si32(u4));
    v = uint32_t(_mm_cvtsi128_si32(v4));
  }
  for (; x <= xIn; ++x) {
    const uint32_t t = F ? FilteredTexel(tex, int32_t(u), int32_t(v))
                         : Texel(tex.px, size_t(v >> 16) * w + size_t(u >> 16));
    TintedPixel<M, White>(r.row[x], t | alphaOr, c);
    u += du;
    v += dv;
  }
  ClampedPixels<M, White, F>(r, x, tex, c);
}

// Runs eight pixels at a time (the processor has AVX2, the picture is small).
template <SDL_BlendMode M, bool White, bool F>
__attribute__((target("avx2"))) void TintedRunsWide(const Run* runs, int n, const Texture& tex,
                                                    const Tint& c) {
  const uint32_t alphaOr = tex.dropAlpha ? 0xFF000000u : 0;
  for (int i = 0; i < n; ++i) {
    FetchAhead(runs, i, n);
    const Run& r = runs[i];
    const int xIn = InsideEnd(r, tex);
    TintedEights<M, White, F>(r.row, r.x0, xIn, uint32_t(r.u), uint32_t(r.v), uint32_t(r.du),
                              uint32_t(r.dv), tex, alphaOr, c);
    if (xIn < r.x1) ClampedPixels<M, White, F>(r, xIn + 1, tex, c);
  }
}

template <SDL_BlendMode M, bool White, bool F>
void TintedRuns(const Run* runs, int n, const Texture& tex, const Tint& c) {
  if (SmallPicture(tex) && WideLanes()) return TintedRunsWide<M, White, F>(runs, n, tex, c);
  for (int i = 0; i < n; ++i) {
    FetchAhead(runs, i, n);
    TintedRun<M, White, F>(runs[i], tex, c);
  }
}

// The filtered texels of the run's first n pixels (coordinates inside the source rectangle)
// into out, which has room for n rounded up to eight.
__attribute__((target("avx2"))) void FilteredSpanWide(uint32_t* out, const Run& r, int n,
                                                      const Texture& tex) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u8 =
      _mm256_add_epi32(_mm256_set1_epi32(r.u), _mm256_mullo_epi32(_mm256_set1_epi32(r.du), steps));
  __m256i v8 =
      _mm256_add_epi32(_mm256_set1_epi32(r.v), _mm256_mullo_epi32(_mm256_set1_epi32(r.dv), steps));
  const __m256i du8 = _mm256_set1_epi32(int(8 * uint32_t(r.du))),
                dv8 = _mm256_set1_epi32(int(8 * uint32_t(r.dv)));
  const int* texels = reinterpret_cast<const int*>(tex.px);
  const Bounds4 bounds(tex);
  for (int k = 0; k < n; k += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), FilteredEight(u8, v8, texels, bounds));
    u8 = _mm256_add_epi32(u8, du8);
    v8 = _mm256_add_epi32(v8, dv8);
  }
}

void FilteredSpan(uint32_t* out, const Run& r, int n, const Texture& tex) {
  if (!SmallPicture(tex)) {
    for (int k = 0; k < n; ++k)
      out[k] = FilteredTexel(tex, int32_t(uint32_t(r.u) + uint32_t(k) * uint32_t(r.du)),
                             int32_t(uint32_t(r.v) + uint32_t(k) * uint32_t(r.dv)));
    return;
  }
  if (WideLanes()) return FilteredSpanWide(out, r, n, tex);
  const uint32_t du = uint32_t(r.du), dv = uint32_t(r.dv);
  __m128i u4 = _mm_setr_epi32(r.u, int(uint32_t(r.u) + du), int(uint32_t(r.u) + 2 * du),
                              int(uint32_t(r.u) + 3 * du));
  __m128i v4 = _mm_setr_epi32(r.v, int(uint32_t(r.v) + dv), int(uint32_t(r.v) + 2 * dv),
                              int(uint32_t(r.v) + 3 * dv));
  const __m128i du4 = _mm_set1_epi32(int(4 * du)), dv4 = _mm_set1_epi32(int(4 * dv));
  const Bounds4 bounds(tex);
  for (int k = 0; k < n; k += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), FilteredFour(u4, v4, tex, bounds));
    u4 = _mm_add_epi32(u4, du4);
    v4 = _mm_add_epi32(v4, dv4);
  }
}

// The same with a colour that changes over the quad (planes r, g, b, a at the run's first
// pixel, stepping by their dx), filtered (F) or at the nearest texel.
template <SDL_BlendMode M, bool F>
void ShadedRun(const Run& run, const Texture& tex, float r, float g, float b, float a, float dr,
               float dg, float db, float da) {
  const int32_t ulo = tex.lo_x << 16, uhi = (tex.hi_x << 16) | 0xFFFF;
  const int32_t vlo = tex.lo_y << 16, vhi = (tex.hi_y << 16) | 0xFFFF;
  const uint32_t alphaOr = tex.dropAlpha ? 0xFF000000u : 0;
  const size_t w = size_t(tex.w);
  int x = run.x0;
  const int xIn = InsideEnd(run, tex);
  // Filtered: the texels of the pixels up to xIn worked out first, eight or four at a time.
  const uint32_t* span = nullptr;
  if constexpr (F) {
    if (xIn >= x) {
      thread_local std::vector<uint32_t> texels;
      const size_t need = size_t(xIn - x) + 9;
      if (texels.size() < need) texels.resize(need);
      FilteredSpan(texels.data(), run, xIn - x + 1, tex);
      span = texels.data();
    }
  }
  if (xIn - x >= 3) {
    // Four pixels at a time. The colour steps along the run one pixel after another, its four
    // channels side by side (the same sums as one channel at a time); each pixel's channels
    // are clamped, rounded and multiplied into its texel, and the four results blended as
    // white-tinted texels.
    __m128 colour = _mm_setr_ps(r, g, b, a);
    const __m128 step = _mm_setr_ps(dr, dg, db, da);
    const __m128 top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128();
    auto channels = [&] {
      const __m128i c =
          _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(colour, _mm_setzero_ps()), top), half));
      colour = _mm_add_ps(colour, step);
      return c;
    };
    uint32_t u = uint32_t(run.u), v = uint32_t(run.v);
    const uint32_t du = uint32_t(run.du), dv = uint32_t(run.dv);
    auto texel = [&] {
      const __m128i t =
          _mm_cvtsi32_si128(int(Texel(tex.px, size_t(v >> 16) * w + size_t(u >> 16)) | alphaOr));
      u += du;
      v += dv;
      return t;
    };
    const Tint white{255, 255, 255, 255, _mm_setzero_si128(), _mm_setzero_si128()};
    for (; x + 3 <= xIn; x += 4) {
      __m128i t01, t23;
      bool clear;
      if constexpr (F) {
        const __m128i t =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(span + (x - run.x0))),
                         _mm_set1_epi32(int(alphaOr)));
        clear = _mm_movemask_epi8(_mm_cmpeq_epi32(
                    _mm_and_si128(t, _mm_set1_epi32(int(0xFF000000u))), zero)) == 0xFFFF;
        t01 = _mm_unpacklo_epi64(t, zero);
        t23 = _mm_unpackhi_epi64(t, zero);
      } else {
        const __m128i t0 = texel(), t1 = texel(), t2 = texel(), t3 = texel();
        clear = (_mm_cvtsi128_si32(_mm_or_si128(_mm_or_si128(t0, t1), _mm_or_si128(t2, t3))) >>
                 24) == 0;
        t01 = _mm_unpacklo_epi32(t0, t1);
        t23 = _mm_unpacklo_epi32(t2, t3);
      }
      const __m128i c0 = channels(), c1 = channels(), c2 = channels(), c3 = channels();
      if constexpr (M == SDL_BLENDMODE_ADD || M == SDL_BLENDMODE_BLEND) {
        // Clear texels leave the screen as it is.
        if (clear) continue;
      }
      const __m128i s01 =
          Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t01, zero), _mm_packs_epi32(c0, c1)));
      const __m128i s23 =
          Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t23, zero), _mm_packs_epi32(c2, c3)));
      TintedFour<M, true>(run.row + x, _mm_packus_epi16(s01, s23), white);
    }
    alignas(16) float left[4];
    _mm_store_ps(left, colour);
    r = left[0];
    g = left[1];
    b = left[2];
    a = left[3];
  }
  for (int64_t k = x - run.x0; x <= run.x1; ++x, ++k) {
    const int64_t uk = std::clamp(run.u + k * run.du, int64_t(ulo), int64_t(uhi));
    const int64_t vk = std::clamp(run.v + k * run.dv, int64_t(vlo), int64_t(vhi));
    uint32_t t;
    if constexpr (F)
      t = x <= xIn ? span[x - run.x0] : FilteredTexel(tex, int32_t(uk), int32_t(vk));
    else
      t = Texel(tex.px, size_t(vk >> 16) * w + size_t(uk >> 16));
    t |= alphaOr;
    const uint32_t sr = Div255((t & 0xFF) * Channel(r));
    const uint32_t sg = Div255(((t >> 8) & 0xFF) * Channel(g));
    const uint32_t sb = Div255(((t >> 16) & 0xFF) * Channel(b));
    const uint32_t sa = Div255((t >> 24) * Channel(a));
    r += dr;
    g += dg;
    b += db;
    a += da;
    Put<M>(run.row[x], sr, sg, sb, sa);
  }
}

// How a quad's colour meets its texels.
enum class Tinting { White, Uniform, Shaded };

// The 16.16 texel coordinate of a plane value: saturated to +-1e9, truncated, kept inside
// [lo, hi] (a NaN lands on lo).
inline __m128i FixedLanes(__m128 f, __m128i lo, __m128i hi) {
  const __m128 s = _mm_min_ps(
      _mm_max_ps(_mm_mul_ps(f, _mm_set1_ps(65536.0f)), _mm_set1_ps(-1.0e9f)), _mm_set1_ps(1.0e9f));
  return MinInt(MaxInt(_mm_cvttps_epi32(s), lo), hi);
}

// Which pixels a polygon covers is worked out in exact integers on its corners snapped to the
// nearest 1/256 pixel. Edge i runs from corner A = i to B = i + 1; with s the sign of the
// polygon's area (either winding will do), e(P) = a (P.x - A.x) + b (P.y - A.y), a = -(B.y -
// A.y) s, b = (B.x - A.x) s, is positive inside. A pixel belongs to the polygon when e at its
// centre is positive for every edge, or zero on a left edge (a > 0: the inside to its right) or
// a top edge (a == 0 and b > 0: along the rows, the inside below), as if the centre lay a hair
// to the right and a far smaller hair down. Polygons sharing an edge so share out its pixels.
// Edges of no length play no part.
constexpr int64_t kSub = 256, kSubHalf = kSub / 2;  // FloorSub and CeilSub shift by 8

// Rounded to the nearest, ties to even (the processor's rounding).
inline int64_t Snap(float f) {
  return _mm_cvtss_si64(_mm_set_ss(f * float(kSub)));
}

// floor(n / d) for d > 0. Below 2^53 both are exact in doubles, and the quotient, rounded,
// stays on the same side of every whole number as the exact one (which is 1/d or more from
// any it is not): its truncation is the floor, or one past it below 0.
inline int64_t FloorDiv(__int128 n, int64_t d) {
  constexpr int64_t kExact = int64_t(1) << 53;
  if (n > -kExact && n < kExact && d < kExact) {
    const int64_t n64 = int64_t(n), q = int64_t(double(n64) / double(d));
    return q - (n64 - q * d < 0 ? 1 : 0);
  }
  const __int128 q = n / d;
  return int64_t(q - (q * d > n ? 1 : 0));
}
// floor(n / kSub) and ceil(n / kSub).
inline int64_t FloorSub(int64_t n) {
  return n >> 8;
}
inline int64_t CeilSub(int64_t n) {
  return -(-n >> 8);
}

// floor(N / k) of a row, the first (left edge) or last (right edge) column inside the edge, and
// the same of the next rows as N steps by a fixed amount: quotient q, remainder 0 <= r < k.
struct EdgeStep {
  int64_t q, r, dq, dr, k;
  void Start(__int128 n, int64_t step, int64_t divisor) {
    k = divisor;
    q = FloorDiv(n, k);
    r = int64_t(n - __int128(q) * k);
    // Most edges move less than a pixel a row.
    dq = step >= -k && step < k ? -int64_t(step < 0) : FloorDiv(step, k);
    dr = step - dq * k;
  }
  void Next() {
    r += dr;
    const int64_t over = r >= k ? 1 : 0;  // no jump: which way it goes is anybody's guess
    q += dq + over;
    r -= k & -over;
  }
};

// Four rows' span bounds narrowed by each edge of a side (left edges raise the starts, right
// edges lower the ends: Pick is max or min), the edges stepped past the four rows.
template <class Pick>
inline void NarrowFourRows(EdgeStep* edges, int count, int64_t (&bound)[4], Pick pick) {
  for (int i = 0; i < count; ++i) {
    EdgeStep e = edges[i];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      bound[k] = pick(bound[k], e.q);
      e.Next();
    }
    edges[i] = e;
  }
}

// A convex polygon of n (3 or 4) vertices whose attributes are affine over it (planes taken
// from its first three vertices), covering the pixels above. F: the texels are filtered.
template <SDL_BlendMode M, Tinting K, bool F>
void Polygon(const Target& t, const Texture& tex, const V* p, int n) {
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (!(std::fabs(area) > 1e-6f)) return;
  int64_t X[4], Y[4];
  for (int i = 0; i < n; ++i) {
    X[i] = Snap(p[i].x);
    Y[i] = Snap(p[i].y);
  }
  const __int128 area2 =
      __int128(X[1] - X[0]) * (Y[2] - Y[0]) - __int128(Y[1] - Y[0]) * (X[2] - X[0]);
  if (area2 == 0) return;
  const int64_t sign = area2 > 0 ? 1 : -1;
  // The rows whose centres lie between the corners; an edge along the rows cuts them on its
  // outer side.
  int64_t minY = Y[0], maxY = Y[0];
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, Y[i]);
    maxY = std::max(maxY, Y[i]);
  }
  int64_t rowLo = CeilSub(minY - kSubHalf), rowHi = FloorSub(maxY - kSubHalf);
  int64_t ea[4], eb[4];
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    ea[i] = -(Y[j] - Y[i]) * sign;
    eb[i] = (X[j] - X[i]) * sign;
    if (ea[i] != 0) continue;
    if (eb[i] > 0)
      rowLo = std::max(rowLo, CeilSub(Y[i] - kSubHalf));  // a top edge: centre y >= A.y
    else if (eb[i] < 0)
      rowHi = std::min(rowHi, FloorSub(Y[i] - 1 - kSubHalf));  // bottom: centre y < A.y
  }
  const int y0 = int(std::max<int64_t>(rowLo, 0));
  const int y1 = int(std::min<int64_t>(rowHi, t.h - 1));
  if (y0 > y1) return;
  // An upright edge cuts the columns on its outer side; a sloping one bounds every row, a left
  // edge from the first column whose centre is inside, (a (x kSub + kSubHalf - A.x) + b (y kSub
  // + kSubHalf - A.y) >= 0), a right edge to the last (the same >= 1: a tie is outside), both
  // stepping by b kSub a row.
  int64_t colLo = 0, colHi = t.w - 1;
  EdgeStep left[4], right[4];
  int lefts = 0, rights = 0;
  for (int i = 0; i < n; ++i) {
    const int64_t a = ea[i], b = eb[i];
    if (a == 0) continue;
    if (b == 0) {
      if (a > 0)
        colLo = std::max(colLo, CeilSub(X[i] - kSubHalf));  // centre x >= A.x
      else
        colHi = std::min(colHi, FloorSub(X[i] - 1 - kSubHalf));  // centre x < A.x
      continue;
    }
    const int64_t dy = int64_t(y0) * kSub + kSubHalf - Y[i], dx = kSubHalf - X[i];
    const __int128 e = __int128(a) * dx + __int128(b) * dy;  // at the centre of (0, y0)
    if (a > 0)
      left[lefts++].Start(a * kSub - 1 - e, -b * kSub, a * kSub);
    else
      right[rights++].Start(e - 1, b * kSub, -a * kSub);
  }
  const Plane pu = MakePlane(p[0], p[1], p[2], p[0].u, p[1].u, p[2].u, area);
  const Plane pv = MakePlane(p[0], p[1], p[2], p[0].v, p[1].v, p[2].v, area);
  Plane pr, pg, pb, pa;
  if constexpr (K == Tinting::Shaded) {
    pr = MakePlane(p[0], p[1], p[2], p[0].r, p[1].r, p[2].r, area);
    pg = MakePlane(p[0], p[1], p[2], p[0].g, p[1].g, p[2].g, area);
    pb = MakePlane(p[0], p[1], p[2], p[0].b, p[1].b, p[2].b, area);
    pa = MakePlane(p[0], p[1], p[2], p[0].a, p[1].a, p[2].a, area);
  }
  Tint tint;
  tint.r = uint32_t(p[0].r);
  tint.g = uint32_t(p[0].g);
  tint.b = uint32_t(p[0].b);
  tint.a = uint32_t(p[0].a);
  tint.br = _mm_set1_epi32(int(tint.b | tint.r << 16));
  tint.ga = _mm_set1_epi32(int(tint.g | tint.a << 16));
  // Texel coordinates in 16.16 fixed point, kept inside the quad's own source rectangle.
  const int32_t ulo = tex.lo_x << 16, uhi = (tex.hi_x << 16) | 0xFFFF;
  const int32_t vlo = tex.lo_y << 16, vhi = (tex.hi_y << 16) | 0xFFFF;
  const int32_t du = int32_t(std::clamp(pu.dx * 65536.0f, -1.0e9f, 1.0e9f));
  const int32_t dv = int32_t(std::clamp(pv.dx * 65536.0f, -1.0e9f, 1.0e9f));
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128i ulo4 = _mm_set1_epi32(ulo), uhi4 = _mm_set1_epi32(uhi);
  const __m128i vlo4 = _mm_set1_epi32(vlo), vhi4 = _mm_set1_epi32(vhi);
  // Runs of uniformly tinted rows go on in batches.
  constexpr int kRuns = 64;
  Run runs[kRuns];
  int count = 0;
  // Four rows at a time (past the last, unused): their spans, edge by edge (an empty row ends
  // before it starts), then their first texel coordinates side by side.
  for (int yb = y0; yb <= y1; yb += 4) {
    const int rows = std::min(4, y1 - yb + 1);
    int64_t lo[4] = {colLo, colLo, colLo, colLo}, hi[4] = {colHi, colHi, colHi, colHi};
    NarrowFourRows(left, lefts, lo, [](int64_t a, int64_t b) { return std::max(a, b); });
    NarrowFourRows(right, rights, hi, [](int64_t a, int64_t b) { return std::min(a, b); });
    auto first = [&](int k) { return int(std::min<int64_t>(lo[k], t.w)); };
    auto last = [&](int k) { return int(std::max<int64_t>(hi[k], -1)); };
    // Built from the values, not loaded from where they were just written one by one (the
    // processor would wait for those stores).
    const __m128i x0 = _mm_setr_epi32(first(0), first(1), first(2), first(3));
    alignas(16) int32_t sx0[4], sx1[4], su[4], sv[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sx0), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(sx1),
                    _mm_setr_epi32(last(0), last(1), last(2), last(3)));
    const __m128 fy = _mm_add_ps(
        _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(yb), _mm_setr_epi32(0, 1, 2, 3))), half);
    const __m128 fx = _mm_add_ps(_mm_cvtepi32_ps(x0), half);
    const __m128 uf = _mm_add_ps(_mm_add_ps(_mm_set1_ps(pu.c), _mm_mul_ps(_mm_set1_ps(pu.dx), fx)),
                                 _mm_mul_ps(_mm_set1_ps(pu.dy), fy));
    const __m128 vf = _mm_add_ps(_mm_add_ps(_mm_set1_ps(pv.c), _mm_mul_ps(_mm_set1_ps(pv.dx), fx)),
                                 _mm_mul_ps(_mm_set1_ps(pv.dy), fy));
    _mm_store_si128(reinterpret_cast<__m128i*>(su), FixedLanes(uf, ulo4, uhi4));
    _mm_store_si128(reinterpret_cast<__m128i*>(sv), FixedLanes(vf, vlo4, vhi4));
    if constexpr (K == Tinting::Shaded) {
      // Fetch the screen lines of these rows while the first is drawn, and of the next four
      // (about as wide) while these are.
      for (int k = 0; k < rows; ++k) {
        if (sx0[k] > sx1[k]) continue;
        const uint8_t* row =
            reinterpret_cast<const uint8_t*>(t.pixels) + size_t(yb + k) * size_t(t.pitch);
        __builtin_prefetch(row + size_t(sx0[k]) * 4, 1);
        __builtin_prefetch(row + size_t(sx1[k]) * 4, 1);
        if (yb + k + 4 <= y1) {
          __builtin_prefetch(row + 4 * size_t(t.pitch) + size_t(sx0[k]) * 4, 1);
          __builtin_prefetch(row + 4 * size_t(t.pitch) + size_t(sx1[k]) * 4, 1);
        }
      }
    }
    for (int k = 0; k < rows; ++k) {
      if (sx0[k] > sx1[k]) continue;
      const int y = yb + k;
      uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(t.pixels) +
                                                  size_t(y) * size_t(t.pitch));
      const Run run{row, sx0[k], sx1[k], su[k], sv[k], du, dv};
      if constexpr (K == Tinting::Shaded) {
        const float fxs = float(sx0[k]) + 0.5f, fys = float(y) + 0.5f;
        ShadedRun<M, F>(run, tex, pr.At(fxs, fys), pg.At(fxs, fys), pb.At(fxs, fys),
                        pa.At(fxs, fys), pr.dx, pg.dx, pb.dx, pa.dx);
      } else {
        runs[count++] = run;
      }
    }
    if constexpr (K != Tinting::Shaded) {
      if (count + 4 > kRuns || yb + 4 > y1) {
        TintedRuns<M, K == Tinting::White, F>(runs, count, tex, tint);
        count = 0;
      }
    }
  }
}

template <SDL_BlendMode M, bool F>
void PolygonOf(const Target& t, const Texture& tex, const V* p, int n, bool uniform) {
  if (!uniform)
    Polygon<M, Tinting::Shaded, F>(t, tex, p, n);
  else if ((uint32_t(p[0].r) & uint32_t(p[0].g) & uint32_t(p[0].b) & uint32_t(p[0].a)) == 255)
    Polygon<M, Tinting::White, F>(t, tex, p, n);
  else
    Polygon<M, Tinting::Uniform, F>(t, tex, p, n);
}

template <bool F>
void DrawAs(const Target& t, const Texture& tex, SDL_BlendMode mode, const V* p, int n,
            bool uniform) {
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      return PolygonOf<SDL_BLENDMODE_NONE, F>(t, tex, p, n, uniform);
    case SDL_BLENDMODE_ADD:
      return PolygonOf<SDL_BLENDMODE_ADD, F>(t, tex, p, n, uniform);
    case SDL_BLENDMODE_MOD:
      return PolygonOf<SDL_BLENDMODE_MOD, F>(t, tex, p, n, uniform);
    default:
      return PolygonOf<SDL_BLENDMODE_BLEND, F>(t, tex, p, n, uniform);
  }
}

void Draw(const Target& t, const Texture& tex, SDL_BlendMode mode, const V* p, int n, bool uniform,
          bool filtered) {
  if (filtered)
    DrawAs<true>(t, tex, mode, p, n, uniform);
  else
    DrawAs<false>(t, tex, mode, p, n, uniform);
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

}  // namespace

bool SetWideRaster(bool on) {
  static const bool available = WideLanes();
  const bool was = WideLanes();
  WideLanes() = on && available;
  return was;
}

void RasterQuads(SDL_Surface* dst, const Picture& tex, bool dropAlpha, SDL_BlendMode mode,
                 bool filtered, const SDL_Vertex* verts, size_t count) {
  if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 || tex.width <= 0 || tex.height <= 0)
    return;
  if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_ADD && mode != SDL_BLENDMODE_MOD)
    mode = SDL_BLENDMODE_BLEND;  // what the software renderer does with other modes
  Target t{static_cast<uint32_t*>(dst->pixels), dst->pitch, dst->w, dst->h};
  const SDL_Rect& clip = dst->clip_rect;
  t.w = std::min(t.w, clip.x + clip.w);
  t.h = std::min(t.h, clip.y + clip.h);
  Texture tx{tex.pixels.data(), tex.width, tex.height, dropAlpha, 0, 0, 0, 0};
  if (mode == SDL_BLENDMODE_ADD && count >= 64) {
    // Saturating sums do not depend on their order: draw near quads one after another, so the
    // screen rows they share are still in the cache.
    constexpr int kBandH = 32, kBandW = 128;
    const int bandsY = (t.h + kBandH - 1) / kBandH + 1, bandsX = (t.w + kBandW - 1) / kBandW + 1;
    auto cell = [&](const SDL_FPoint& at) {
      auto band = [](float f, int size, int n) {
        if (!(f >= 0)) return 0;
        return f >= float(size) * float(n - 1) ? n - 1 : int(f) / size;
      };
      return band(at.y, kBandH, bandsY) * bandsX + band(at.x, kBandW, bandsX);
    };
    // Kept between calls: a frame's batches come back at much the same sizes.
    thread_local std::vector<SDL_Vertex> sorted;
    thread_local std::vector<uint32_t> start;
    start.assign(size_t(bandsX * bandsY) + 1, 0);
    const size_t quads = count / 4;
    for (size_t q = 0; q < quads; ++q) ++start[size_t(cell(verts[q * 4].position)) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    sorted.resize(quads * 4);
    for (size_t q = 0; q < quads; ++q) {
      const size_t at = start[size_t(cell(verts[q * 4].position))]++;
      std::copy_n(verts + q * 4, 4, sorted.begin() + ptrdiff_t(at * 4));
    }
    verts = sorted.data();
    count = sorted.size();
  }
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
      Draw(t, tx, mode, p, 4, uniform, filtered);
    } else {
      const V second[3] = {p[0], p[2], p[3]};
      Draw(t, tx, mode, p, 3, uniform, filtered);
      Draw(t, tx, mode, second, 3, uniform, filtered);
    }
  }
}

}  // namespace plat::sdl
