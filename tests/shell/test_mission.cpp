// Mission start and end with real map files: the bottom zone, the table of win, loss and wrap,
// rewards, upgrades and the autosave; the form's keys; the win test; the exception policy.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "SAudio.h"
#include "SaveGame.h"
#include "ShellWorld.h"
#include "Sound.h"
#include "platform/Pipes.h"

using namespace shelltest;

namespace {

constexpr int kLength[] = {0, 3000, 4000, 5000};
constexpr int kReward[] = {0, 800, 1200, 2000};
constexpr int kTech[] = {0, 500, 300, 100};
constexpr int kStory[] = {0, 2, 3, 1};

class MissionTest : public FormWorld {
 protected:
  void Prepare() override {
    for (int n = 1; n <= 3; ++n) {
      MapSpec m;
      m.length = kLength[n];
      m.reward = kReward[n];
      m.tech = kTech[n];
      m.storyAfter = kStory[n];
      m.supplies = 10 * n;
      m.ground = n == 2 ? 0 : 80;
      m.entries = Unit(3, 300, 100) + Unit(11, 2000, 300) + Unit(4, 2500, 200);
      WriteMap(n, m);
    }
  }

  static bool SaveExists() { return fs::exists("./data/save/save10.sav"); }
};

TEST_F(MissionTest, StartMapPreparesTheBottomZone) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    CurrentMission = n;
    ClearSpawnList();
    LoadMap("./data/files/mapy/" + std::to_string(n) + ".xml");
    PlayerShip->KillScore = 5;
    PlayerShip->BountyTotal = 6;
    PlayerShip->PickupMoney = 7;
    PlayerShip->MissionProgress = 8;
    StartMission();
    EXPECT_FALSE(StartMapRequested);
    EXPECT_EQ(PlayerShip->KillScore + PlayerShip->BountyTotal + PlayerShip->PickupMoney +
                  PlayerShip->MissionProgress,
              0);
    ASSERT_NE(BottomZone, nullptr);
    EXPECT_TRUE(NeutralUnits->Contains(BottomZone));
    EXPECT_FLOAT_EQ(BottomZone->X, -80);
    EXPECT_FLOAT_EQ(BottomZone->Y, 0);
    EXPECT_EQ(BottomZone->VX, 0);
    EXPECT_EQ(BottomZone->VY, 0);
    auto* zone = dynamic_cast<TShootingEnemy*>(BottomZone);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->MaxVX, 0);
    EXPECT_EQ(zone->MaxVY, 0);
    EXPECT_EQ(zone->HP, 999999);
    if (n == 1) {
      ASSERT_EQ(zone->RectCount, 1);
      EXPECT_EQ(zone->Rects[1].left, 80);
      EXPECT_EQ(zone->Rects[1].top, 768 - 80);
      EXPECT_EQ(zone->Rects[1].right - zone->Rects[1].left, 1024);
      EXPECT_EQ(zone->Rects[1].bottom - zone->Rects[1].top, 80);
    } else {
      EXPECT_EQ(zone->RectCount, 0);  // no ground: nothing to collide with
    }
    form->EndMap(false);
    EXPECT_EQ(BottomZone, nullptr);
  }
}

