/*
 * Pins down the number helpers with tables of inputs and expected results. Text parsing comes in
 * two layers: ParseInt and ParseFloat return an empty optional for bad text, while StrToInt and
 * StrToFloat throw ConvertError for it. The rest covers writing floats with a decimal comma,
 * rounding doubles to 32 bits, random numbers that repeat for a seed, and addition and subtraction
 * that either wrap or stop at the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "Errors.h"
#include "Numbers.h"

namespace {

// Blanks around the number are allowed, but none after the sign, and the whole text must be used
// up. Decimal text must fit int32_t, while hexadecimal may fill all 32 bits and is taken as a bit
// pattern: $FFFFFFFF is -1 and $100000000 is refused.
TEST(Numbers, ParseIntTable) {
  struct Case {
    const char* text;
    std::optional<int32_t> want;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"  42", 42},
      {"42  ", 42},
      {"+7", 7},
      {"-7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$FF", 255},
      {"$ff", 255},
      {"xFF", 255},
      {"XfF", 255},
      {"0x10", 16},
      {"0X10", 16},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$FF0000FF", int32_t(0xFF0000FFu)},
      {"-$10", -16},
      {"$100000000", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$G1", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"1.5", std::nullopt},
      {"2,5", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"true", std::nullopt},
      {"+-1", std::nullopt},
      {"0010", 10},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ParseInt(c.text), c.want) << '"' << c.text << '"';
}

// Only the comma separates decimals, so 1.5 is refused instead of being read as some other number.
// Forms that strtod would take, such as inf, nan and 0x1p3, are refused too, and so is 1e999,
// which overflows a double.
TEST(Numbers, ParseFloatUsesTheDecimalComma) {
  struct Case {
    const char* text;
    std::optional<double> want;
  } cases[] = {
      {"1,5", 1.5},
      {"-0,25", -0.25},
      {"+2", 2.0},
      {" 3,75 ", 3.75},
      {",5", 0.5},
      {"1,5E2", 150.0},
      {"1e-2", 0.01},
      {"2,333333349", 2.333333349},
      {"1.5", std::nullopt},
      {"0.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"", std::nullopt},
      {",", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e5e2", std::nullopt},
      {"1-2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1 000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ParseFloat(c.text), c.want) << '"' << c.text << '"';
}

TEST(Numbers, StrToIntAndFloatThrowNamingFileAndKey) {
  EXPECT_EQ(plat::StrToInt("$FFFFFFFF"), -1);
  EXPECT_DOUBLE_EQ(plat::StrToFloat("0,5"), 0.5);
  try {
    plat::StrToInt("red", "data/ships/1/info.ini", "Color3");
    // FAIL leaves the test here; without it a call that returned normally would skip the handler
    // and pass.
    FAIL() << "no exception";
  } catch (const plat::ConvertError& e) {
    EXPECT_EQ(e.File(), "data/ships/1/info.ini");
    EXPECT_EQ(e.Key(), "Color3");
    EXPECT_NE(std::string(e.what()).find("'red'"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Color3"), std::string::npos);
  }
  EXPECT_THROW(plat::StrToFloat("1.5"), plat::ConvertError);
  // EXPECT_THROW also accepts a derived type, so this shows that a caller catching GameError gets
  // the failure.
  EXPECT_THROW(plat::StrToInt(""), plat::GameError);
}

TEST(Numbers, FloatToStrWritesTheCommaAndReadsBack) {
  EXPECT_EQ(plat::FloatToStr(1.5), "1,5");
  EXPECT_EQ(plat::FloatToStr(-0.25), "-0,25");
  EXPECT_EQ(plat::FloatToStr(3), "3");
  EXPECT_EQ(plat::FloatToStr(300), "300");  // general format, 15 digits
  EXPECT_EQ(plat::FloatToStr(1.0 / 3), "0,333333333333333");
  // Each of these needs at most 15 significant digits, so it reads back exactly. 1.0 / 3 would
  // not, as its text is cut after 15 threes.
  for (double v : {0.1, 2.3333333, 1e-7, 123456789.125, -1e300})
    EXPECT_EQ(plat::ParseFloat(plat::FloatToStr(v)), v) << plat::FloatToStr(v);
}

// Round takes ties to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. NaN, or a
// result that doesn't fit, gives INT32_MIN. The fit is judged after rounding: 2147483647.4 becomes
// INT32_MAX in Round, Trunc and Floor, but Ceil reaches 2147483648 and gives INT32_MIN.
TEST(Numbers, RoundingTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int32_t round, trunc, floor, ceil;
  } cases[] = {
      {0.5, 0, 0, 0, 1},
      {1.5, 2, 1, 1, 2},
      {2.5, 2, 2, 2, 3},
      {-0.5, 0, 0, -1, 0},
      {-1.5, -2, -1, -2, -1},
      {-2.5, -2, -2, -3, -2},
      {2.4999, 2, 2, 2, 3},
      {-2.6, -3, -2, -3, -2},
      {2147483647.0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {-2147483648.0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {2147483647.4, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN},
      {2147483648.0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {-2147483649.0, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {1e30, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {nan, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {-inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Round(c.v), c.round) << c.v;
    EXPECT_EQ(plat::Trunc(c.v), c.trunc) << c.v;
    EXPECT_EQ(plat::Floor(c.v), c.floor) << c.v;
    EXPECT_EQ(plat::Ceil(c.v), c.ceil) << c.v;
  }
}

TEST(Numbers, RandomStaysInRangeAndRepeatsForASeed) {
  EXPECT_EQ(plat::Random(0), 0);
  EXPECT_EQ(plat::Random(-5), 0);
  EXPECT_EQ(plat::Random(1), 0);
  plat::SeedRandom(77);
  std::vector<int32_t> first;
  int counts[6] = {};
  for (int i = 0; i < 6000; ++i) {
    int32_t r = plat::Random(6);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 6);
    ++counts[r];
    if (i < 20) first.push_back(r);
  }
  // The usual spread around 1000 is about 29, so only a clearly uneven generator falls to 800.
  for (int c : counts) EXPECT_GT(c, 800);  // each face about 1000 times
  plat::SeedRandom(77);
  for (int32_t want : first) EXPECT_EQ(plat::Random(6), want);
  for (int i = 0; i < 1000; ++i) {
    int32_t r = plat::Random(INT32_MAX);
    ASSERT_GE(r, 0);
    double f = plat::RandomFloat();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
}

TEST(Numbers, Add32AndSub32WrapAtTheEnds) {
  EXPECT_EQ(plat::Add32(40, 2), 42);
  EXPECT_EQ(plat::Sub32(-40, 2), -42);
  EXPECT_EQ(plat::Add32(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(plat::Add32(INT32_MIN, -1), INT32_MAX);
  EXPECT_EQ(plat::Sub32(INT32_MIN, 1), INT32_MAX);
  // 360 - INT32_MIN is 2147484008; taking away 2^32 leaves -2147483288, which is INT32_MIN + 360.
  EXPECT_EQ(plat::Sub32(360, INT32_MIN), INT32_MIN + 360);
}

TEST(Numbers, SatAdd32AndSatSub32StopAtTheEnds) {
  EXPECT_EQ(plat::SatAdd32(40, 2), 42);
  EXPECT_EQ(plat::SatSub32(-40, 2), -42);
  EXPECT_EQ(plat::SatAdd32(INT32_MAX, 1), INT32_MAX);
  EXPECT_EQ(plat::SatAdd32(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(plat::SatAdd32(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(plat::SatAdd32(INT32_MAX, INT32_MIN), -1);
  EXPECT_EQ(plat::SatSub32(INT32_MIN, 1), INT32_MIN);
  EXPECT_EQ(plat::SatSub32(360, INT32_MIN), INT32_MAX);
  // -INT32_MIN is one more than INT32_MAX, so even 0 minus it must stop at the top.
  EXPECT_EQ(plat::SatSub32(0, INT32_MIN), INT32_MAX);
  EXPECT_EQ(plat::Sat32(int64_t(INT32_MAX) * 3), INT32_MAX);
  EXPECT_EQ(plat::Sat32(int64_t(INT32_MIN) * 3), INT32_MIN);
  EXPECT_EQ(plat::Sat32(-7), -7);
}

}  // namespace
