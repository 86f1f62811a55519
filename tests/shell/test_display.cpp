// The texts of drawn frames: the in-mission display, the end line of a won mission, the
// debug overlay and counters, the frame-rate text and the numbers over ships. The game's own
// fonts are loaded from the generated archive; each frame is compared, pixel by pixel, with a
// frame holding only the expected texts drawn by the font at their places.
#include <gtest/gtest.h>

#include "Archive.h"
#include "Fonts.h"
#include "ShellWorld.h"
#include "Texts.h"
#include "Timer.h"

using namespace shelltest;

namespace {

constexpr plat::Color kGrey = 0xFFCCCCCC;
constexpr plat::Color kWhite = 0xFFFFFFFF;
constexpr plat::Color kGreen = 0xFF00FF00, kDarkGreen = 0xFF00CC00;

struct Text {
  int font;
  std::string text;
  int x, y;
  plat::Color top, bottom;
  int effect = plat::fxBlendMul;
};

std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << "\"" << t.text << "\" font " << t.font << " at (" << t.x << ", " << t.y << ")";
}

class DisplayTest : public ShellWorld {
 protected:
  DisplayTest() { withDevice = true; }

  void SetUp() override {
    ShellWorld::SetUp();
    const fs::path archive = fs::path(KORVATAN_BINARY_DIR) / "game" / "database.vtdb";
    if (!fs::exists(archive)) FAIL() << "the generated game folder is missing";
    plat::ArchiveReader a;
    ASSERT_EQ(a.Open(archive.string()), 0);
    for (int i = 0; i < a.RecordCount(); ++i) {
      if (a.Kind(i) != plat::RecordKind::Font) continue;
      plat::FontRecord rec;
      ASSERT_EQ(a.ReadFont(i, rec), 0);
      ASSERT_TRUE(form->Fonts.AddFromRecord(rec));
    }
    ASSERT_GE(form->Fonts.Count(), 5);
    GameFonts = &form->Fonts;
    SetTextFonts(&form->Fonts);

    // The mission view with nothing of its own to draw: no pictures, layers switched off.
    Background = new TMyBackGround();
    BackgroundCreated = BackgroundLoaded = true;
    CurrentMap.Length = 100000;
    CurrentMap.ShowTimeRemain = false;
    CurrentMap.Reward = 5000;  // paid at the end, never shown
    ship->SpecialEnergy = -1;
    ship->KillScore = 1200;
    ship->BountyTotal = 30;
    ship->PickupMoney = 4;

    // Frames come from the timer at 20 passes a second; ticks are not run.
    form->Timer.onProcess = nullptr;
    form->Timer.mayRender = true;
    dynamic_cast<plat::VirtualClock&>(*form->Clock).SetStep(1.0 / 20);
    ShowHud = false;
    for (int i = 0; i < 20; ++i) form->Timer.Idle(true);
    ShowHud = true;
  }

  void TearDown() override {
    SetTextFonts(nullptr);
    GameFonts = nullptr;
    ShellWorld::TearDown();
  }

  // One frame of the game, read back.
  plat::Picture Frame() {
    form->Timer.Idle(true);
    plat::Picture pic;
    EXPECT_TRUE(form->Device.ReadPixels(pic));
    return pic;
  }

  // The texts alone, in the given order, on a cleared screen.
  plat::Picture Expected(const std::vector<Text>& texts) {
    form->Device.Clear(0x00000000);
    EXPECT_TRUE(form->Device.BeginScene());
    for (const Text& t : texts)
      form->Fonts[t.font]->TextOut(form->MyCanvas, t.text, float(t.x), float(t.y), t.top, t.bottom,
                                   t.effect);
    form->MyCanvas.Flush();
    form->Device.EndScene();
    plat::Picture pic;
    EXPECT_TRUE(form->Device.ReadPixels(pic));
    // Every expected text leaves ink in its box.
    for (const Text& t : texts) {
      const plat::Font& f = *form->Fonts[t.font];
      const int w = int(f.TextWidth(t.text)), h = int(f.TextHeight(t.text));
      bool ink = false;
      for (int y = std::max(t.y, 0); y < std::min(t.y + h, 768) && !ink; ++y)
        for (int x = std::max(t.x, 0); x < std::min(t.x + w, 1024) && !ink; ++x)
          ink = !(At(pic, x, y) == Rgb{0, 0, 0});
      EXPECT_TRUE(ink) << t << " draws nothing";
    }
    return pic;
  }

