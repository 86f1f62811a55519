// The dock's pictures against the places the dock draws them and what it draws on them: panels
// around what they hold, glows that end inside their pictures, labels inside their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Art.h"

namespace {

using art::At;

// Largest alpha on the border of each pattern (or of the whole picture with whole = true).
int BorderAlpha(const plat::ImageRecord& rec, bool whole = false) {
  const plat::Picture& p = rec.picture;
  int pw = whole ? p.width : rec.patternWidth, ph = whole ? p.height : rec.patternHeight;
  int worst = 0;
  for (int py = 0; py + ph <= p.height; py += ph)
    for (int px = 0; px + pw <= p.width; px += pw)
      for (int y = py; y < py + ph; ++y)
        for (int x = px; x < px + pw; ++x)
          if (x == px || x == px + pw - 1 || y == py || y == py + ph - 1)
            worst = std::max(worst, At(p, x, y, 3));
  return worst;
}

TEST(DockArt, GlowsFadeOutInsideTheirPictures) {
  // Pictures with a glow around their shape; "menu_mission_start" is one button cut in two.
  const std::pair<const char*, bool> glowing[] = {{"menu_mission_start", true},
                                                  {"tech_buy", false},
                                                  {"tech_sell", false},
                                                  {"main_active", false},
                                                  {"main_checkbox", false},
                                                  {"tech_sign_techlevel", false},
                                                  {"hvezda", false},
                                                  {"particles", false},
                                                  {"interface_w1", false},
                                                  {"b1", false},
                                                  {"b3", false},
                                                  {"b4", false},
                                                  {"menu_text_tech", false}};
  for (const auto& [name, whole] : glowing) {
    plat::ImageRecord rec = art::ArchiveImage(name);
    ASSERT_GT(rec.picture.width, 0) << name;
    EXPECT_EQ(BorderAlpha(rec, whole), 0) << name;
  }
}

TEST(DockArt, SelectionFrameLeavesItsRoundedCornersEmpty) {
  plat::ImageRecord rec = art::ArchiveImage("tech_item_active");
  const plat::Picture& p = rec.picture;
  ASSERT_EQ(p.width, 96);
  // Pixels whose centres lie outside corners rounded by 10 pixels.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}})
    for (auto [cx, cy] : std::vector<std::pair<int, int>>{{x, y}, {95 - x, y}, {x, 95 - y}})
      EXPECT_EQ(At(p, cx, cy, 3), 0) << cx << ", " << cy;
  // The frame itself runs along the edges.
  EXPECT_EQ(At(p, 48, 0, 3), 255);
  EXPECT_EQ(At(p, 0, 48, 3), 255);
}

// Mean of channel c over a rectangle [x0, x1) x [y0, y1).
double Mean(const plat::Picture& p, int x0, int y0, int x1, int y1, int c) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += At(p, x, y, c);
  return sum / double((x1 - x0) * (y1 - y0));
}

TEST(DockArt, UpgradePicturesStayOnTheirPanels) {
  plat::Picture p = art::ArchiveImage("tech_back").picture;
  ASSERT_EQ(p.width, 1024);
  // Cell i at (96 + 128 c, 224 + 128 r), 96 x 96; the panel of its picture leaves a margin of two
  // pixels. Each side's margin looks the same in every cell: the panel's shadow on the panel
  // behind the grid, lit by no picture (the air strike's fire lit cell 9's bottom orange).
  auto side = [&](int i, int s, int c) {
    int x = 96 + 128 * ((i - 1) % 3), y = 224 + 128 * ((i - 1) / 3);
    switch (s) {
      case 0:
        return Mean(p, x + 10, y, x + 86, y + 2, c);  // top
      case 1:
        return Mean(p, x + 10, y + 94, x + 86, y + 96, c);  // bottom
      case 2:
        return Mean(p, x, y + 10, x + 2, y + 86, c);  // left
      default:
        return Mean(p, x + 94, y + 10, x + 96, y + 86, c);  // right
    }
  };
  // The panel behind the grid is lighter toward the top, so cells are compared within a row.
  for (int row = 0; row < 3; ++row)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) {
        double lowest = 255;
        for (int i = 3 * row + 1; i <= 3 * row + 3; ++i) lowest = std::min(lowest, side(i, s, c));
        for (int i = 3 * row + 1; i <= 3 * row + 3; ++i)
          EXPECT_LT(side(i, s, c), lowest + 10)
              << "cell " << i << ", side " << s << ", channel " << c;
      }
}

bool Cyan(const plat::Picture& p, int x, int y) {
  return At(p, x, y, 0) < 140 && At(p, x, y, 1) > 100 && At(p, x, y, 2) > 120;
}

TEST(DockArt, ShopPanelHoldsTheWholeGrid) {
  plat::Picture p = art::ArchiveImage("tech_back").picture;
  ASSERT_EQ(p.width, 1024);
  // The grid spans x 96..448, y 224..576; the panel's border lies outside it by the same margin
  // on both sides of each axis, on the middle row and column of cells.
  auto firstCyan = [&](int x, int y, int dx, int dy) {
    for (int k = 0; k < 60; ++k, x += dx, y += dy)
      if (Cyan(p, x, y)) return k;
    return -1;
  };
  int left = firstCyan(95, 400, -1, 0), right = firstCyan(448, 400, 1, 0);
  int top = firstCyan(272, 223, 0, -1), bottom = firstCyan(272, 576, 0, 1);
  ASSERT_GE(left, 10);
  ASSERT_GE(top, 10);
  EXPECT_NEAR(right, left, 2);
  EXPECT_NEAR(bottom, top, 2);
}

