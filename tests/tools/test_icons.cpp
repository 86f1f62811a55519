// The reinforcement icons are shown without alpha: every pixel must be opaque and carry the
// colour that is meant to be seen, the corners included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Art.h"

namespace {

namespace fs = std::filesystem;

// Each folder under data/ships is one case: a [Buy] section in its info.ini means both icons must
// exist, and without one neither may. An icon that is missing only fails its own check; the walk
// goes on to the next file.
TEST(Icons, EveryBuyableTypeHasOpaqueTilesWithoutHolesAtTheCorners) {
  int icons = 0;
  for (const auto& entry : fs::directory_iterator(art::GameFolder() + "/data/ships")) {
    if (!entry.is_directory()) continue;
    const std::string dir = "data/ships/" + entry.path().filename().string() + "/";
    const bool buyable = art::GameText(dir + "info.ini").find("[Buy]") != std::string::npos;
    for (const char* file : {"buy.tga", "nobuy.tga"}) {
      const std::string rel = dir + file;
      SCOPED_TRACE(rel);
      const bool exists = fs::exists(art::GameFolder() + "/" + rel);
      EXPECT_EQ(exists, buyable) << "an icon goes with a [Buy] section and only with one";
      if (!exists) continue;
      ++icons;
      plat::Picture p = art::GameFile(rel);
      // ASSERT ends the whole test here, since the corner coordinates below, up to 47, are inside
      // the picture only at this size.
      ASSERT_EQ(p.width, 48);
      ASSERT_EQ(p.height, 48);
      int clear = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) clear += art::At(p, x, y, 3) != 255;
      EXPECT_EQ(clear, 0) << "pixels that are not fully opaque";
      const int corners[4][2] = {{0, 0}, {47, 0}, {0, 47}, {47, 47}};
      for (const auto& c : corners) {
        // One channel of 48 or more is enough: (10, 50, 20) passes, (47, 47, 47) counts as black.
        int brightest = 0;
        for (int k = 0; k < 3; ++k) brightest = std::max(brightest, art::At(p, c[0], c[1], k));
        EXPECT_GE(brightest, 48) << "corner (" << c[0] << ", " << c[1] << ") is black";
      }
    }
  }
  // If no ship were buyable, the loop would pass without checking a pixel. One buyable ship
  // already gives two.
  EXPECT_GE(icons, 2) << "no reinforcement icons found";
}

}  // namespace