TEST_F(MissionTest, EndMapTableOfWinLossAndWrap) {
  struct Case {
    const char* what;
    int mission;
    bool won, autosave;
    int nextMission, round, screen;
    int money;  // with 700 before, earnings 120 + 30 + 5
    bool saved;
  } cases[] = {
      {"win with a next map", 1, true, true, 2, 0, 6, 700 + 155 + 800, true},
      {"win of the middle map", 2, true, true, 3, 0, 6, 700 + 155 + 1200, true},
      {"win of the last map wraps", 3, true, true, 1, 1, 6, 500 + 155 + 2000, true},
      {"loss", 2, false, true, 2, 0, 5, 700, false},
      {"win without autosave", 1, true, false, 2, 0, 6, 700 + 155 + 800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("./data/save/save10.sav");
    AutosaveOn = c.autosave;
    PlayMission(c.mission);
    TPlayerShip& ship = *PlayerShip;
    ship.Money = 700;
    ship.CampaignRound = 0;
    ship.KillScore = 120;
    ship.BountyTotal = 30;
    ship.PickupMoney = 5;
    ship.Progress = 100;
    ship.MissionProgress = 40;
    LastStoryAfter = LastMissionReward = -7;
    PendingBuyKind = 4;
    ScrollStopped = true;
    LiqueurUnit = dynamic_cast<TShootingEnemy*>(Enemies->First);
    const int prototypes = Prototypes->Count();

    form->EndMap(c.won);

    EXPECT_EQ(GameState, 2);
    EXPECT_EQ(Dock->Screen, c.screen);
    EXPECT_EQ(MapDistance, 0);
    EXPECT_FALSE(ScrollStopped);
    EXPECT_EQ(MouseCursor->Mode, 1);
    EXPECT_EQ(CurrentMission, c.nextMission);
    EXPECT_EQ(ship.CampaignRound, c.round);
    EXPECT_EQ(ship.Money, c.money);
    EXPECT_EQ(ship.Progress, c.won ? 100 + 40 + kTech[c.mission] : 100);
    EXPECT_EQ(LastStoryAfter, c.won ? kStory[c.mission] : -7);
    EXPECT_EQ(LastMissionReward, c.won ? kReward[c.mission] : -7);
    // The next map (or the same after a loss) with all its entries.
    EXPECT_EQ(CurrentMap.Length, kLength[c.nextMission]);
    EXPECT_EQ(CurrentMap.ObjectCount, 3);
    EXPECT_EQ(ship.SpecialEnergy, 10 * c.nextMission);
    // Lists emptied but for the emplacement and its turrets; prototypes kept.
    EXPECT_EQ(PlayerObjects->Count(), 1 + ship.TurretCount);
    for (TManager* l :
         {EnemyShots, NeutralShots, Enemies, FriendlyUnits, NeutralUnits, BackgroundUnits})
      EXPECT_EQ(l->Count(), 0);
    EXPECT_EQ(Prototypes->Count(), prototypes);
    EXPECT_EQ(form->Particles1.Count() + form->Particles2.Count(), 0);
    EXPECT_EQ(PendingBuyKind, 0);
    EXPECT_EQ(BottomZone, nullptr);
    EXPECT_EQ(LiqueurUnit, nullptr);
    EXPECT_FALSE(BackgroundCreated);
    EXPECT_FALSE(BackgroundLoaded);
    EXPECT_FALSE(GameOver);

    EXPECT_EQ(SaveExists(), c.saved);
    if (c.saved) {
      RSaveGame rec;
      ASSERT_TRUE(ReadSaveRecord("./data/save/save10.sav", rec));
      EXPECT_EQ(rec.Mission, c.nextMission);
      EXPECT_EQ(rec.Money, c.money);
      EXPECT_EQ(rec.MapName, "Map " + std::to_string(c.nextMission));
    }
    // The next mission starts clean: no purchase carried over.
    StartMission();
    Frame();
    EXPECT_EQ(NeutralUnits->Count(), 1);  // the bottom zone only
    form->EndMap(false);
  }
}

TEST_F(MissionTest, PipesInPlaceOfTheNextMapAndTheAutosave) {
  // Map 3 a pipe: the win of map 2 wraps to the first map as when map 3 is missing. The autosave
  // into a pipe fails, is logged with the file's name, and the game goes on in the dock.
  testutil::PipeWatch watch;
  fs::remove("./data/files/mapy/3.xml");
  fs::remove("./data/save/save10.sav");
  ASSERT_TRUE(watch.Add("./data/files/mapy/3.xml"));
  ASSERT_TRUE(watch.Add("./data/save/save10.sav"));
  AutosaveOn = true;
  PlayMission(2);
  TPlayerShip& ship = *PlayerShip;
  ship.Money = 700;
  ship.CampaignRound = 0;
  ship.KillScore = ship.BountyTotal = ship.PickupMoney = 0;

  form->EndMap(true);

  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 6);
  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(ship.CampaignRound, 1);
  EXPECT_EQ(ship.Money, 500 + kReward[2]);
  EXPECT_EQ(CurrentMap.Length, kLength[1]);
  EXPECT_TRUE(testutil::IsPipe("./data/files/mapy/3.xml"));
  EXPECT_TRUE(testutil::IsPipe("./data/save/save10.sav"));
  const std::string log = LogText();
  EXPECT_NE(log.find("./data/save/save10.sav"), std::string::npos) << log;
  // The next mission plays.
  StartMission();
  Frame(3);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(watch.Held(), 0) << "the game waited for a writer on a pipe";
}