// The row of y0..y1 that is brightest over x0..x1 (a panel's border line), in light that
// is there: colour times alpha.
int BrightestRow(const plat::Picture& p, int x0, int x1, int y0, int y1) {
  int best = y0;
  double bestSum = -1;
  for (int y = y0; y <= y1; ++y) {
    double sum = 0;
    for (int x = x0; x < x1; ++x)
      sum += (At(p, x, y, 0) + At(p, x, y, 1) + At(p, x, y, 2)) * At(p, x, y, 3);
    if (sum > bestSum) bestSum = sum, best = y;
  }
  return best;
}

TEST(DockArt, PanelEdgesLieOnTheHeaderLine) {
  // The header line "menu_mission_line" is drawn at y 105 and runs along y 141 of the screen.
  plat::ImageRecord line = art::ArchiveImage("menu_mission_line");
  ASSERT_EQ(line.picture.height, 48);
  int lineRow = 105 + BrightestRow(line.picture, 400, 600, 0, 47);
  EXPECT_TRUE(lineRow == 140 || lineRow == 141) << lineRow;
  // Under it the text panels of the briefing and the shop start, and above it the title panels
  // of the results screens end: their border is the brightest row near the line.
  const std::pair<const char*, int> panels[] = {
      {"menu_back", 300}, {"tech_back", 780}, {"death_back", 300}, {"win_back", 300}};
  for (const auto& [name, x] : panels) {
    plat::Picture p = art::ArchiveImage(name).picture;
    ASSERT_EQ(p.height, 768) << name;
    EXPECT_NEAR(BrightestRow(p, x - 40, x + 40, 115, 165), lineRow, 1) << name;
  }
}

TEST(DockArt, TabLabelsKeepInsideTheTabFrame) {
  // The tab's frame runs 6 pixels inside its 256-pixel picture; labels keep 12 more.
  for (const char* name : {"menu_text_main", "menu_text_tech", "menu_text_mission"}) {
    plat::Picture p = art::ArchiveImage(name).picture;
    ASSERT_EQ(p.width, 256) << name;
    int first = p.width, last = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (At(p, x, y, 3) > 0) first = std::min(first, x), last = std::max(last, x);
    EXPECT_GE(first, 6 + 12) << name;
    EXPECT_LE(last, 250 - 12) << name;
  }
}

TEST(DockArt, MainMenuTitleKeepsClearOfTheSlotList) {
  // The slot list panel covers x 460..780 from y 75 down. The title's letters are large bright
  // areas; the stars of the backdrop are a few pixels each.
  plat::Picture p = art::ArchiveImage("main_back").picture;
  ASSERT_EQ(p.width, 1024);
  int bright = 0;
  for (int y = 75; y < 300; ++y)
    for (int x = 460; x <= 780; ++x)
      if (At(p, x, y, 0) + At(p, x, y, 1) + At(p, x, y, 2) > 600) ++bright;
  EXPECT_LT(bright, 150);
}

TEST(DockArt, SlotListEndsAboveTheBottomBar) {
  // Drawn at (460, 75); the bottom bar's glow line starts at y 702.
  plat::Picture p = art::ArchiveImage("main_submenu").picture;
  ASSERT_EQ(p.height, 640);
  for (int y = 702 - 75; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_EQ(At(p, x, y, 3), 0) << x << ", " << y;
}

// Pen advance of the text in the font (bytes without a glyph advance nothing).
int TextWidth(const plat::FontRecord& f, const std::string& text) {
  int w = 0;
  for (unsigned char c : text)
    if (c != 13 && f.glyphs[c].width > 0) w += f.glyphs[c].advance;
  return w;
}

TEST(DockArt, EverySlotNameFitsInsideItsEntryFrame) {
  plat::ArchiveReader reader;
  ASSERT_EQ(reader.Open(art::GameFolder() + "/database.vtdb"), 0);
  plat::FontRecord font0;  // the fonts come first; font 0 writes the entries
  ASSERT_EQ(reader.ReadFont(0, font0), 0);

  // The names an entry can show: each map's name in both languages, the empty slot's, and
  // the same with the autosave's prefix.
  std::vector<std::string> names = {"Voln\xE1 pozice", "Free slot"};
  for (int n = 1;; ++n) {
    const std::string rel = "data/files/mapy/" + std::to_string(n) + ".xml";
    if (!std::filesystem::exists(art::GameFolder() + "/" + rel)) break;
    const std::string xml = art::GameText(rel);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(xml, m, std::regex("<jmeno><cz>(.*?)</cz><us>(.*?)</us>"))) << n;
    names.push_back(m[1]);
    names.push_back(m[2]);
  }
  ASSERT_GE(names.size(), 4u);
  for (size_t i = 0, n = names.size(); i < n; ++i) names.push_back("auto-" + names[i]);

  // The entry frames: "docs_item" at (482, 145 + 52 (k - 1)) over the list panel at (460, 75);
  // the frame's right border is the rightmost cyan column of the entry's middle row.
  plat::Picture item = art::ArchiveImage("docs_item").picture;
  plat::Picture panel = art::ArchiveImage("main_submenu").picture;
  ASSERT_EQ(item.width, 256);
  ASSERT_EQ(panel.width, 320);
  for (int k : {1, 10}) {
    int row = 145 + 52 * (k - 1) + 20;
    int border = -1;
    for (int x = 482; x < 776 - 6; ++x) {  // the panel's own border is at 776
      bool cyan = x < 482 + 256 ? Cyan(item, x - 482, 20) : Cyan(panel, x - 460, row - 75);
      if (cyan) border = x;
    }
    ASSERT_GT(border, 482) << "slot " << k;
    for (const std::string& name : names)
      EXPECT_LE(505 + TextWidth(font0, name) + 10, border) << "slot " << k << ": " << name;
  }
}

}  // namespace
