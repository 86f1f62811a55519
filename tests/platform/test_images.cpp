/*
 * Checks how a picture is cut into equal cells (patterns), how images are found in an ImageList,
 * and what the canvas draws from them. Images come in three ways: from a picture in memory, from a
 * PNG the test writes itself, and from an archive record. Drawing tests clear the device to a
 * known colour, draw, and compare pixels of the captured frame. The last test finalizes the device
 * before the list is freed.
 */
#include <filesystem>

#include "Archive.h"
#include "Headless.h"
#include "TempFolder.h"

using namespace plat;
using testutil::At;
using testutil::Near;
using testutil::Paint;
using testutil::Solid;

namespace {

constexpr Color kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlack = 0xFF000000, kGrey = 0xFF646464;

class ImagesTest : public testutil::HeadlessTest {};

TEST_F(ImagesTest, PatternCountIsWholeCellsOnly) {
  // Cells that do not fit whole are left out: 100 x 50 in cells of 32 gives 3 columns and 1 row,
  // and 10 x 9 in cells of 4 gives 2 * 2 = 4. A picture narrower than one cell is still added,
  // with a count of 0.
  const struct {
    int w, h, pw, ph, count;
  } cases[] = {{64, 64, 32, 32, 4},  {100, 50, 32, 32, 3}, {31, 64, 32, 32, 0},
               {256, 32, 32, 32, 8}, {10, 9, 4, 4, 4},     {1, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    // This list has no device: counting patterns needs no texture.
    ImageList list;
    ASSERT_TRUE(list.AddFromPicture(Solid(c.w, c.h, kRed), "x", c.pw, c.ph));
    EXPECT_EQ(list[0]->PatternCount(), c.count) << c.w << "x" << c.h << " / " << c.pw;
  }
}

TEST_F(ImagesTest, PatternSizeOfZeroOrLessFails) {
  for (auto [pw, ph] : {std::pair{0, 8}, {8, 0}, {-1, 8}, {8, -4}}) {
    EXPECT_FALSE(images->AddFromPicture(Solid(16, 16, kRed), "x", pw, ph));
    ImageRecord rec{"x", pw, ph, Solid(16, 16, kRed)};
    EXPECT_FALSE(images->AddFromRecord(rec));
  }
  // Refused images must not take a place in the list, since images are addressed by index.
  EXPECT_EQ(images->Count(), 0);
  EXPECT_FALSE(images->AddFromPicture(Picture{}, "empty", 4, 4));
}

TEST_F(ImagesTest, FindByNameIgnoresCaseFirstInListOrder) {
  images->AddFromPicture(Solid(4, 4, kRed), "Ship", 4, 4);
  images->AddFromPicture(Solid(8, 8, kRed), "particles", 4, 4);
  images->AddFromPicture(Solid(2, 2, kRed), "SHIP", 2, 2);
  EXPECT_EQ(images->IndexOf("ship"), 0);
  EXPECT_EQ(images->Find("sHiP"), (*images)[0]);
  EXPECT_EQ(images->IndexOf("PARTICLES"), 1);
  EXPECT_EQ(images->IndexOf("none"), -1);
  EXPECT_EQ(images->Find("none"), nullptr);
  // Case is ignored but spaces are not: the trailing blank makes this a different name.
  EXPECT_EQ(images->IndexOf("Ship "), -1);
  EXPECT_EQ((*images)[3], nullptr);
  EXPECT_EQ((*images)[-1], nullptr);
  EXPECT_EQ((*images)[1]->Name(), "particles");

  // Later images move down one index, so indices kept from before a removal no longer hold.
  images->Remove(0);
  EXPECT_EQ(images->Count(), 2);
  EXPECT_EQ(images->IndexOf("ship"), 1);  // now the later one
  images->Remove(7);                      // out of range: nothing
  images->Remove(-1);
  EXPECT_EQ(images->Count(), 2);
}

TEST_F(ImagesTest, FromFileWithVisibleSizeCentredInTheCell) {
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("images"));
  // Two 8 x 8 cells; each has a 4 x 4 red centre on black, the second a green one.
  Picture pic = Solid(16, 8, kBlack);
  // The margin is (8 - 4) / 2 = 2 on each side, so the second cell's centre starts at 8 + 2 = 10.
  Paint(pic, 2, 2, 4, 4, kRed);
  Paint(pic, 10, 2, 4, 4, kGreen);
  std::string path = (dir / "cells.png").string();
  ASSERT_TRUE(WritePng(path, pic));
  ASSERT_TRUE(images->AddFromFile(path, "cells", 4, 4, 8, 8, 256, 256, ImageQuality::HighAlpha));
  Image* img = (*images)[0];
  EXPECT_EQ(img->PatternCount(), 2);
  EXPECT_EQ(img->VisibleWidth(), 4);
  // Grey differs from the black border in the cells, so a border drawn by mistake would show.
  device.Clear(kGrey);
  canvas->Draw(img, 0, 10, 10, fxBlend);
  canvas->Draw(img, 1, 20, 10, fxBlend);
  Picture f = Frame();
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) {
      EXPECT_TRUE(Near(At(f, x, y), kRed, 0));
      EXPECT_TRUE(Near(At(f, x + 10, y), kGreen, 0));
    }
  EXPECT_TRUE(Near(At(f, 14, 10), kGrey, 0));  // only the visible size is drawn
  EXPECT_TRUE(Near(At(f, 10, 14), kGrey, 0));

