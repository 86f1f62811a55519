// Start-up, the lag timer's ticks per frame, and the order of one game tick, on the form started
// for real in a copy of the generated game folder.
#include <gtest/gtest.h>

#include "Input.h"
#include "ShellWorld.h"
#include "Texts.h"
#include "Timer.h"

using namespace shelltest;
namespace dik = plat::dik;

namespace {

class TickTest : public FormWorld {
 protected:
  void Prepare() override {
    MapSpec m;
    m.length = 3000;
    m.supplies = 0;
    m.autoGet = true;
    m.showStars = true;
    // Type 3 is a plain hostile unit, type 9 a neutral buoy.
    m.entries = Unit(3, 300) + Unit(3, 1024) + Unit(9, 1025, 500) + Unit(3, 2500);
    WriteMap(1, m);
    MapSpec m2;
    WriteMap(2, m2);
  }

  plat::VirtualClock& Clock() { return *dynamic_cast<plat::VirtualClock*>(form->Clock.get()); }

  // The mission started from the dock and its first tick run.
  void EnterMission() {
    StartMission();
    Frame();
  }
};

TEST_F(TickTest, StartUpEndsInTheDockWithEverythingLoaded) {
  EXPECT_EQ(GameState, 2);
  ASSERT_NE(Dock, nullptr);
  EXPECT_EQ(Dock->Screen, 1);
  ASSERT_NE(MouseCursor, nullptr);
  ASSERT_NE(AudioManager, nullptr);
  ASSERT_NE(PlayerShip, nullptr);
  EXPECT_EQ(PlayerShip->Money, 500);
  EXPECT_EQ(PlayerShip->Armor, 1);
  EXPECT_EQ(PlayerShip->PrimaryKind, 1);
  EXPECT_TRUE(PlayerObjects->Contains(PlayerShip));
  EXPECT_EQ(ShipTypesCount, 11);
  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(CurrentMap.Length, 3000);
  EXPECT_EQ(KeyBindings[4], 57);
  EXPECT_EQ(KeyBindings[5], 29);
  EXPECT_TRUE(DrawBackground && DrawParticles1 && DrawParticles2);
  EXPECT_TRUE(form->Timer.mayRender);
  EXPECT_FALSE(CheatMode);
  EXPECT_EQ(form->Timer.Speed(), 60);

  const std::string log = LogText();
  size_t at = 0;
  for (const char* line :
       {"fonts snad ok", "images snad ok", "render snad ok", "LoadParts snad ok", "LoadMap snad ok",
        "11 ShipTypesCount", "V\xFDpis obr\xE1zk\xF9:", "interface_w1",
        "Konec v\xFDpisu obr\xE1zk\xF9", "audiomanager snad ok"}) {
    const size_t next = log.find(std::string(line) + "\r\n", at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next;
  }
}

// The render states are applied at start-up: a picture drawn scaled is filtered between its
// texels, which a device left as it starts does not do.
TEST_F(TickTest, StartUpTurnsOnTextureFiltering) {
  plat::Device plain;
  EXPECT_FALSE(plain.settings.antialiasedTextures);
  EXPECT_TRUE(form->Device.settings.antialiasedTextures);

  plat::Picture ramp = testutil::Solid(2, 1, plat::MakeColor(0, 0, 0, 255));
  testutil::Paint(ramp, 1, 0, 1, 1, plat::MakeColor(255, 255, 255, 255));
  ASSERT_TRUE(form->Images.AddFromPicture(ramp, "ramp", 2, 1));
  plat::Image* img = form->Images[form->Images.Count() - 1];
  form->Device.Clear(plat::MakeColor(0, 0, 0, 255));
  form->MyCanvas.DrawEx(img, 0, 100, 100, 8, 0xFFFFFFFFu, false, plat::fxBlend);
  plat::Picture f;
  ASSERT_TRUE(form->Device.ReadPixels(f));
  // Across the 16 pixels the red channel climbs through grey; nearest texels give 0 or 255 only.
  int greys = 0;
  for (int x = 100; x < 116; ++x) {
    const int r = plat::ColorR(testutil::At(f, x, 102));
    if (r > 20 && r < 235) ++greys;
  }
  EXPECT_GE(greys, 4);
}

// The text routines draw with the form's fonts; a form that is gone leaves them none.
TEST_F(TickTest, AnEndedFormLeavesTheTextsNoFonts) {
  EXPECT_EQ(TextFonts, &form->Fonts);
  Stop();
  EXPECT_EQ(TextFonts, nullptr);
  EXPECT_EQ(MainForm, nullptr);
}

TEST_F(TickTest, CheatSwitchIsTheExactWord) {
  struct Case {
    std::vector<std::string> args;
    bool cheat;
  } cases[] = {
      {{"-cheat"}, true},   {{"--headless", "-cheat"}, true},
      {{"-CHEAT"}, false},  {{"--cheat"}, false},
      {{"-cheat "}, false}, {{}, false},
  };
  for (const Case& c : cases) {
    Stop();
    Start(c.args);
    EXPECT_EQ(CheatMode, c.cheat) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST_F(TickTest, EachFrameRunsTheTicksItsTimeIsWorth) {
  Frame(3);  // settle the timer's first measurement
  struct Case {
    double step;  // seconds per idle pass
    int ticks;
  } cases[] = {
      {1.0 / 60, 1}, {1.0 / 30, 2}, {0.05, 3},  // rate 20: 60 / 20
      {0.2, 8},                                 // 60 / 5 = 12, cut to 8
      {2.5, 1},                                 // a stall: rate 0 sets the lag to 1
  };
  for (const Case& c : cases) {
    Clock().SetStep(c.step);
    Frame();  // the lag from the previous step is used up
    const int before = FrameCounter;
    Frame();
    EXPECT_EQ(FrameCounter - before, c.ticks) << "step " << c.step;
  }
}

TEST_F(TickTest, TicksRunAfterTheFrameIsDrawn) {
  EnterMission();
  Frame();  // the first frame after the first tick loads the background
  ASSERT_TRUE(BackgroundLoaded);
  MapDistance = CurrentMap.Length + 200;
  Frame();
  // The frame saw Length + 200 and did not end the mission; its tick went one further.
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(MapDistance, CurrentMap.Length + 201);
  Frame();
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 6);
}

// Brightness of rows 100..119 (above the stars, below the display's texts) of the last frame.
static long BandSum(plat::Device& device) {
  plat::Picture pic;
  EXPECT_TRUE(device.ReadPixels(pic));
  long sum = 0;
  for (int y = 100; y < 120; ++y)
    for (int x = 0; x < 1024; ++x) {
      const Rgb c = At(pic, x, y);
      sum += c.r + c.g + c.b;
    }
  return sum;
}

TEST_F(TickTest, GameOverDarkensTheWholeView) {
  EnterMission();
  Frame();
  ASSERT_TRUE(BackgroundLoaded);
  Paused = true;  // nothing moves between the frames compared
  Frame();
  const long clear = BandSum(form->Device);
  ASSERT_GT(clear, 0) << "the backdrop should show in the band";
  GameOver = true;
  GameOverFade = 100;
  Frame();
  const long dark = BandSum(form->Device);
  EXPECT_NEAR(double(dark) / double(clear), 155.0 / 255.0, 0.03);
  GameOverFade = 255;
  Frame();
  EXPECT_EQ(BandSum(form->Device), 0);
}

TEST_F(TickTest, LongestMapLengthIsNoOverflow) {
  EnterMission();
  CurrentMap.Length = 2147483647;
  CurrentMap.ShowTimeRemain = true;
  Frame(3);
  EXPECT_EQ(GameState, 1);
}

TEST_F(TickTest, MissionStartsInThreeStages) {
  StartMission();
  EXPECT_EQ(GameState, 1);
  EXPECT_FALSE(StartMapRequested);
  ASSERT_NE(BottomZone, nullptr);
  EXPECT_FALSE(BackgroundCreated);
  EXPECT_EQ(MapDistance, 0);

  PlayerShip->HP = 1;
  Frame();  // draws nothing of the mission, then the first tick
  EXPECT_TRUE(BackgroundCreated);
  EXPECT_NE(Background, nullptr);
  EXPECT_FALSE(BackgroundLoaded);
  EXPECT_EQ(MapDistance, 1);
  EXPECT_EQ(PlayerShip->HP, PlayerShip->MaxHP);  // restored
  // Entries up to 1024 spawned in the first tick; the neutral at 1025 waits.
  EXPECT_EQ(Enemies->Count(), 2);
  EXPECT_EQ(CurrentMap.ObjectCount, 2);
  EXPECT_EQ(NeutralUnits->Count(), 1);  // the bottom zone

  Frame();  // loads the pictures and 50 stars, then the next tick spawns the neutral unit
  EXPECT_TRUE(BackgroundLoaded);
  EXPECT_GE(form->Particles1.Count(), 50);
  EXPECT_EQ(NeutralUnits->Count(), 2);
  EXPECT_EQ(MapDistance, 2);
}

TEST_F(TickTest, PauseStopsTheMissionAfterTheSpawnStep) {
  Paused = true;
  StartMission();
  Frame(12);
  EXPECT_EQ(MapDistance, 0);
  EXPECT_EQ(Enemies->Count(), 2);  // spawning goes on while paused
  EXPECT_TRUE(BackgroundCreated);
  EXPECT_TRUE(BackgroundLoaded);
  // One star every sixth tick (frame counter 1, 7, 13, ...) while paused; particles stand
  // still, so none expires.
  const int stars = form->Particles1.Count();
  EXPECT_GE(stars, 50);
  Frame(6);
  EXPECT_EQ(form->Particles1.Count(), stars + 1);
  // Automatic supplies at distance 0: nothing; the first-tick set-up repeats every tick.
  EXPECT_EQ(PlayerShip->SpecialEnergy, 0);
  PlayerShip->HP = 1;
  Frame();
  EXPECT_EQ(PlayerShip->HP, PlayerShip->MaxHP);

  Paused = false;
  Frame();
  EXPECT_EQ(MapDistance, 1);
  EXPECT_EQ(MouseCursor->Mode, 3);
}

TEST_F(TickTest, AutomaticSuppliesAtDistancesEndingInOne) {
  EnterMission();  // distance 0 -> 1
  EXPECT_EQ(PlayerShip->SpecialEnergy, 0);
  Frame();  // sees distance 1
  EXPECT_EQ(PlayerShip->SpecialEnergy, 1);
  Frame(9);  // distances 2..10
  EXPECT_EQ(PlayerShip->SpecialEnergy, 1);
  Frame();  // 11
  EXPECT_EQ(PlayerShip->SpecialEnergy, 2);
  // Stopped at a distance ending in one: every tick adds one.
  Frame(10);  // 12..21
  ASSERT_EQ(MapDistance, 22);
  EXPECT_EQ(PlayerShip->SpecialEnergy, 3);
  MapDistance = 31;
  Paused = true;
  Frame(4);
  EXPECT_EQ(PlayerShip->SpecialEnergy, 7);
}

TEST_F(TickTest, GameOverFadesOnOddTicksAndEndsTheMissionAsLost) {
  EnterMission();
  if (FrameCounter % 2 == 1) Frame();  // raise it on an even tick
  GameOver = true;
  const int raisedAt = FrameCounter;
  Frame();
  EXPECT_EQ(GameOverFade, 1);
  Frame();
  EXPECT_EQ(GameOverFade, 1);
  // Fade 201 is reached on tick raisedAt + 401; paused or not.
  Paused = true;
  while (FrameCounter < raisedAt + 400) Frame();
  EXPECT_EQ(GameOverFade, 200);
  EXPECT_EQ(GameState, 1);
  Frame();
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 5);
  EXPECT_FALSE(GameOver);
  EXPECT_EQ(GameOverFade, 0);
  EXPECT_EQ(CurrentMission, 1);
}

TEST_F(TickTest, GameOverStopsPlayerInput) {
  EnterMission();
  GameOver = true;
  KeyDown(dik::F3);
  Frame();
  EXPECT_TRUE(DrawBackground);
  KeyUp(dik::F3);
  Frame();
  GameOver = false;
  KeyDown(dik::F3);
  Frame();
  EXPECT_FALSE(DrawBackground);
}

TEST_F(TickTest, QuitRequestEndsTheTickAfterTheFade) {
  EnterMission();
  GameOver = true;
  if (FrameCounter % 2 == 1) Frame();
  const int fade = GameOverFade;
  const double cursorX = MouseCursor->X;
  const int distance = MapDistance;
  QuitRequested = true;
  form->Input.MouseMotion(40, 0);
  const int before = FrameCounter;
  form->TimerProcess();
  EXPECT_EQ(FrameCounter, before + 1);
  EXPECT_EQ(GameOverFade, fade + 1);
  EXPECT_TRUE(form->Terminated());
  EXPECT_EQ(MouseCursor->X, cursorX);  // the mouse was not read
  EXPECT_EQ(MapDistance, distance);
  EXPECT_FALSE(form->IdlePass());
}

TEST_F(TickTest, FireWaitsForTheFirstTicksAndShotsMoveInTheirTick) {
  EnterMission();
  const int idle = PlayerObjects->Count();  // the emplacement and its turrets
  KeyDown(dik::LControl);
  // Input sees distances 2..5: no fire.
  for (int d = 2; d <= 5; ++d) {
    PlayerShip->FireTimer = 100;  // reloaded: only the distance holds the fire back
    Frame();
    ASSERT_EQ(MapDistance, d);
    EXPECT_EQ(PlayerObjects->Count(), idle) << "distance " << d;
  }
  PlayerShip->FireTimer = 100;
  Frame();  // input sees 6
  auto shots = Members<TStrela>(PlayerObjects);
  ASSERT_FALSE(shots.empty());
  // Fired before the move pass: already moved once and aged by the purge pass.
  for (TStrela* s : shots) EXPECT_EQ(s->Age, 1);
}

TEST_F(TickTest, InstantWinCheatReturnsFromTheTick) {
  Stop();
  Start({"-cheat"});
  EnterMission();
  Frame(6);
  ASSERT_GT(MapDistance, 5);
  const int idle = PlayerObjects->Count();
  KeyDown(dik::Home);
  KeyDown(dik::F3);
  KeyDown(dik::LControl);
  Frame();
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 6);
  EXPECT_EQ(CurrentMission, 2);
  EXPECT_TRUE(DrawBackground);              // the rest of the input step did not run
  EXPECT_EQ(PlayerObjects->Count(), idle);  // nothing fired into the dock
  EXPECT_EQ(NeutralUnits->Count(), 0);
  EXPECT_EQ(MapDistance, 0);
}

TEST_F(TickTest, HomeIsNoCheatWithoutTheSwitch) {
  EnterMission();
  KeyDown(dik::Home);
  Frame();
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(CurrentMission, 1);
}

TEST_F(TickTest, StoppedScrollKeepsTheDistanceAndTheTickGoesOn) {
  EnterMission();
  Frame(3);
  ScrollStopped = true;
  const int distance = MapDistance;
  const int before = FrameCounter;
  MouseCursor->Mode = 1;
  Frame(4);
  ASSERT_EQ(FrameCounter, before + 4);
  EXPECT_EQ(MapDistance, distance);
  EXPECT_EQ(MouseCursor->Mode, 3);  // the tick went past the scroll step
  ScrollStopped = false;
  Frame(2);
  EXPECT_EQ(MapDistance, distance + 2);
}

namespace {

// The last performance line of the log, from " INFO" on (its number cut off).
std::string LastSample(const std::string& log) {
  const size_t at = log.rfind("\r\nID ");
  if (at == std::string::npos) return "";
  const size_t from = log.find(" INFO", at);
  return log.substr(from, log.find("\r\n", from) - from);
}

}  // namespace

TEST_F(TickTest, PerformanceSampleCountsTheListsTheParticlesAndTheDistance) {
  // Map 2: no stars and no entries, so nothing comes or goes while paused.
  CurrentMission = 2;
  ClearSpawnList();
  LoadMap("./data/files/mapy/2.xml");
  CurrentMap.Length = 100000;
  EnterMission();
  Frame(60);  // a second of frames: the averaged rate is 60
  Paused = true;
  const int player = PlayerObjects->Count();
  ASSERT_EQ(form->Particles1.Count() + form->Particles2.Count(), 0);
  // Counted: the player's objects, the hostile shots and the hostile units.
  new StillObject(PlayerObjects);
  for (int i = 0; i < 2; ++i) new StillObject(EnemyShots);
  for (int i = 0; i < 4; ++i) new StillObject(Enemies);
  // Not counted: the other lists.
  for (int i = 0; i < 8; ++i) new StillObject(FriendlyUnits);
  for (int i = 0; i < 16; ++i) new StillObject(NeutralUnits);
  for (int i = 0; i < 32; ++i) new StillObject(BackgroundUnits);
  for (int i = 0; i < 64; ++i) new StillObject(NeutralShots);
  for (int i = 0; i < 3; ++i) form->Particles1.Add(std::make_unique<StillParticle>());
  for (int i = 0; i < 5; ++i) form->Particles2.Add(std::make_unique<StillParticle>());
  MapDistance = 3725;
  Frame(121);  // one line every 121 samples
  const std::string want =
      " INFO -> \xE8"
      "as mapy 1:2:5 **** FPS = 60 **** ObjectCount = " +
      std::to_string(player + 1 + 2 + 4) + " **** ParticleCount = 8";
  EXPECT_EQ(LastSample(LogText()), want);
}

TEST_F(TickTest, DockTickStartsTheRequestedMissionAtOnce) {
  Frame();
  StartMapRequested = true;
  Frame();
  EXPECT_FALSE(StartMapRequested);
  EXPECT_NE(BottomZone, nullptr);
  EXPECT_EQ(MapDistance, 0);
}

}  // namespace

