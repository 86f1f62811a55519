// Rounding, random numbers and text/number conversion with the decimal comma.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// Float-to-integer conversions. Ties go to even for Round. NaN, infinities and values outside
// the 32-bit range give INT32_MIN (what the x86 conversion gives), never undefined behaviour.
int32_t Round(double v);
int32_t Trunc(double v);
int32_t Floor(double v);
int32_t Ceil(double v);

// 32-bit sums and differences that wrap instead of overflowing.
constexpr int32_t Add32(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t Sub32(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}

// Sums of amounts (money, progress, scores) stop at the 32-bit limits instead of wrapping: an
// exact 64-bit value fitted into the range, and the sum and difference of two amounts.
constexpr int32_t Sat32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v);
}
constexpr int32_t SatAdd32(int32_t a, int32_t b) {
  return Sat32(int64_t(a) + b);
}
constexpr int32_t SatSub32(int32_t a, int32_t b) {
  return Sat32(int64_t(a) - b);
}

// The one shared random generator of the program.
void SeedRandom(uint32_t seed);
void RandomizeFromClock();
int32_t Random(int32_t n);  // uniform 0..n-1; 0 when n <= 0
double RandomFloat();       // uniform [0, 1)

// Integer text: signed 32-bit decimal, or hexadecimal after "$", "x" or "0x" (the 32-bit
// pattern, so "$FFFFFFFF" is -1). Blanks around the number are allowed.
std::optional<int32_t> ParseInt(const std::string& text);
// Floating-point text with the decimal comma; a decimal point does not convert.
std::optional<double> ParseFloat(const std::string& text);

// Like the original's StrToInt: throws ConvertError (naming file and key when given).
int32_t StrToInt(const std::string& text, const std::string& file = {},
                 const std::string& key = {});
double StrToFloat(const std::string& text, const std::string& file = {},
                  const std::string& key = {});

// Number to text with the decimal comma: general format, 15 significant digits.
std::string FloatToStr(double v);

}  // namespace plat
