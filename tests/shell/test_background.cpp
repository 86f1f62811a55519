// The parallax background: pictures loaded per mission, the strips' copies and positions read
// back from the headless renderer, and the backdrop.
#include <gtest/gtest.h>

#include "Files.h"
#include "ShellWorld.h"
#include "platform/Pipes.h"

using namespace shelltest;

namespace {

// One colour per pattern of a strip.
const Rgb kPattern[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
const Rgb kBlack{0, 0, 0};

class BackgroundTest : public ShellWorld {
 protected:
  BackgroundTest() { withDevice = true; }

  void SetUp() override {
    ShellWorld::SetUp();
    CurrentMission = 1;
    CurrentMap.Length = 3000;
  }

  // A strip picture of `patterns` 256-pixel patterns in the colours above.
  static plat::Picture StripPicture(int patterns, int height = 256) {
    plat::Picture pic = Solid(256 * patterns, height);
    for (int p = 0; p < patterns; ++p)
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 256; ++x) {
          uint8_t* px = pic.Row(y) + size_t(256 * p + x) * 4;
          px[0] = uint8_t(kPattern[p % 4].r);
          px[1] = uint8_t(kPattern[p % 4].g);
          px[2] = uint8_t(kPattern[p % 4].b);
        }
    return pic;
  }

  // Loads the strip as the back strip with the given scroll settings.
  void UseStrip(int patterns, int moves, int delay) {
    fs::create_directories("data/parallax");
    ASSERT_TRUE(plat::WritePng("data/parallax/1_back_down.png", StripPicture(patterns)));
    CurrentMap.ParallaxBackDownMoves = moves;
    CurrentMap.ParallaxBackDownDelay = delay;
    TMyBackGround bg;
    bg.Load();
    ASSERT_NE(BackStrip.Image, nullptr);
    ASSERT_EQ(BackStrip.Length, 256 * patterns);
  }

  plat::Picture DrawStrip(int distance) {
    form->Device.Clear(0xFF000000);
    EXPECT_TRUE(form->Device.BeginScene());
    Background->DrawLayer(distance, BackStrip, 256);
    form->MyCanvas.Flush();
    form->Device.EndScene();
    plat::Picture pic;
    EXPECT_TRUE(form->Device.ReadPixels(pic));
    return pic;
  }

  // The pattern seen at column x of the strip's rows (-1 for none).
  static int PatternAt(const plat::Picture& pic, int x) {
    const Rgb c = At(pic, x, 600);
    for (int p = 0; p < 4; ++p)
      if (c == kPattern[p]) return p;
    return -1;
  }

  void SetUpBackground() { Background = new TMyBackGround(); }
};

TEST_F(BackgroundTest, WorkedExampleOfTwoCopies) {
  SetUpBackground();
  UseStrip(4, 2, 0);
  EXPECT_EQ(StripCopies(3000, BackStrip), 3);  // (1500 + 1024 + 0) div 1024 + 1
  plat::Picture pic = DrawStrip(101);          // scroll 50
  // Copy 1 at -50, 206, 462, 718; copy 2's first pattern at 974.
  struct Probe {
    int x, pattern;
  } probes[] = {{0, 0},   {205, 0}, {206, 1}, {461, 1}, {462, 2},
                {717, 2}, {718, 3}, {973, 3}, {974, 0}, {1023, 0}};
  for (const Probe& p : probes) EXPECT_EQ(PatternAt(pic, p.x), p.pattern) << "x " << p.x;
  // All at y = 512: the rows above are empty.
  EXPECT_EQ(At(pic, 100, 511), kBlack);
  EXPECT_EQ(At(pic, 100, 512), kPattern[0]);
  EXPECT_EQ(At(pic, 100, 767), kPattern[0]);
}

TEST_F(BackgroundTest, StandingStripWithDelay) {
  SetUpBackground();
  UseStrip(2, 0, 100);  // 512 wide, moved 100 to the left
  // (3000 + 1024 + 100) div 512 + 1 = 9 copies.
  EXPECT_EQ(StripCopies(3000, BackStrip), 9);
  for (int distance : {0, 777}) {
    plat::Picture pic = DrawStrip(distance);
    struct Probe {
      int x, pattern;
    } probes[] = {{0, 0}, {155, 0}, {156, 1}, {411, 1}, {412, 0}, {668, 1}, {924, 0}};
    for (const Probe& p : probes)
      EXPECT_EQ(PatternAt(pic, p.x), p.pattern) << "x " << p.x << " at distance " << distance;
  }
}

TEST_F(BackgroundTest, NegativeMovesRoundScrollDownAndSpanTowardZero) {
  SetUpBackground();
  UseStrip(4, -2, 0);
  // span = 3000 div -2 = -1500: (-1500 + 1024) div 1024 + 1 = 1 copy.
  EXPECT_EQ(StripCopies(3000, BackStrip), 1);
  plat::Picture pic = DrawStrip(101);  // scroll = floor(-50.5) = -51
  EXPECT_EQ(PatternAt(pic, 50), -1);
  EXPECT_EQ(PatternAt(pic, 51), 0);
  EXPECT_EQ(PatternAt(pic, 307), 1);
  EXPECT_EQ(PatternAt(pic, 1023), 3);
}

TEST_F(BackgroundTest, CopyCountTable) {
  // copies = (span + 1024 + Delay) div Length + 1, span = map length div Moves (or the map
  // length when Moves is 0), division truncating toward zero.
  struct Case {
    int mapLength, moves, delay, length, copies;
  } cases[] = {
      {3000, 2, 0, 1024, 3},
      {3000, 0, 0, 1024, 4},
      {3000, 1, 0, 512, 8},
      {0, 0, 0, 1024, 2},
      {3000, -2, 0, 1024, 1},
      {3000, 3, -3000, 1024, 1},
      {3000, 1, -5048, 1024, 0},
      {3000, 1, -6100, 1024, -1},
      {3000, 0, 100, 512, 9},
      {3001, 2, 0, 1024, 3},
      {-2147483647 - 1, -1, 0, 256, 8388613},  // no overflow
  };
  for (const Case& c : cases) {
    RParallaxLayer s;
    s.Moves = c.moves;
    s.Delay = c.delay;
    s.Length = c.length;
    EXPECT_EQ(StripCopies(c.mapLength, s), c.copies)
        << c.mapLength << " " << c.moves << " " << c.delay << " " << c.length;
  }
  RParallaxLayer none;
  EXPECT_EQ(StripCopies(3000, none), 0);  // no picture: no length, nothing to lay
}

TEST_F(BackgroundTest, NoCopiesDrawNothing) {
  SetUpBackground();
  // Moves -1: span -3000, (-3000 + 1024) div 1024 + 1 = 0; the first copy would sit at x = 0.
  UseStrip(4, -1, 0);
  EXPECT_EQ(StripCopies(3000, BackStrip), 0);
  plat::Picture pic = DrawStrip(0);
  for (int x : {0, 500, 1023}) EXPECT_EQ(PatternAt(pic, x), -1) << x;
}

TEST_F(BackgroundTest, LongMapDrawsOnlyTheVisibleCopies) {
  SetUpBackground();
  CurrentMap.Length = 2000000;
  UseStrip(1, 1, 0);  // one pattern, a copy every 256 pixels
  plat::Picture pic = DrawStrip(1000000 + 10);
  EXPECT_EQ(PatternAt(pic, 0), 0);
  EXPECT_EQ(PatternAt(pic, 245), 0);
  EXPECT_EQ(PatternAt(pic, 1023), 0);
}

TEST_F(BackgroundTest, PictureSmallerThanOnePatternIsNoPicture) {
  SetUpBackground();
  fs::create_directories("data/parallax");
  ASSERT_TRUE(plat::WritePng("data/parallax/1_front_down.png", Solid(200, 256)));
  ASSERT_TRUE(plat::WritePng("data/parallax/1_back_down.png", Solid(512, 100)));
  CurrentMap.ParallaxFrontDownMoves = 2;
  CurrentMap.ParallaxBackDownMoves = 2;
  const int images = form->Images.Count();
  Background->Load();
  EXPECT_EQ(FrontStrip.Image, nullptr);
  EXPECT_EQ(BackStrip.Image, nullptr);
  EXPECT_EQ(form->Images.Count(), images);
  EXPECT_TRUE(BackgroundLoaded);
  plat::Picture pic;
  form->Device.Clear(0xFF000000);
  ASSERT_TRUE(form->Device.BeginScene());
  Background->DrawLayer(101, FrontStrip, 256);
  Background->DrawLayer(101, BackStrip, 256);
  form->MyCanvas.Flush();
  form->Device.EndScene();
  ASSERT_TRUE(form->Device.ReadPixels(pic));
  EXPECT_EQ(At(pic, 100, 600), kBlack);
}

TEST_F(BackgroundTest, LoadLogsTheStripsReleasesTheOldPicturesAndSkipsMissingFiles) {
  SetUpBackground();
  fs::create_directories("data/parallax");
  fs::create_directories("data/space");
  ASSERT_TRUE(plat::WritePng("data/parallax/1_front_down.png", StripPicture(2)));
  plat::Picture space = Solid(1024, 768, 0, 0, 0);
  for (int i = 0; i < 12; ++i) {  // pattern i gets red = 20 * (i + 1)
    const int px = 256 * (i % 4), py = 256 * (i / 4);
    for (int y = py; y < py + 256; ++y)
      for (int x = px; x < px + 256; ++x) space.Row(y)[size_t(x) * 4] = uint8_t(20 * (i + 1));
  }
  ASSERT_TRUE(plat::WriteJpeg("data/space/1.jpg", space, 100));
  CurrentMap.ParallaxFrontDownMoves = 3;
  CurrentMap.ParallaxFrontDownDelay = 7;
  const int images = form->Images.Count();
  Background->Load();
  ASSERT_NE(FrontStrip.Image, nullptr);
  EXPECT_EQ(BackStrip.Image, nullptr);  // no file
  ASSERT_NE(SpaceImage, nullptr);
  EXPECT_EQ(FrontStrip.Length, 512);
  EXPECT_EQ(FrontStrip.Moves, 3);
  EXPECT_EQ(FrontStrip.Delay, 7);
  EXPECT_EQ(form->Images.Count(), images + 2);

  // The backdrop: twelve patterns in three rows of four, not scrolled.
  form->Device.Clear(0xFF000000);
  ASSERT_TRUE(form->Device.BeginScene());
  Background->DrawSpace();
  form->MyCanvas.Flush();
  form->Device.EndScene();
  plat::Picture pic;
  ASSERT_TRUE(form->Device.ReadPixels(pic));
  for (int i = 0; i < 12; ++i)
    EXPECT_NEAR(At(pic, 256 * (i % 4) + 128, 256 * (i / 4) + 128).r, 20 * (i + 1), 3) << i;

  // The next mission's load releases these before adding its own.
  CurrentMission = 2;
  Background->Load();
  EXPECT_EQ(FrontStrip.Image, nullptr);
  EXPECT_EQ(SpaceImage, nullptr);
  EXPECT_EQ(form->Images.Count(), images);

  const std::string log = LogText();
  const auto f1 = log.find("./data/parallax/1_front_down.png\r\n");
  const auto b1 = log.find("./data/parallax/1_back_down.png\r\n");
  const auto f2 = log.find("./data/parallax/2_front_down.png\r\n");
  const auto b2 = log.find("./data/parallax/2_back_down.png\r\n");
  ASSERT_NE(f1, std::string::npos);
  ASSERT_NE(b1, std::string::npos);
  ASSERT_NE(f2, std::string::npos);
  ASSERT_NE(b2, std::string::npos);
  EXPECT_LT(f1, b1);
  EXPECT_LT(b1, f2);
  EXPECT_LT(f2, b2);
  EXPECT_EQ(log.find("space"), std::string::npos);  // the backdrop's name is not logged
}

TEST_F(BackgroundTest, PipesInPlaceOfThePicturesAreNoPictures) {
  // Each picture is used when its file exists: a pipe is no file.
  SetUpBackground();
  testutil::PipeWatch watch;
  for (const char* f :
       {"data/parallax/1_front_down.png", "data/parallax/1_back_down.png", "data/space/1.jpg"})
    ASSERT_TRUE(watch.Add(f)) << f;
  const int images = form->Images.Count();
  Background->Load();
  EXPECT_EQ(FrontStrip.Image, nullptr);
  EXPECT_EQ(BackStrip.Image, nullptr);
  EXPECT_EQ(SpaceImage, nullptr);
  EXPECT_EQ(form->Images.Count(), images);
  EXPECT_TRUE(BackgroundLoaded);
  EXPECT_EQ(watch.Held(), 0) << "the load waited for a writer on a pipe";
}

}  // namespace