  // The frame shows these texts and nothing else.
  ::testing::AssertionResult Shows(const std::vector<Text>& texts) {
    const plat::Picture got = Frame();
    const plat::Picture want = Expected(texts);
    int differ = 0, x0 = 1024, y0 = 768, x1 = -1, y1 = -1;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        if (!(At(got, x, y) == At(want, x, y))) {
          ++differ;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (differ == 0) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << differ << " pixels differ in (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
      << "), first: got " << At(got, x0, y0) << " want " << At(want, x0, y0) << "; expected:";
    for (const Text& t : texts) r << " " << t << ";";
    return r;
  }
};

// The display's grey texts of font 0: the time left at the top, the supplies and earnings at
// the bottom.
Text TimeLeft(const std::string& s) {
  return {0, s, 460, 10, kGrey, kGrey};
}
Text Supplies(const std::string& s) {
  return {0, s, 340, 740, kGrey, kGrey};
}

TEST_F(DisplayTest, InMissionDisplayTexts) {
  const Text earnings{0, "1234", 540, 740, kGrey, kGrey};  // kill score + bounty + pickups
  const Text won{0, "Mise spln\xECna! ", 420, 340, kWhite, kWhite};
  const Text czech = TimeLeft(std::string("\xC8") + "as 1:01");
  const Text czech9 = TimeLeft(std::string("\xC8") + "as 0:09");
  struct Case {
    const char* what;
    int language;
    bool showTime;
    int length, distance, supplies;
    std::vector<Text> want;
  } cases[] = {
      {"earnings alone", 2, false, 3900, 0, -1, {earnings}},
      {"time left", 2, true, 3900, 0, -1, {TimeLeft("Time 1:05"), earnings}},
      {"Czech, supplies", 1, true, 10000, 10000 - 61 * 60, 75, {czech, Supplies("75"), earnings}},
      {"supplies 0", 2, false, 3900, 0, 0, {Supplies("0"), earnings}},
      {"9 seconds", 2, true, 3000, 3000 - 9 * 60, -1, {TimeLeft("Time 0:09"), earnings}},
      {"10 seconds", 2, true, 3000, 3000 - 10 * 60, -1, {TimeLeft("Time 0:10"), earnings}},
      {"9 seconds, Czech", 1, true, 9 * 60, 0, -1, {czech9, earnings}},
      {"2:10", 2, true, 130 * 60, 0, -1, {TimeLeft("Time 2:10"), earnings}},
      {"at the length", 2, true, 3000, 3000, -1, {TimeLeft("Time 0:00"), earnings}},
      {"past the length", 2, true, 3000, 3001, -1, {TimeLeft("Time 0:00"), earnings, won}},
      {"length + 200, Czech", 1, false, 3000, 3200, -1, {earnings, won}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Language = c.language;
    CurrentMap.ShowTimeRemain = c.showTime;
    CurrentMap.Length = c.length;
    MapDistance = c.distance;
    ship->SpecialEnergy = c.supplies;
    EXPECT_TRUE(Shows(c.want));
    EXPECT_EQ(GameState, 1);  // the mission goes on up to its length + 200
  }
}

TEST_F(DisplayTest, HiddenDisplayAndLostMission) {
  CurrentMap.ShowTimeRemain = true;
  ship->SpecialEnergy = 30;
  ShowHud = false;
  EXPECT_TRUE(Shows({}));
  // The end line is not part of the display.
  MapDistance = CurrentMap.Length + 1;
  EXPECT_TRUE(Shows({{0, "Mise spln\xECna! ", 420, 340, kWhite, kWhite}}));
  MapDistance = 0;
  // Lost: no display, the failure text in white at the fade's alpha.
  ShowHud = true;
  GameOver = true;
  GameOverFade = 100;
  Language = 2;
  EXPECT_TRUE(Shows({{3, "You have failed!", 420, 350, 0x64FFFFFF, 0x64FFFFFF}}));
  Language = 1;
  GameOverFade = 300;  // the alpha stops at 255
  EXPECT_TRUE(Shows({{3, "Prohr\xE1l jsi!", 420, 350, kWhite, kWhite}}));
}

TEST_F(DisplayTest, DebugOverlayInTheMission) {
  ShowHud = false;
  ShowDebugText = true;
  TestPart = 3;
  CurrentMap.ObjectCount = 7;
  MapDistance = 3725;
  ship->EngineSpeed = 2.5;
  ship->EngineAccel = 0.125;
  ship->VX = -1.75f;
  ship->VY = 0;
  form->Timer.SetSpeed(30);
  // Counted: the player's objects (the emplacement), hostile shots and hostile units.
  for (int i = 0; i < 2; ++i) new StillObject(EnemyShots);
  for (int i = 0; i < 3; ++i) new StillObject(Enemies);
  for (int i = 0; i < 8; ++i) new StillObject(FriendlyUnits);
  for (int i = 0; i < 4; ++i) form->Particles1.Add(std::make_unique<StillParticle>());
  for (int i = 0; i < 5; ++i) form->Particles2.Add(std::make_unique<StillParticle>());
  ASSERT_EQ(PlayerObjects->Count(), 1);
  const std::vector<Text> counters = {
      {0, "Objektu 6", 0, 10, kGreen, kGreen},
      {0, "*nase 1", 200, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "*nepratelske 2", 400, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "*AI 3", 600, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "Particles 9", 0, 20, kGreen, kGreen},
      {0, "Particles1 4", 0, 250, 0xFF00FFF0, 0xFF00FFF0},
      {0, "Particles2 5", 0, 500, 0xFF00FFF0, 0xFF00FFF0},
      {0, "Tick 30", 0, 30, kGreen, kGreen},
  };
  for (bool hitRects : {false, true}) {
    SCOPED_TRACE(hitRects ? "hit rectangles shown" : "hit rectangles hidden");
    ShowHitRects = hitRects;
    std::vector<Text> want = {
        {1, "TESTPART 3", 500, 0, kGreen, kDarkGreen},
        {1, "MapObj 7", 150, 120, kGreen, kDarkGreen},
        {1, "Vzd\xE1lenost 3725", 150, 130, kGreen, kDarkGreen},
        {1,
         "\xC8"
         "as 1:2:5",
         600, 0, 0xFFAAAAAA, kWhite},
        {1, "Speed 2,5", 0, 50, kGreen, kDarkGreen},
        {1, "Accel 0,125", 0, 60, kGreen, kDarkGreen},
        {1, "XVelocity -1,75", 0, 70, kGreen, kDarkGreen},
        {1, "YVelocity 0", 0, 80, kGreen, kDarkGreen},
        {1, "Text ON (F7) ", 80, 30, kGreen, kDarkGreen},
        {1,
         hitRects ? "Barevn\xE9 kolize (p\xF8"
                    "ep\xEDn\xE1n\xED F6)"
                  : "Neviditeln\xE9 kolize (p\xF8"
                    "ep\xEDn\xE1n\xED F6)",
         0, 110, kGreen, kDarkGreen},
    };
    want.insert(want.end(), counters.begin(), counters.end());
    EXPECT_TRUE(Shows(want));
  }
}

TEST_F(DisplayTest, CountersAndFrameRateBeforeTheMissionIsDrawn) {
  // The mission started but its background is not made yet: no mission view, no display and
  // no mission debug lines; the counters and the frame rate still show.
  BackgroundCreated = BackgroundLoaded = false;
  ShowDebugText = true;
  ShowFpsOn = true;
  form->Particles2.Add(std::make_unique<StillParticle>());
  EXPECT_TRUE(Shows({
      {0, "Objektu 1", 0, 10, kGreen, kGreen},
      {0, "*nase 1", 200, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "*nepratelske 0", 400, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "*AI 0", 600, 10, 0xFFF0FF00, 0xFFF0FF00},
      {0, "Particles 1", 0, 20, kGreen, kGreen},
      {0, "Particles1 0", 0, 250, 0xFF00FFF0, 0xFF00FFF0},
      {0, "Particles2 1", 0, 500, 0xFF00FFF0, 0xFF00FFF0},
      {0, "Tick 60", 0, 30, kGreen, kGreen},
      {4, "FPS 20", 0, 0, kWhite, kWhite},  // 20 frames a second
  }));
}

TEST_F(DisplayTest, FrameRateTextOverTheMission) {
  ShowHud = false;
  ShowFpsOn = true;
  for (int language : {1, 2}) {
    Language = language;
    EXPECT_TRUE(Shows({{4, "FPS 20", 0, 0, kWhite, kWhite}})) << "language " << language;
  }
  ShowFpsOn = false;
  EXPECT_TRUE(Shows({}));
}

TEST_F(DisplayTest, DebugNumbersOverShips) {
  ShowHud = false;
  ship->X = 210;
  ship->Y = 300;
  ship->HP = 41.6;
  ship->MaxHP = 50;
  ship->ShieldValue = 7.4;
  ship->MaxShield = 20;
  auto* enemy = new TShootingEnemy(Enemies, plat::Point2{600, 400});
  enemy->HP = 17.2;
  enemy->MaxHP = 30;
  enemy->Frame = 2;
  const std::vector<Text> numbers = {
      // Hostile units are drawn before the player's objects.
      {0, "17 / 30", 600, 381, kWhite, 0xFF666666},
      {0, "2", 620, 360, 0xFF0000FF, 0xFF0000FF},
      {0, "42 / 50", 210, 288, kWhite, 0xFF666666},
      {0, "7 / 20", 210, 276, kWhite, 0xFFFF6666},
  };
  ShowDebugNumbers = false;
  EXPECT_TRUE(Shows({}));
  ShowDebugNumbers = true;
  EXPECT_TRUE(Shows(numbers));
}

}  // namespace
