/*
 * Converts between floating-point numbers, 32-bit integers and text, and supplies random numbers
 * from one shared generator. The Parse functions report bad text as an empty optional; the StrTo
 * functions wrap them and throw instead. Float text uses a comma as decimal mark in both
 * directions.
 */
#include "Numbers.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

#include "Errors.h"
#include "Strings.h"

namespace plat {

namespace {
// Also the proper result for -2147483648.0, so a caller cannot tell the two cases apart.
constexpr int32_t kInvalid = INT32_MIN;

// Tested on the already rounded value, because casting a double outside the range is undefined.
// For 2147483647.9 Trunc gives 2147483647, while Round reaches 2147483648 and gives kInvalid.
bool InRange(double v) {
  return std::isfinite(v) && v >= -2147483648.0 && v < 2147483648.0;
}

std::mt19937& Generator() {
  // The fixed seed gives the same sequence on each run until SeedRandom or RandomizeFromClock is
  // called.
  static std::mt19937 gen(12345u);
  return gen;
}

}  // namespace

int32_t Round(double v) {
  double r = std::nearbyint(v);  // default rounding mode: ties to even
  return InRange(r) ? int32_t(r) : kInvalid;
}
int32_t Trunc(double v) {
  double r = std::trunc(v);
  return InRange(r) ? int32_t(r) : kInvalid;
}
int32_t Floor(double v) {
  double r = std::floor(v);
  return InRange(r) ? int32_t(r) : kInvalid;
}
int32_t Ceil(double v) {
  double r = std::ceil(v);
  return InRange(r) ? int32_t(r) : kInvalid;
}

void SeedRandom(uint32_t seed) {
  Generator().seed(seed);
}
void RandomizeFromClock() {
  auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Folds the high half of the clock count into the low half, so both affect the 32-bit seed.
  SeedRandom(uint32_t(t) ^ uint32_t(uint64_t(t) >> 32));
}
int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  // Multiply-shift maps 32 random bits onto 0..n-1.
  uint64_t r = Generator()();
  // For n = 6 and r = 0x80000000 the product shifted by 32 is 3. The largest r still gives n - 1.
  // A call with n <= 0 returns earlier and draws nothing from the generator.
  return int32_t((r * uint64_t(n)) >> 32);
}
double RandomFloat() {
  return double(Generator()()) / 4294967296.0;
}

std::optional<int32_t> ParseInt(const std::string& text) {
  std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or a hex prefix with no digits after it is not a number.
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * (hex ? 16 : 10) + uint64_t(d);
    // Checking after each digit keeps v far from 64-bit overflow however long the text is. Decimal
    // allows 2147483648 here because "-2147483648" is valid; the positive case is refused below.
    if (hex ? v > 0xFFFFFFFFull : v > 2147483648ull) return std::nullopt;
  }
  if (hex) {
    int32_t pattern = int32_t(uint32_t(v));
    // Negation is done unsigned so that it wraps: "-$1" gives -1, and "-$80000000" does not
    // overflow.
    return neg ? int32_t(0u - uint32_t(pattern)) : pattern;
  }
  if (!neg && v > 2147483647ull) return std::nullopt;
  return neg ? int32_t(-int64_t(v)) : int32_t(v);
}

// Checks the characters and rewrites the comma to a point for from_chars: "1,5e3" becomes "1.5e3"
// and gives 1500. Letters other than one exponent mark are refused, so "inf" and "nan" do not
// convert.
std::optional<double> ParseFloat(const std::string& text) {
  std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  std::string c;
  c.reserve(s.size());
  bool digits = false, comma = false, exp = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char ch = s[i];
    if (ch >= '0' && ch <= '9') {
      digits = true;
      c += ch;
    } else if (ch == ',' && !comma && !exp) {
      comma = true;
      c += '.';
    } else if ((ch == '+' || ch == '-') && (i == 0 || s[i - 1] == 'e' || s[i - 1] == 'E')) {
      c += ch;
    } else if ((ch == 'e' || ch == 'E') && digits && !exp) {
      exp = true;
      c += ch;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // from_chars takes no leading '+' and ignores the locale.
  const char* first = c.data();
  const char* last = c.data() + c.size();
  bool neg = false;
  if (first != last && (*first == '+' || *first == '-')) {
    neg = *first == '-';
    ++first;
  }
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  // The end test catches text that is only partly a number: in "1e" the parser stops after the 1.
  // Values too large for a double, such as "1e999", fail through ec.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return neg ? -v : v;
}

int32_t StrToInt(const std::string& text, const std::string& file, const std::string& key) {
  auto v = ParseInt(text);
  if (!v) throw ConvertError("'" + text + "' is not a valid integer value", file, key);
  return *v;
}

double StrToFloat(const std::string& text, const std::string& file, const std::string& key) {
  auto v = ParseFloat(text);
  if (!v) throw ConvertError("'" + text + "' is not a valid floating point value", file, key);
  return *v;
}

std::string FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // General format with 15 significant digits, as the game shows numbers.
  char buf[64];
  // 64 characters are ample for 15 digits with sign, point and exponent, so the conversion cannot
  // run out of room. 0.5 gives "0,5" and 1e20 gives "1e+20", which ParseFloat reads back.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  size_t len = size_t(res.ptr - buf);
  std::string s(buf, len);
  for (char& ch : s)
    if (ch == '.') ch = ',';
  return s;
}

}  // namespace plat