  EXPECT_FALSE(images->AddFromFile((dir / "missing.png").string(), "m", 8, 8, 8, 8, 8, 8,
                                   ImageQuality::HighAlpha));
  // The file itself is good; the cell width of 0 alone makes this fail.
  EXPECT_FALSE(images->AddFromFile(path, "zero", 8, 8, 0, 8, 8, 8, ImageQuality::HighAlpha));
  EXPECT_EQ(images->Count(), 1);
}

TEST_F(ImagesTest, QualityWithoutAlphaDrawsOpaque) {
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("images-q"));
  std::string path = (dir / "half.png").string();
  Picture pic = Solid(4, 4, MakeColor(200, 0, 0, 64));
  ASSERT_TRUE(WritePng(path, pic));
  ASSERT_TRUE(images->AddFromFile(path, "a", 4, 4, 4, 4, 4, 4, ImageQuality::HighAlpha));
  ASSERT_TRUE(images->AddFromFile(path, "n", 4, 4, 4, 4, 4, 4, ImageQuality::HighNoAlpha));
  EXPECT_FALSE((*images)[0]->Opaque());
  EXPECT_TRUE((*images)[1]->Opaque());
  device.Clear(kBlack);
  canvas->Draw((*images)[0], 0, 0, 0, fxBlend);
  canvas->Draw((*images)[1], 0, 10, 0, fxBlend);
  Picture f = Frame();
  // Blended over black, 200 * 64 / 255 is about 50. The other image ignores its alpha and keeps
  // the full 200.
  EXPECT_TRUE(Near(At(f, 1, 1), MakeColor(50, 0, 0), 2));
  EXPECT_TRUE(Near(At(f, 11, 1), MakeColor(200, 0, 0), 0));
}

TEST_F(ImagesTest, FromArchiveRecord) {
  ImageRecord rec;
  rec.name = "sh1";
  rec.patternWidth = 16;
  rec.patternHeight = 8;
  rec.picture = Solid(32, 16, kGreen);
  ASSERT_TRUE(images->AddFromRecord(rec));
  Image* img = images->Find("SH1");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->PatternCount(), 4);
  EXPECT_EQ(img->VisibleWidth(), 16);
  EXPECT_EQ(img->VisibleHeight(), 8);
  int x, y, w, h;
  // Patterns run row by row. With 32 / 16 = 2 columns, pattern 3 is column 1 of row 1, at (16, 8).
  // A negative index falls back to the first cell.
  img->PatternRect(3, x, y, w, h);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 8);
  img->PatternRect(-2, x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(ImagesTest, ImagesOutliveTheDeviceSafely) {
  // The device goes first (its textures with it); the list is freed afterwards.
  ImageList late(&device);
  ASSERT_TRUE(late.AddFromPicture(Solid(4, 4, kRed), "x", 4, 4));
  EXPECT_NE(late[0]->texture, nullptr);
  canvas.reset();
  device.Finalize();
  // Finalize clears the pointer inside an image the list still owns, so neither drawing nor
  // freeing the list reaches a texture that is gone.
  EXPECT_EQ(late[0]->texture, nullptr);
  Canvas after(&device);
  after.Draw(late[0], 0, 0, 0, fxBlend);  // nothing to draw on: no crash
}

}  // namespace