TEST_F(MissionTest, WinUnlocksUpgradesByProgress) {
  // Progress after the win: 100 + 40 + 500 = 640.
  std::vector<int> tech;
  for (int i = 1; i <= 9; ++i) tech.push_back(UpgradeTypes[i].Tech);
  PlayMission(1);
  PlayerShip->Progress = 100;
  PlayerShip->MissionProgress = 40;
  for (int i = 1; i <= 9; ++i) PlayerShip->Upgrades[i] = false;
  PlayerShip->Upgrades[9] = true;  // owned: never taken away
  form->EndMap(true);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(PlayerShip->Upgrades[i], i == 9 || tech[size_t(i - 1)] <= 640)
        << "upgrade " << i << " tech " << tech[size_t(i - 1)];
  // Reaching a Tech value exactly unlocks it.
  PlayMission(2);
  PlayerShip->Progress = tech[2] - 300;  // + map 2's 300
  PlayerShip->MissionProgress = 0;
  PlayerShip->Upgrades[3] = false;
  form->EndMap(true);
  EXPECT_TRUE(PlayerShip->Upgrades[3]);
}

TEST_F(MissionTest, LossKeepsCampaignAndUpgrades) {
  PlayMission(2);
  PlayerShip->Upgrades[2] = true;
  PlayerShip->Progress = 77;
  PlayerShip->Money = 321;
  PlayerShip->KillScore = 999;
  form->EndMap(false);
  EXPECT_EQ(CurrentMission, 2);
  EXPECT_TRUE(PlayerShip->Upgrades[2]);
  EXPECT_EQ(PlayerShip->Progress, 77);
  EXPECT_EQ(PlayerShip->Money, 321);
}

TEST_F(MissionTest, EscapeAndPauseKeys) {
  // Esc in a mission: lost at once, even during the game-over fade.
  PlayMission(1);
  GameOver = true;
  GameOverFade = 150;
  form->FormKeyDown(27, false);
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 5);
  EXPECT_EQ(CurrentMission, 1);
  EXPECT_FALSE(GameOver);

  // In the dock: back to the main menu, but not from the completed screen.
  struct Case {
    int screen, after;
  } cases[] = {{5, 1}, {3, 1}, {2, 1}, {1, 1}, {6, 6}};
  for (const Case& c : cases) {
    Dock->Screen = c.screen;
    form->FormKeyDown(27, false);
    EXPECT_EQ(Dock->Screen, c.after) << c.screen;
    EXPECT_EQ(GameState, 2);
  }

  // P pauses in any state, and the pause carries into the next mission.
  Dock->Screen = 1;
  form->FormKeyDown(80, false);
  EXPECT_TRUE(Paused);
  PlayMission(1);
  EXPECT_EQ(MapDistance, 0);
  form->FormKeyDown(80, false);
  EXPECT_FALSE(Paused);
  Frame();
  EXPECT_EQ(MapDistance, 1);
  // Return without Alt does nothing; with Alt it switches between full screen and a window,
  // in a mission and in the dock alike.
  const bool windowed = form->Device.settings.windowed;
  form->FormKeyDown(13, false);
  EXPECT_EQ(form->Device.settings.windowed, windowed);
  form->FormKeyDown(13, true);
  EXPECT_EQ(form->Device.settings.windowed, !windowed);
  EXPECT_EQ(GameState, 1);
  form->FormKeyDown(65, true);  // Alt with another key
  EXPECT_EQ(form->Device.settings.windowed, !windowed);
  form->EndMap(false);
  form->FormKeyDown(13, true);
  EXPECT_EQ(form->Device.settings.windowed, windowed);
  EXPECT_EQ(GameState, 2);
}

