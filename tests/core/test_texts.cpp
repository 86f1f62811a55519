#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Archive.h"
#include "Canvas.h"
#include "Data.h"
#include "Device.h"
#include "Fonts.h"
#include "Picture.h"
#include "Texts.h"

namespace {

constexpr int kCell = 10;           // glyph cell height, also the text height
constexpr int kAdvance = 8;         // pen advance of every printable byte
constexpr int kInk = 6;             // width of a letter's solid block
constexpr int kLeft = 7, kTop = 3;  // where the texts are drawn

// A small font: every byte from '!' to '~' a solid white block kInk wide, the blank a
// transparent cell of the same advance; the carriage return draws and advances nothing.
plat::FontRecord TestFontRecord() {
  plat::FontRecord rec;
  rec.name = "test";
  rec.height = kCell;
  plat::Picture& a = rec.atlas;
  a.width = 2 * kInk;
  a.height = kCell;
  a.hasAlpha = true;
  a.pixels.assign(size_t(a.width * a.height * 4), 0);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kInk; ++x)
      for (int i = 0; i < 4; ++i) a.Row(y)[x * 4 + i] = 255;
  for (int c = ' '; c <= '~'; ++c) {
    plat::Glyph& g = rec.glyphs[c];
    g.x = int16_t(c == ' ' ? kInk : 0);
    g.width = kInk;
    g.advance = kAdvance;
  }
  return rec;
}

class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.settings.headless = true;
    device_.settings.width = 320;
    device_.settings.height = 120;
    ASSERT_EQ(device_.Initialize(), 0);
    canvas_ = std::make_unique<plat::Canvas>(&device_);
    fonts_ = std::make_unique<plat::FontList>(&device_);
    ASSERT_TRUE(fonts_->AddFromRecord(TestFontRecord()));
    GameCanvas = canvas_.get();
    SetTextFonts(fonts_.get());
    Language = 1;
  }
  void TearDown() override {
    SetTextFonts(nullptr);
    GameCanvas = nullptr;
    Language = 0;
    fonts_.reset();
    canvas_.reset();
    device_.Finalize();
  }
  plat::Font& Font() { return *(*fonts_)[0]; }
  // Draws with the given function on a cleared screen and reads the frame back.
  template <class F>
  plat::Picture Frame(F draw) {
    device_.Clear(0xFF000000);
    device_.BeginScene();
    draw();
    canvas_->Flush();
    device_.EndScene();
    plat::Picture pic;
    EXPECT_TRUE(device_.ReadPixels(pic));
    return pic;
  }
  // The lines drawn by the font itself, line k at y + k * height.
  plat::Picture Expected(const std::vector<std::string>& lines, int x, int y) {
    return Frame([&] {
      for (size_t k = 0; k < lines.size(); ++k)
        Font().TextOut(*canvas_, lines[k], float(x), float(y + int(k + 1) * kCell), 0xFFFFFFFF,
                       0xFFFFFFFF, plat::fxBlendMul);
    });
  }
  // The middle row of every text line as '#' and '.', one line per band of kCell rows.
  static std::string Describe(const plat::Picture& p) {
    std::string out;
    for (int y = kTop + kCell / 2; y < p.height; y += kCell) {
      std::string row;
      for (int x = 0; x < 120 && x < p.width; ++x) row += p.Row(y)[x * 4] > 128 ? '#' : '.';
      out += row + "\n";
    }
    return out;
  }
  static int Lit(const plat::Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.pixels.size(); i += 4) n += p.pixels[i] > 128;
    return n;
  }

  plat::Device device_;
  std::unique_ptr<plat::Canvas> canvas_;
  std::unique_ptr<plat::FontList> fonts_;
};

// Width of n letters as the font measures it.
float Letters(plat::Font& f, int n) {
  return f.TextWidth(std::string(size_t(n), 'a'));
}