namespace {

class SettingsTest : public shelltest::TempFolderTest {
 protected:
  void SetUp() override {
    EnterTempFolder();
    ResetGameState();
  }
  void TearDown() override {
    ResetGameState();
    LeaveTempFolder();
  }
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
  AutosaveOn = MusicOn = SoundsOn = false;
  ShowFpsOn = true;
  Language = 1;
  bool vsync = false;
  ReadSettings("./setup.txt", vsync);
  EXPECT_TRUE(AutosaveOn);
  EXPECT_TRUE(MusicOn);
  EXPECT_TRUE(SoundsOn);
  EXPECT_FALSE(ShowFpsOn);
  EXPECT_TRUE(vsync);
  EXPECT_EQ(Language, 2);
  EXPECT_FALSE(shelltest::fs::exists("./setup.txt"));  // the reader never creates it
}

TEST_F(SettingsTest, KeysReadAsIntegersAnyNonZeroTrue) {
  struct Case {
    const char* value;
    int language;
  } cases[] = {{"1", 1}, {"5", 1}, {"0", 2}, {"yes", 2}, {"", 2}, {"-1", 1}, {"1.0", 2}};
  for (const Case& c : cases) {
    shelltest::WriteFile("./setup.txt",
                         std::string("[Setup]\r\nAutosave=0\r\nMusic=0\r\nSound=7\r\n"
                                     "ShowFPS=1\r\nVsync=0\r\nCzechLanguage=") +
                             c.value + "\r\n");
    bool vsync = true;
    ReadSettings("./setup.txt", vsync);
    EXPECT_EQ(Language, c.language) << c.value;
    EXPECT_FALSE(AutosaveOn);
    EXPECT_FALSE(MusicOn);
    EXPECT_TRUE(SoundsOn);
    EXPECT_TRUE(ShowFpsOn);
    EXPECT_FALSE(vsync);
  }
}

// Without the archive the device start fails, but every step of the device's start still ran.
class FailedStartTest : public shelltest::FormWorld {
 protected:
  void Prepare() override {
    shelltest::fs::remove("database.vtdb");
    expectStart_ = false;
  }
};

TEST_F(FailedStartTest, EveryStepRunsAndTheStartFails) {
  EXPECT_FALSE(startResult_);
  EXPECT_EQ(AudioManager, nullptr);
  EXPECT_FALSE(form->Timer.mayRender);
  EXPECT_EQ(ShipTypesCount, 11);
  EXPECT_NE(PlayerShip, nullptr);
  EXPECT_NE(Dock, nullptr);
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(ParticleImage, -1);
  EXPECT_EQ(form->Images.Find("interface_w1"), nullptr);  // the images were not loaded
  const std::string log = LogText();
  for (const char* line : {"fonts snad ok", "images snad ok", "LoadMap snad ok",
                           "11 ShipTypesCount", "Konec v\xFDpisu obr\xE1zk\xF9"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("audiomanager snad ok"), std::string::npos);
}

}  // namespace