// The silent sound system, with the music files it is asked to open written down.
class OpenedMusic : public plat::SoundSystem {
 public:
  explicit OpenedMusic(std::vector<std::string>& opened)
      : opened_(opened), silent_(plat::CreateSilentSound()) {}
  void SetBufferSize(int ms) override { silent_->SetBufferSize(ms); }
  bool Init(int rate, int channels, int flags) override {
    return silent_->Init(rate, channels, flags);
  }
  plat::SoundHandle StreamOpen(const std::string& path, int mode) override {
    opened_.push_back(path);
    return silent_->StreamOpen(path, mode);
  }
  int StreamPlay(int channel, plat::SoundHandle stream) override {
    return silent_->StreamPlay(channel, stream);
  }
  void StreamStop(plat::SoundHandle stream) override { silent_->StreamStop(stream); }
  void StreamClose(plat::SoundHandle stream) override { silent_->StreamClose(stream); }
  void SetVolume(int channel, int volume) override { silent_->SetVolume(channel, volume); }
  plat::SoundHandle SampleLoad(const std::string& path) override {
    return silent_->SampleLoad(path);
  }
  int PlaySound(int channel, plat::SoundHandle sample) override {
    return silent_->PlaySound(channel, sample);
  }

 private:
  std::vector<std::string>& opened_;
  std::unique_ptr<plat::SoundSystem> silent_;
};

TEST_F(MissionTest, MissionMusicAndMenuMusicCrossFadeTickByTick) {
  std::vector<std::string> opened;
  MusicOn = true;
  delete AudioManager;
  AudioManager = new TAudio(std::make_unique<OpenedMusic>(opened));
  const TAudio& audio = *AudioManager;
  const auto& old = audio.MusicSlots[1];
  const auto& cur = audio.MusicSlots[2];
  ASSERT_EQ(opened, std::vector<std::string>{"./data/music/menu.ogg"});
  ASSERT_NE(cur.Stream, 0);  // the game folder has the file

  // Dock ticks: the menu music fades in from 0, one step a tick.
  int before = FrameCounter;
  Frame(5);
  ASSERT_EQ(FrameCounter, before + 5);
  EXPECT_EQ(cur.Volume, 5);
  EXPECT_EQ(cur.State, TAudio::kFadingIn);

  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    // Mission start: the mission music comes in at 10, the menu music goes out from where
    // it was; mission ticks move both a step.
    const int was = cur.Volume;
    CurrentMission = 1;
    ClearSpawnList();
    LoadMap("./data/files/mapy/1.xml");
    StartMission();
    ASSERT_EQ(opened.back(), "./data/music/mapa.ogg");
    EXPECT_EQ(cur.Volume, 10);
    EXPECT_EQ(cur.State, TAudio::kFadingIn);
    EXPECT_EQ(old.Volume, was);
    EXPECT_EQ(old.State, TAudio::kFadingOut);
    before = FrameCounter;
    Frame(3);
    ASSERT_EQ(FrameCounter, before + 3);
    ASSERT_EQ(GameState, 1);
    EXPECT_EQ(cur.Volume, 13);
    EXPECT_EQ(old.Volume, was - 3);
    Frame(was - 3);  // the old music reaches 0 and is closed
    EXPECT_EQ(old.State, TAudio::kClosed);
    EXPECT_EQ(cur.Volume, 10 + was);

    // Mission end, won or lost: the menu music again, fading in the dock.
    const int mission = cur.Volume;
    const size_t opens = opened.size();
    form->EndMap(won);
    ASSERT_EQ(opened.size(), opens + 1);
    EXPECT_EQ(opened.back(), "./data/music/menu.ogg");
    EXPECT_EQ(cur.Volume, 10);
    EXPECT_EQ(old.Volume, mission);
    EXPECT_EQ(old.State, TAudio::kFadingOut);
    Frame(2);
    ASSERT_EQ(GameState, 2);
    EXPECT_EQ(cur.Volume, 12);
    EXPECT_EQ(old.Volume, mission - 2);
  }
}

