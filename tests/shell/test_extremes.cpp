// Amounts at the 32-bit limits with real map files: the rewards and progress paid at a win and
// autosaved, the earnings shown in the mission display and the supplies gained on the way.
#include <gtest/gtest.h>

#include <climits>

#include "SaveGame.h"
#include "ShellWorld.h"

using namespace shelltest;

namespace {

struct Limits {
  int32_t reward, tech;
};
// Maps 1 to 3; winning map 3 wraps the campaign to map 1.
constexpr Limits kMaps[] = {{0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {0, 0}};

class ExtremesTest : public FormWorld {
 protected:
  void Prepare() override {
    for (int n = 1; n <= 3; ++n) {
      MapSpec m;
      m.reward = kMaps[n].reward;
      m.tech = kMaps[n].tech;
      m.supplies = 10;
      m.autoGet = n == 3;
      WriteMap(n, m);
    }
  }
};

TEST_F(ExtremesTest, WinPaysAndSavesAmountsThatStopAtTheLimits) {
  struct Case {
    const char* what;
    int mission;
    int32_t money, progress, kill, bounty, pickup, missionProgress, round;
    int32_t moneyAfter, progressAfter, roundAfter;
  } cases[] = {
      {"reward and tech reward at the top", 1, 700, 100, 120, 30, 5, 40, 0, INT32_MAX, INT32_MAX,
       0},
      {"reward and tech reward at the bottom", 2, -1000, -100, 120, 30, 5, 40, 0, INT32_MIN,
       INT32_MIN, 0},
      {"earnings at the top after a wrap", 3, 0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
       INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {"a reward that brings the sum back into range", 2, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0, 0,
       0, INT32_MAX - 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("./data/save/save10.sav");
    AutosaveOn = true;
    PlayMission(c.mission);
    TPlayerShip& ship = *PlayerShip;
    ship.Money = c.money;
    ship.Progress = c.progress;
    ship.KillScore = c.kill;
    ship.BountyTotal = c.bounty;
    ship.PickupMoney = c.pickup;
    ship.MissionProgress = c.missionProgress;
    ship.CampaignRound = c.round;

    form->EndMap(true);

    EXPECT_EQ(ship.Money, c.moneyAfter);
    EXPECT_EQ(ship.Progress, c.progressAfter);
    EXPECT_EQ(ship.CampaignRound, c.roundAfter);
    EXPECT_EQ(LastMissionReward, kMaps[c.mission].reward);
    RSaveGame rec;
    ASSERT_TRUE(ReadSaveRecord("./data/save/save10.sav", rec));
    EXPECT_EQ(rec.Money, c.moneyAfter);
    EXPECT_EQ(rec.Progress, c.progressAfter);
    EXPECT_EQ(rec.CampaignRound, c.roundAfter);
  }
}

TEST_F(ExtremesTest, TheLastMissionNumberHasNoSuccessorAndWrapsTheCampaign) {
  // A hand-made save's mission number at the top, with its map file: winning it ends the round
  // as winning the last map does; the highest number's map never follows itself.
  MapSpec top;
  top.reward = 1000;
  top.supplies = 10;
  WriteMap(INT32_MAX, top);
  fs::remove("./data/save/save10.sav");
  AutosaveOn = true;
  PlayMission(INT32_MAX);
  TPlayerShip& ship = *PlayerShip;
  ship.Money = 700;
  ship.CampaignRound = 4;
  ship.KillScore = 120;
  ship.BountyTotal = ship.PickupMoney = 0;

  form->EndMap(true);

  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(ship.CampaignRound, 5);
  EXPECT_EQ(ship.Money, 500 + 120 + 1000);
  EXPECT_EQ(CurrentMap.Reward, kMaps[1].reward);  // map 1 is loaded
  RSaveGame rec;
  ASSERT_TRUE(ReadSaveRecord("./data/save/save10.sav", rec));
  EXPECT_EQ(rec.Mission, 1);
  EXPECT_EQ(rec.CampaignRound, 5);

  // A loss keeps the number and its map.
  PlayMission(INT32_MAX);
  form->EndMap(false);
  EXPECT_EQ(CurrentMission, INT32_MAX);
  EXPECT_EQ(CurrentMap.Reward, 1000);
}

TEST_F(ExtremesTest, DisplayedEarningsStopAtTheLimits) {
  PlayMission(1);
  TPlayerShip& ship = *PlayerShip;
  auto shown = [&](int32_t kill, int32_t bounty, int32_t pickup) {
    ship.KillScore = kill;
    ship.BountyTotal = bounty;
    ship.PickupMoney = pickup;
    return DrawnFrame(*form).pixels;
  };
  // The sum shows as the one amount at the limit would.
  const auto top = shown(INT32_MAX, 0, 0), bottom = shown(INT32_MIN, 0, 0);
  EXPECT_TRUE(top != shown(0, 0, 0));  // the amount is drawn
  EXPECT_TRUE(top != bottom);
  EXPECT_TRUE(top == shown(INT32_MAX, INT32_MAX, 5));
  EXPECT_TRUE(top == shown(1, INT32_MAX, 0));
  EXPECT_TRUE(bottom == shown(INT32_MIN, -5, INT32_MIN));
}

TEST_F(ExtremesTest, SuppliesGainedOnTheWayStopAtTheTop) {
  PlayMission(3);  // supplies come every 10 ticks
  PlayerShip->SpecialEnergy = INT32_MAX - 1;
  Frame(25);
  ASSERT_EQ(GameState, 1);
  EXPECT_EQ(PlayerShip->SpecialEnergy, INT32_MAX);
}

}  // namespace
