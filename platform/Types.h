// Small value types shared by the platform layer and the game.
#pragma once
#include <cstdint>

namespace plat {

// Colour as $AABBGGRR: red in the lowest byte, alpha in the top byte.
using Color = uint32_t;

inline constexpr uint8_t ColorR(Color c) { return uint8_t(c & 0xFF); }
inline constexpr uint8_t ColorG(Color c) { return uint8_t((c >> 8) & 0xFF); }
inline constexpr uint8_t ColorB(Color c) { return uint8_t((c >> 16) & 0xFF); }
inline constexpr uint8_t ColorA(Color c) { return uint8_t((c >> 24) & 0xFF); }
inline constexpr Color MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return Color(r) | (Color(g) << 8) | (Color(b) << 16) | (Color(a) << 24);
}

// Draw effects used by the game (hex digits: bits 0-3 colour op, 4-7 source, 8-11 destination).
inline constexpr int fxBlend = 0x210;     // alpha blend, picture alone
inline constexpr int fxBlendMul = 0x211;  // alpha blend, picture x colour
inline constexpr int fxAdd = 0x511;       // additive, picture x colour

struct Point2 {
  float x = 0, y = 0;
};

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace plat
