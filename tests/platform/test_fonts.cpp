/*
 * Checks text measuring and drawing with a small made-up font whose glyphs are solid blocks, so
 * that widths and pixel columns can be worked out by hand. The fixture loads that record into a
 * FontList on the headless device; tests then either ask the Font for sizes or draw to the canvas
 * and read pixels back from Frame. Spacing and scale are set on the shared Font object, which is
 * built anew for each test.
 */
#include "Archive.h"
#include "Fonts.h"
#include "Headless.h"

using namespace plat;
using testutil::At;
using testutil::Near;
using testutil::Paint;
using testutil::Solid;

namespace {

// Colours hold alpha in the top byte, then blue, green and red, so red is 0xFF0000FF.
constexpr Color kBlack = 0xFF000000, kRed = 0xFF0000FF, kBlue = 0xFFFF0000, kWhite = 0xFFFFFFFF;

// Atlas 32 x 20: glyph 'A' a solid 4 x 20 block at (0, 0), 'B' a 6 x 20 block at (8, 0),
// byte 0xE1 (a-acute) a 3 x 20 block at (16, 0); transparent elsewhere.
FontRecord TestFont() {
  FontRecord rec;
  rec.name = "test";
  rec.height = 20;
  rec.atlas = Solid(32, 20, 0x00FFFFFF);
  Paint(rec.atlas, 0, 0, 4, 20, kWhite);
  Paint(rec.atlas, 8, 0, 6, 20, kWhite);
  Paint(rec.atlas, 16, 0, 3, 20, kWhite);
  // The numbers are the left and top in the atlas, the width, the pen advance and the offset from
  // the pen. 'A' is 4 wide and moves the pen by 5; 'B' is drawn 1 to the right of the pen and
  // moves it by 7.
  rec.glyphs['A'] = {0, 0, 4, 5, 0};
  rec.glyphs['B'] = {8, 0, 6, 7, 1};
  rec.glyphs[0xE1] = {16, 0, 3, 4, 0};
  rec.glyphs[13] = {0, 0, 4, 5, 0};  // byte 13 never draws, whatever the record says
  return rec;
}

class FontsTest : public testutil::HeadlessTest {
 protected:
  void SetUp() override {
    // The base comes first because the font list is given its device; TearDown goes the other way
    // round.
    HeadlessTest::SetUp();
    fonts = std::make_unique<FontList>(&device);
    ASSERT_TRUE(fonts->AddFromRecord(TestFont()));
    font = (*fonts)[0];
  }
  void TearDown() override {
    fonts.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<FontList> fonts;
  Font* font = nullptr;
};

TEST_F(FontsTest, WidthHeightSpacingAndScale) {
  // Each drawn character adds its advance plus the spacing, the last one included, and the sum is
  // scaled: "AB" with spacing 2 and scale 2 is (5 + 2 + 7 + 2) * 2 = 32. The literal for 0xE1 is
  // split because 'A' would otherwise be read as another hex digit.
  const struct {
    const char* text;
    float spacing, scale, width;
  } cases[] = {
      {"A", 0, 1, 5},
      {"AB", 0, 1, 12},
      {"AB", 2, 1, 16},
      {"AB", 0, 2, 24},
      {"AB", 2, 2, 32},
      {"A\rB", 0, 1, 12},
      {"AzB", 0, 1, 12},
      {"", 0, 1, 0},
      {"\xE1"
       "A",
       0, 1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    font->spacing = c.spacing;
    font->scale = c.scale;
    EXPECT_FLOAT_EQ(font->TextWidth(c.text), c.width);
    EXPECT_FLOAT_EQ(font->TextHeight(c.text), 20 * c.scale);
  }
  EXPECT_FLOAT_EQ(font->CharWidth(13), 0);
  EXPECT_FLOAT_EQ(font->CharWidth('z'), 0);
}

TEST_F(FontsTest, FontsByIndexAndBadRecords) {
  EXPECT_EQ(fonts->Count(), 1);
  EXPECT_EQ((*fonts)[1], nullptr);
  EXPECT_EQ((*fonts)[-1], nullptr);
  EXPECT_EQ(font->Name(), "test");
  FontRecord noAtlas = TestFont();
  noAtlas.atlas = Picture{};
  EXPECT_FALSE(fonts->AddFromRecord(noAtlas));
  FontRecord outside = TestFont();
  // Columns 30 to 39 do not fit an atlas 32 wide. The bad glyph costs just itself, while a record
  // without an atlas is refused whole and takes no index.
  outside.glyphs['C'] = {30, 0, 10, 11, 0};  // reaches past the atlas: dropped
  ASSERT_TRUE(fonts->AddFromRecord(outside));
  EXPECT_FLOAT_EQ((*fonts)[1]->TextWidth("C"), 0);
  EXPECT_EQ(fonts->Count(), 2);
}

TEST_F(FontsTest, GlyphsDrawAtTheTopLeftCornerWithAGradient) {
  device.Clear(kBlack);
  font->TextOut(*canvas, "AB", 100, 50, kRed, kBlue, fxBlendMul);
  Picture f = Frame();
  // Glyph A: columns 100..103, rows 50..69; B: at pen 105 + offset 1 = 106..111.
  Color top = At(f, 101, 50), bottom = At(f, 101, 69), middle = At(f, 101, 60);
  EXPECT_GT(ColorR(top), 230);
  EXPECT_LT(ColorB(top), 25);
  EXPECT_GT(ColorB(bottom), 230);
  EXPECT_LT(ColorR(bottom), 25);
  EXPECT_NEAR(ColorR(middle), 128, 20);
  EXPECT_NEAR(ColorB(middle), 128, 20);
  EXPECT_TRUE(Near(At(f, 99, 60), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 104, 60), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 105, 60), kBlack, 0));  // the offset of B
  EXPECT_FALSE(Near(At(f, 106, 60), kBlack, 0));
  EXPECT_FALSE(Near(At(f, 111, 60), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 112, 60), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 101, 49), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 101, 70), kBlack, 0));
}

TEST_F(FontsTest, ByteThirteenAndMissingGlyphsAdvanceNothing) {
  device.Clear(kBlack);
  font->TextOut(*canvas, "\rzA", 100, 50, kWhite, kWhite, fxBlendMul);
  Picture f = Frame();
  // The pen is still at 100 after the first two bytes, so 'A' covers columns 100 to 103.
  EXPECT_TRUE(Near(At(f, 100, 55), kWhite, 0));
  EXPECT_TRUE(Near(At(f, 103, 55), kWhite, 0));
  EXPECT_TRUE(Near(At(f, 104, 55), kBlack, 0));
}

TEST_F(FontsTest, ScaledTextAndAdditiveEffect) {
  font->scale = 2;
  device.Clear(0xFF202020);
  // Adding red 100 to the grey 0x20 gives 32 + 100 = 132 in red and leaves green and blue at 32.
  font->TextOut(*canvas, "A", 10, 10, MakeColor(100, 0, 0, 255), fxAdd);
  Picture f = Frame();
  // At scale 2 the glyph covers columns 10 to 17 and rows 10 to 49, so this is its last pixel and
  // the next two checks lie just outside.
  EXPECT_TRUE(Near(At(f, 17, 49), MakeColor(132, 32, 32), 2));  // 8 x 40 glyph
  EXPECT_TRUE(Near(At(f, 18, 30), 0xFF202020, 0));
  EXPECT_TRUE(Near(At(f, 12, 50), 0xFF202020, 0));
}

}  // namespace