TEST_F(MissionTest, WinOnlyWhileTheMissionIsNotLost) {
  PlayMission(1);
  Frame();  // background loaded: the mission view and its win test run
  ASSERT_TRUE(BackgroundLoaded);
  GameOver = true;
  MapDistance = CurrentMap.Length + 300;
  Frame(3);
  EXPECT_EQ(GameState, 1);
  EXPECT_EQ(CurrentMission, 1);
  // Lost in the last ticks: the fade ends it as a loss, never paid as won.
  const int money = PlayerShip->Money;
  while (GameState == 1) Frame();
  EXPECT_EQ(Dock->Screen, 5);
  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(PlayerShip->Money, money);

  PlayMission(1);
  Frame();
  MapDistance = CurrentMap.Length + 300;
  Frame();
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(Dock->Screen, 6);
  EXPECT_EQ(CurrentMission, 2);
}

// The exception handler itself: the text goes to the log and to standard error.
class ExceptionTest : public TempFolderTest {
 protected:
  void SetUp() override { EnterTempFolder(); }
  void TearDown() override {
    CloseLog();
    LeaveTempFolder();
  }
};

TEST_F(ExceptionTest, HandlerLogsAndReportsAFailure) {
  OpenLog("logfile.txt");
  ::testing::internal::CaptureStderr();
  const int status = AppException("bad colour in ./data/projectiles/1/info.ini");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("bad colour in ./data/projectiles/1/info.ini"), std::string::npos);
  EXPECT_NE(LogText().find("bad colour in ./data/projectiles/1/info.ini\r\n"), std::string::npos);
}

TEST_F(ExceptionTest, ProgramEndsWithAFailureStatusOnABrokenDataFile) {
  const fs::path game = fs::path(KORVATAN_BINARY_DIR) / "game";
  const fs::path program = fs::path(KORVATAN_BINARY_DIR) / "korvatan";
  if (!fs::exists(game / "database.vtdb") || !fs::exists(program))
    FAIL() << "the game folder or the program is not built";
  fs::copy(game, dir_, fs::copy_options::recursive);
  {
    std::ofstream ini(dir_ / "data/projectiles/1/info.ini", std::ios::app);
    ini << "\r\n[Emitor1]\r\nColor1=purple\r\n";
  }
  const std::string cmd = "cd '" + dir_.string() +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
                          "' --headless --frames 5 > stdout.txt 2> stderr.txt";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_NE(WEXITSTATUS(rc), 0);
  const std::string err = ReadFile(dir_ / "stderr.txt");
  EXPECT_NE(err.find("info.ini"), std::string::npos) << err;
  const std::string log = ReadFile(dir_ / "logfile.txt");
  EXPECT_NE(log.find("Exception: "), std::string::npos) << log;
  EXPECT_NE(log.find("info.ini"), std::string::npos);
  EXPECT_NE(log.find("Device Finalize OK"), std::string::npos);  // the normal shutdown follows
}

}  // namespace