TEST_F(TextsTest, WrappedLinesFollowTheBreakRules) {
  struct Case {
    const char* name;
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
  };
  plat::Font& f = Font();
  const Case cases[] = {
      {"forced break", "A#B", 1000, {"A\r", "B"}},
      {"empty line between two breaks", "A##B", 1000, {"A\r", "\r", "B"}},
      {"fits in one line", "abc def.", 1000, {"abc def."}},
      {"break after the blank", "aaa bbb", f.TextWidth("aaa b"), {"aaa ", "bbb"}},
      {"long word split", "abcdefgh", f.TextWidth("abcdef"), {"abcde", "fgh"}},
      {"width exactly reached ends the line", "abcdef", f.TextWidth("abcdef"), {"abcde", "f"}},
      {"width just above fits", "abcdef", f.TextWidth("abcdef") + 1, {"abcdef"}},
      {"break after comma and full stop", "ab,cd.ef", Letters(f, 4), {"ab,", "cd.", "ef"}},
      {"the last break position wins", "a b c d", f.TextWidth("a b c") + 1, {"a b ", "c d"}},
      {"empty text draws one empty line", "", 100, {""}},
      {"narrower than a glyph", "abc", 1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::Picture want = Expected(c.lines, kLeft, kTop);
    const plat::Picture got = Frame([&] {
      TextOutWrapped(c.text, "zzzzzzzzzzzzzzzzzzzz", 0, int(c.maxWidth), kLeft, kTop, 0xFFFFFFFF,
                     0xFFFFFFFF, plat::fxBlendMul);
    });
    EXPECT_EQ(Describe(got), Describe(want));
    EXPECT_TRUE(got.pixels == want.pixels);
    if (!c.text.empty()) {
      EXPECT_GT(Lit(got), 0);
    }
  }
}

TEST_F(TextsTest, LanguageChoosesTheText) {
  struct Case {
    int language;
    bool czech;
  } const cases[] = {{1, true}, {2, false}, {0, false}, {3, false}, {-1, false}};
  const std::string cz = "aaaa", en = "bb";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Language = c.language;
    const std::string& want = c.czech ? cz : en;
    const int width = c.czech ? 4 * kAdvance : 2 * kAdvance;
    int result = -1;
    plat::Picture got =
        Frame([&] { result = TextOutLang(cz, en, 0, kLeft, kTop, 0xFFFFFFFF, 0xFFFFFFFF); });
    EXPECT_EQ(result, width);
    plat::Picture expect = Frame([&] {
      Font().TextOut(*canvas_, want, float(kLeft), float(kTop), 0xFFFFFFFF, 0xFFFFFFFF,
                     plat::fxBlendMul);
    });
    EXPECT_TRUE(got.pixels == expect.pixels);
    EXPECT_EQ(TextOutLangFx(cz, en, 0, kLeft, kTop, 0xFFFFFFFF, 0xFFFFFFFF, plat::fxAdd), width);

    // The wrapped text: "#" breaks the chosen text into two lines.
    got = Frame([&] {
      TextOutWrapped(cz + "#" + cz, en + "#" + en, 0, 1000, kLeft, kTop, 0xFFFFFFFF, 0xFFFFFFFF,
                     plat::fxBlendMul);
    });
    EXPECT_EQ(Describe(got), Describe(Expected({want + "\r", want}, kLeft, kTop)));
  }
}

TEST_F(TextsTest, PlainTextIgnoresTheLanguageAndWidthIsRounded) {
  // With 0.25 extra advance a glyph measures 8.25: n glyphs 8.25 n, rounded half to even.
  Font().spacing = 0.25f;
  struct Case {
    int glyphs, width;
  } const cases[] = {{0, 0}, {1, 8}, {2, 16}, {3, 25}, {6, 50}};
  for (int language : {1, 2}) {
    Language = language;
    for (const Case& c : cases) {
      const std::string text(size_t(c.glyphs), 'x');
      EXPECT_EQ(TextOutPlain(text, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF), c.width) << c.glyphs;
      EXPECT_EQ(TextOutLang(text, "", 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF),
                language == 1 ? c.width : 0);
    }
  }
}

TEST_F(TextsTest, ColoursAndEffectReachTheFont) {
  const plat::Color red = 0xFF0000FF, blue = 0xFFFF0000;
  plat::Picture got =
      Frame([&] { TextOutWrapped("a", "a", 0, 100, kLeft, kTop, red, blue, plat::fxBlendMul); });
  // Line 1 is drawn at y + height: its top row is red, its bottom row blue.
  const uint8_t* top = got.Row(kTop + kCell) + (kLeft + 1) * 4;
  const uint8_t* bottom = got.Row(kTop + 2 * kCell - 1) + (kLeft + 1) * 4;
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 60);
  EXPECT_LT(bottom[0], 60);
  EXPECT_GT(bottom[2], 200);
  EXPECT_EQ(got.Row(kTop + kCell / 2)[(kLeft + 1) * 4], 0);  // nothing at y itself
}

TEST_F(TextsTest, WithoutFontsNothingIsDrawn) {
  SetTextFonts(nullptr);
  plat::Picture got = Frame([&] {
    EXPECT_EQ(TextOutLang("abc", "abc", 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF), 0);
    TextOutWrapped("abc", "abc", 0, 100, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, plat::fxBlendMul);
  });
  EXPECT_EQ(Lit(got), 0);
  SetTextFonts(fonts_.get());
  EXPECT_EQ(TextOutPlain("abc", 5, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF), 0);  // no such font
}

}  // namespace
