// The particle classes: star streaks, pixel debris and floating texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Archive.h"
#include "Data.h"
#include "Effects.h"
#include "Fonts.h"
#include "Numbers.h"
#include "Particles.h"
#include "platform/Headless.h"

namespace {

// A font whose printable glyphs are 6 pixels wide with an advance of 7, 10 pixels high.
plat::FontRecord TestFont() {
  plat::FontRecord rec;
  rec.name = "test";
  rec.height = 10;
  rec.atlas = testutil::Solid(8, 10, 0xFFFFFFFF);
  for (int c = 32; c < 127; c++) {
    rec.glyphs[c].x = 0;
    rec.glyphs[c].y = 0;
    rec.glyphs[c].width = 6;
    rec.glyphs[c].advance = 7;
  }
  return rec;
}

// The seed whose draws after the particle's own angle draw give `want` for the draw at
// position `index` (0-based) of draws with the given ranges.
uint32_t SeedFor(bool imageParticle, std::vector<int> ranges, size_t index, int want) {
  // Replays the draws for one seed after another. An image particle uses up one RandomFloat first,
  // and leaving that out would shift every later draw. The ranges must stand in the order in which
  // the particle draws them.
  for (uint32_t seed = 1; seed < 200000; seed++) {
    plat::SeedRandom(seed);
    if (imageParticle) plat::RandomFloat();
    int got = -1;
    for (size_t i = 0; i <= index; i++) got = plat::Random(ranges[i]);
    if (got == want) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

// Gives each test an empty particle engine and an empty font list, which GameFonts points to.
// Tests add their own pictures and fonts, create particles, then either step the engine or render
// it and read pixels back.
class EffectsTest : public testutil::HeadlessTest {
 protected:
  void SetUp() override {
    testutil::HeadlessTest::SetUp();
    ResetGameState();
    engine = std::make_unique<plat::ParticleEngine>(canvas.get(), images.get());
    fonts = std::make_unique<plat::FontList>(&device);
    GameFonts = fonts.get();
  }
  void TearDown() override {
    // The engine holds plain pointers to the canvas and images of the base fixture, so it goes
    // before the base is torn down.
    engine.reset();
    fonts.reset();
    ResetGameState();
    testutil::HeadlessTest::TearDown();
  }
  std::unique_ptr<plat::ParticleEngine> engine;
  std::unique_ptr<plat::FontList> fonts;
};

}  // namespace

TEST_F(EffectsTest, StarSpeedAndLifeFollowItsSize) {
  images->AddFromPicture(testutil::Solid(4, 4, 0xFFFFFFFF), "dot", 4, 4);
  images->AddFromPicture(testutil::Solid(4, 4, 0xFFFFFFFF), "sh1", 4, 4);
  // Speed is 0.75 times the size and life is the 1024 pixel width divided by the speed, rounded.
  // Draw 49 gives size 3.94, speed 2.955 and 1024 / 2.955 = 346.5, so 347 ticks.
  struct {
    int sizeDraw;
    float speed;
    int life;
  } cases[] = {{0, 0.75f, 1365}, {49, 2.955f, 347}, {10, 1.2f, 853}};
  for (const auto& c : cases) {
    // The star draws its height from 512 values first and its size from 50 second, so the size is
    // the draw at index 1.
    plat::SeedRandom(SeedFor(true, {512, 50}, 1, c.sizeDraw));
    TFastStar* star = TFastStar::Create(engine.get());
    ASSERT_NE(star, nullptr);
    const float s = float(c.sizeDraw * 0.06 + 1);
    EXPECT_FLOAT_EQ(star->size.x, s);
    EXPECT_FLOAT_EQ(star->size.y, s);
    EXPECT_NEAR(star->vel.x, -c.speed, 1e-5);
    EXPECT_FLOAT_EQ(star->vel.y, 0);
    EXPECT_EQ(star->life, c.life);
    EXPECT_FLOAT_EQ(star->pos.x, 1024);
    EXPECT_GE(star->pos.y, 0);
    EXPECT_LT(star->pos.y, 512);
    EXPECT_EQ(star->z, 500);
    EXPECT_EQ(star->imageIndex, 0);  // one place before "sh1"
    EXPECT_EQ(star->effect, 0x211);
    EXPECT_FALSE(star->fade);
    const plat::Color col = star->colors[0];
    // The colour is 0x88888888 plus a whole multiple of 0x11111111, which keeps all four channels
    // equal.
    EXPECT_EQ((col - 0x88888888u) % 0x11111111u, 0u);
    EXPECT_GE(col, 0x88888888u);
    EXPECT_LE(col, 0xDDDDDDDDu);
    for (const plat::Color corner : star->colors) EXPECT_EQ(corner, col);
  }
}

// With "sh1" as the first picture nothing stands before it, and in the second layout it is absent.
// Both must give a negative index that rendering accepts.
TEST_F(EffectsTest, StarWithoutAPictureBeforeSh1DrawsNothing) {
  for (int layout = 0; layout < 2; layout++) {
    images->Clear();
    if (layout == 0)
      images->AddFromPicture(testutil::Solid(4, 4, 0xFFFFFFFF), "sh1", 4, 4);
    else
      images->AddFromPicture(testutil::Solid(4, 4, 0xFFFFFFFF), "other", 4, 4);
    engine->Clear();
    TFastStar* star = TFastStar::Create(engine.get());
    EXPECT_LT(star->imageIndex, 0);
    // Moves the star under the pixel that is read, so a black pixel proves that nothing was drawn.
    star->pos = {500, 300};
    device.Clear(0xFF000000);
    engine->Render();
    EXPECT_TRUE(testutil::Near(Pixel(500, 300), 0xFF000000));
  }
}

TEST_F(EffectsTest, FragmentSlowsToAStopAndDiesAt64) {
  // A seed for x = 4.5 (draw 19) and y = -5 (draw 0).
  uint32_t seed = 1;
  for (; seed < 400000; seed++) {
    plat::SeedRandom(seed);
    const int a = plat::Random(20);
    const int b = plat::Random(20);
    if (a == 19 && b == 0) break;
  }
  // The search used up the draws, so the seed is set again for the fragment to get the same two.
  plat::SeedRandom(seed);
  TFragment_pixel* f = TFragment_pixel::Create(engine.get(), {200, 100}, 0x0000FF);
  EXPECT_FLOAT_EQ(f->vel.x, 4.5f);
  EXPECT_FLOAT_EQ(f->vel.y, -5.0f);
  EXPECT_EQ(f->life, 64);
  EXPECT_EQ(f->z, 100);
  EXPECT_EQ(f->DrawFx, 0x511);
  // Each update takes 1/64 of the starting speed away, so 1/64 is left after 63 updates; the 64th
  // ends the fragment.
  for (int i = 0; i < 63; i++) engine->Update();
  ASSERT_EQ(engine->Count(), 1);
  EXPECT_FLOAT_EQ(f->vel.x, 4.5f / 64);
  EXPECT_FLOAT_EQ(f->vel.y, -5.0f / 64);
  engine->Update();
  EXPECT_EQ(engine->Count(), 0);
}

TEST_F(EffectsTest, FragmentVelocityDraws) {
  for (uint32_t seed = 1; seed <= 30; seed++) {
    plat::SeedRandom(seed);
    const int a = plat::Random(20);
    const int b = plat::Random(20);
    plat::SeedRandom(seed);
    TFragment_pixel* f = TFragment_pixel::Create(engine.get(), {10, 20}, 0x123456);
    EXPECT_FLOAT_EQ(f->vel.x, (a - 10) / 2.0f);
    EXPECT_FLOAT_EQ(f->vel.y, (b - 10) / 2.0f);
    EXPECT_FLOAT_EQ(f->accel.x, -f->vel.x / 64);
    EXPECT_FLOAT_EQ(f->pos.x, 10);
    EXPECT_FLOAT_EQ(f->pos.y, 20);
    EXPECT_EQ(f->Color, 0x123456u);
  }
}

TEST_F(EffectsTest, FragmentFadesAsItAges) {
  // Brightness is the share of life left: at age 32 it is 255 * 32 / 64 = 127.5, about 128, and at
  // 63 it is 255 / 64, about 4.
  struct {
    int age;
    int red;
  } cases[] = {{0, 255}, {32, 128}, {63, 4}};
  for (const auto& c : cases) {
    engine->Clear();
    TFragment_pixel* f = TFragment_pixel::Create(engine.get(), {300, 200}, 0x0000FF);
    f->vel = f->accel = {0, 0};
    f->age = c.age;
    device.Clear(0xFF000000);
    engine->Render();
    EXPECT_TRUE(testutil::Near(Pixel(300, 200), plat::MakeColor(uint8_t(c.red), 0, 0), 2))
        << "age " << c.age;
  }
}

// With a life of 96 the text fades in until age 24, is opaque through 48 and then fades out to the
// end.
TEST_F(EffectsTest, TextAlphaOverItsLife) {
  struct {
    int age, alpha;
  } cases[] = {{0, 0},    {1, 8},    {23, 244}, {24, 255}, {30, 255},
               {48, 255}, {49, 250}, {72, 128}, {95, 6}};
  for (const auto& c : cases) EXPECT_EQ(TText::AlphaAt(c.age, 96), c.alpha) << "age " << c.age;
}

TEST_F(EffectsTest, TextIsCentredRisesAndLeavesItsScaleOnTheFont) {
  ASSERT_TRUE(fonts->AddFromRecord(TestFont()));
  ASSERT_TRUE(fonts->AddFromRecord(TestFont()));
  (*fonts)[1]->scale = 2;
  TText* t = TText::Create(engine.get(), "abcd", 1, 400, 300, 1.0, 0xFFFFFF00);
  ASSERT_NE(t->Font, nullptr);
  // Create overwrites the font's scale of 2 with its own 1.0, so the width below is measured at
  // the scale the text was centred with. The height of 10 puts the top at 300 - 5 = 295.
  EXPECT_FLOAT_EQ((*fonts)[1]->scale, 1.0f);  // kept for every later user
  const float w = (*fonts)[1]->TextWidth("abcd");
  EXPECT_FLOAT_EQ(t->pos.x, 400 - w / 2);
  EXPECT_FLOAT_EQ(t->pos.y, 295);
  EXPECT_EQ(t->life, 96);
  EXPECT_EQ(t->z, 512);
  EXPECT_FLOAT_EQ(t->vel.y, -0.5f);
  EXPECT_EQ(t->Text, "abcd");
  EXPECT_EQ(t->FontIndex, 1);
  for (int i = 0; i < 96; i++) engine->Update();
  EXPECT_EQ(engine->Count(), 0);
}

TEST_F(EffectsTest, TextDrawsWithItsFade) {
  ASSERT_TRUE(fonts->AddFromRecord(TestFont()));
  TText* t = TText::Create(engine.get(), "MMMMMM", 0, 500, 300, 1.0, 0xFFFFFFFF);
  t->vel = {0, 0};
  // The glyphs shade from the faded colour at the top to opaque white at the bottom.
  device.Clear(0xFF000000);
  engine->Render();
  EXPECT_LT(plat::ColorR(Pixel(500, 295)), 40);  // age 0: the top row nearly transparent
  EXPECT_GT(plat::ColorR(Pixel(500, 304)), 200);
  // Age 30 lies in the opaque stretch, so the top row must now be bright as well.
  t->age = 30;
  device.Clear(0xFF000000);
  engine->Render();
  EXPECT_GT(plat::ColorR(Pixel(500, 295)), 230);
}

TEST_F(EffectsTest, TextWithoutFontDrawsNothing) {
  // The font list is empty, so index 5 finds nothing. Without a font there is no text size, and
  // the position stays uncentred.
  TText* t = TText::Create(engine.get(), "abc", 5, 100, 200, 1.0, 0xFFFFFFFF);
  EXPECT_EQ(t->Font, nullptr);
  EXPECT_FLOAT_EQ(t->pos.x, 100);
  EXPECT_FLOAT_EQ(t->pos.y, 200);
  t->age = 30;
  device.Clear(0xFF000000);
  engine->Render();
  EXPECT_TRUE(testutil::Near(Pixel(100, 200), 0xFF000000));
  GameFonts = nullptr;
  EXPECT_EQ(TText::Create(engine.get(), "abc", 0, 1, 2, 1.0, 0)->Font, nullptr);
  // A missing engine gives no text at all, whereas a missing font still gives a particle.
  EXPECT_EQ(TText::Create(nullptr, "abc", 0, 1, 2, 1.0, 0), nullptr);
}
