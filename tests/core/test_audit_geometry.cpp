// The geometry routines take angles straight from the type files, so their integer sums and
// differences must wrap like the game's 32-bit integers instead of overflowing (undefined in
// C++; the sanitizer build stops on it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "Numbers.h"
#include "ObjektManager.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

int32_t Wrap(int64_t v) {
  return int32_t(uint32_t(uint64_t(v)));
}

TEST(AuditGeometry, SpreadAngleRangeWrapsOnExtremeRanges) {
  struct Case {
    int32_t i, n, a, b;
    int32_t want;
  } cases[] = {
      // |B - A| wraps to INT32_MIN (as the 32-bit Abs leaves it) and the division truncates.
      {1, 2, kMin, 0, Wrap(int64_t(kMin) + kMin / 2)},
      // B - A = 4000000000 wraps to -294967296, whose absolute value is 294967296.
      {1, 1, -2000000000, 2000000000, -2000000000 + 294967296},
      {3, 3, kMax, kMax - 300, Wrap(int64_t(kMax) + 300)},
      {1, 4, 200, 100, 225},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPreObjekt::SpreadAngleRange(c.i, c.n, c.a, c.b), c.want)
        << c.i << " " << c.n << " " << c.a << " " << c.b;
}

TEST(AuditGeometry, SpreadAngleWrapsAtTheTopOfTheRange) {
  EXPECT_EQ(TPreObjekt::SpreadAngle(1, 1, kMax), Wrap(int64_t(kMax) + 360));
  EXPECT_EQ(TPreObjekt::SpreadAngle(1, 1, kMin), kMin + 360);
}

// A + Random(B - A) - 90 with B - A beyond the 32-bit range: the wrapped difference is negative,
// Random of it gives 0, so the direction is A - 90 (wrapped) in degrees.
TEST(AuditGeometry, RandomVelocityWithAnOverflowingRangeIsDefined) {
  plat::SeedRandom(7);
  plat::Point2 v{};
  TPreObjekt::RandomVelocity(-2000000000, 2000000000, v, 2.0);
  const double deg = double(-2000000000 - 90);
  const double a = deg * std::numbers::pi / 180.0;
  EXPECT_FLOAT_EQ(v.x, float(std::cos(a) * 2.0));
  EXPECT_FLOAT_EQ(v.y, float(std::sin(a) * 2.0));

  // A - 90 below the 32-bit range wraps round to the top.
  TPreObjekt::RandomVelocity(kMin, kMin, v, 1.0);
  const double b = double(Wrap(int64_t(kMin) - 90)) * std::numbers::pi / 180.0;
  EXPECT_FLOAT_EQ(v.x, float(std::cos(b)));
  EXPECT_FLOAT_EQ(v.y, float(std::sin(b)));
}

}  // namespace
