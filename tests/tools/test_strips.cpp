// The parallax strips repeat end to end as they scroll: the last column must run into the first
// as any two neighbouring columns do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Art.h"

namespace {

// The summed difference of channel c between columns a and b.
long ColumnStep(const plat::Picture& p, int a, int b, int c) {
  long sum = 0;
  for (int y = 0; y < p.height; ++y) sum += std::abs(art::At(p, a, y, c) - art::At(p, b, y, c));
  return sum;
}

// The summed difference of colour channel c between columns a and b, each row weighted by the
// smaller of the two alphas: transparent pixels, whatever colour they keep, do not count, and
// neither does the silhouette's own edge (the test above), only the shading across it.
long ShadingStep(const plat::Picture& p, int a, int b, int c) {
  long sum = 0;
  for (int y = 0; y < p.height; ++y)
    sum += std::min(art::At(p, a, y, 3), art::At(p, b, y, 3)) *
           std::abs(art::At(p, a, y, c) - art::At(p, b, y, c));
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

// The shading (rock texture, strata, glowing cracks) wraps too: per channel, the step from the
// last column to the first is no larger than the 99th percentile of the steps between
// neighbouring columns inside the strip. On a strip that repeats, the wrap is one more pair of
// neighbours; a seam joins two unrelated columns, and the strips whose rock texture did not
// repeat made steps of up to six times that percentile there (all but the third front strip,
// where the glowing cracks' own steps are as large).
TEST(Strips, ShadingRunsFromTheLastColumnIntoTheFirst) {
  for (const char* name : kStrips) {
    SCOPED_TRACE(name);
    plat::Picture p = art::GameFile(std::string("data/parallax/") + name);
    ASSERT_GT(p.width, 100);
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE("channel " + std::string(1, "RGB"[c]));
      std::vector<long> inner;
      for (int x = 0; x + 1 < p.width; ++x) inner.push_back(ShadingStep(p, x, x + 1, c));
      std::sort(inner.begin(), inner.end());
      EXPECT_LE(ShadingStep(p, p.width - 1, 0, c), inner[inner.size() * 99 / 100])
          << "median step " << inner[inner.size() / 2];
    }
  }
}

}  // namespace
