// The parallax strips repeat end to end as they scroll: the last column must run into the first
// as any two neighbouring columns do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Art.h"

namespace {

// The summed difference of channel c between columns a and b.
long ColumnStep(const plat::Picture& p, int a, int b, int c) {
  long sum = 0;
  for (int y = 0; y < p.height; ++y) sum += std::abs(art::At(p, a, y, c) - art::At(p, b, y, c));
  return sum;
}

const char* const kStrips[] = {"1_back_down.png",  "1_front_down.png", "2_back_down.png",
                               "2_front_down.png", "3_back_down.png",  "3_front_down.png"};

TEST(Strips, SilhouetteRunsFromTheLastColumnIntoTheFirst) {
  for (const char* name : kStrips) {
    SCOPED_TRACE(name);
    plat::Picture p = art::GameFile(std::string("data/parallax/") + name);
    ASSERT_GT(p.width, 1);
    long widest = 0;
    for (int x = 0; x + 1 < p.width; ++x) widest = std::max(widest, ColumnStep(p, x, x + 1, 3));
    EXPECT_LE(ColumnStep(p, p.width - 1, 0, 3), widest);
  }
}

}  // namespace
