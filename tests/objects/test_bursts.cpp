// The weapon-burst cycle of units and turrets, with a recording Fire.
#include <gtest/gtest.h>

#include <vector>

#include "UnitWorld.h"

using unitworld::RecordingUnit;

// Steps the weapon cycle tick by tick and checks when, from which slot and at which angle shots
// leave. Gunner builds an armed unit, Run or a test's own loop calls FireWeapons once per tick,
// and the recorded shots are compared with hand-counted ticks. PauseTimer counts up between rows,
// ReloadTimer between the shots of a row.
class BurstTest : public UnitWorld {
 protected:
  RecordingUnit* Gunner(float x = 500) {
    auto* u = MakeUnit<RecordingUnit>(enemies, {x, 100});
    MakeType(3);
    u->WeaponCount = 1;
    RWeapon& w = u->Weapons[1];
    w.Kind = 3;
    w.ShotsInRow = 2;
    w.ReloadTime = 10;
    w.RowReloadTime = 50;
    w.PauseTimer = 50 / 2;  // the loader's start values
    w.ReloadTimer = 10 / 2;
    return u;
  }

  static std::vector<int> Ticks(const RecordingUnit& u) {
    std::vector<int> t;
    for (const auto& s : u.shots) t.push_back(s.tick);
    return t;
  }

  // Numbers the ticks from 1 on each call and sets u.tick before FireWeapons, so a recorded shot
  // carries the tick in which it was fired.
  static void Run(RecordingUnit& u, int ticks) {
    for (int i = 1; i <= ticks; ++i) {
      u.tick = i;
      u.FireWeapons();
    }
  }
};

TEST_F(BurstTest, WorkedExampleTimeline) {
  RecordingUnit* u = Gunner();
  int rowStart = 0;
  for (int i = 1; i <= 200; ++i) {
    const bool wasInRow = u->Weapons[1].InRow;
    u->tick = i;
    u->FireWeapons();
    if (!wasInRow && u->Weapons[1].InRow && rowStart == 0) rowStart = i;
  }
  // PauseTimer climbs from 25 to 50 in ticks 1 to 25, so the row starts at 26. ReloadTimer climbs
  // from 5 to 10 by tick 31 and fires at 32; the next shot needs the full 0 to 10, hence 43. The
  // second row starts at 94 and fires at 105.
  EXPECT_EQ(rowStart, 26);
  EXPECT_EQ(Ticks(*u), (std::vector<int>{32, 43, 105, 116, 178, 189}));
}

TEST_F(BurstTest, DisabledWeaponNeverFiresAndNeverLeavesItsRow) {
  RecordingUnit* u = Gunner();
  u->Weapons[1].ReloadTime = 500000;
  Run(*u, 300);
  EXPECT_TRUE(u->shots.empty());
  EXPECT_TRUE(u->Weapons[1].InRow);
  // The row is open for 274 ticks, yet the reload counter keeps its start value.
  EXPECT_EQ(u->Weapons[1].ReloadTimer, 5);
}

TEST_F(BurstTest, RowOfZeroShotsNeverEnds) {
  RecordingUnit* u = Gunner();
  u->Weapons[1].ShotsInRow = 0;
  Run(*u, 70);
  EXPECT_EQ(Ticks(*u), (std::vector<int>{32, 43, 54, 65}));
}

TEST_F(BurstTest, CountersStandStillRightOfTheScreen) {
  struct Case {
    float x;
    bool runs;
  };
  for (const Case& c : {Case{1024.0f, true}, Case{1024.5f, false}, Case{-300, true}}) {
    SCOPED_TRACE(c.x);
    RecordingUnit* u = Gunner(c.x);
    Run(*u, 40);
    // Only the shot of tick 32 fits into 40 ticks, as the next is due at 43. A PauseTimer of 25 is
    // the untouched start value.
    EXPECT_EQ(u->shots.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(u->Weapons[1].PauseTimer, c.runs ? 0 : 25);
    u->Free();
  }
}

TEST_F(BurstTest, MissingProjectileTypeFiresNothingButKeepsTheCycle) {
  for (int kind : {0, 12, 201, -5}) {
    SCOPED_TRACE(kind);
    RecordingUnit* u = Gunner();
    u->Weapons[1].Kind = kind;
    Run(*u, 50);
    EXPECT_TRUE(u->shots.empty());
    EXPECT_FALSE(u->Weapons[1].InRow);  // the row of two ended at tick 43
    EXPECT_EQ(u->Weapons[1].PauseTimer, 7);
    u->Free();
  }
}

TEST_F(BurstTest, EverySlotRunsItsOwnCycle) {
  RecordingUnit* u = Gunner();
  u->WeaponCount = 2;
  u->Weapons[2] = u->Weapons[1];
  u->Weapons[2].PauseTimer = 0;
  u->Weapons[2].ReloadTimer = 0;
  u->Weapons[2].Angle = 45;
  Run(*u, 70);
  ASSERT_EQ(u->shots.size(), 3u);
  EXPECT_EQ(u->shots[0].tick, 32);
  EXPECT_EQ(u->shots[1].tick, 43);
  EXPECT_EQ(u->shots[2].tick, 62);  // row starts at 51, first shot 11 ticks later
  EXPECT_EQ(u->shots[2].angle, 45);
}

// A mirrored unit swaps directions 1 and 2, turns angle a into 360 - a without wrapping (0 becomes
// 360) and moves the muzzle to 64 - 10 = 54. An attached one still swaps the direction but keeps
// angle and muzzle.
TEST_F(BurstTest, MirroringTurnsAnglesAndMuzzlesOfUnitsButNotOfTurrets) {
  struct Case {
    bool mirrored, attached;
    int direction;
    double angle;
    int expectDirection;
    double expectAngle;
    int expectOx;
  };
  const Case cases[] = {
      {false, false, 0, 90, 0, 90, 10}, {true, false, 0, 90, 0, 270, 64 - 10},
      {true, false, 1, 0, 2, 360, 54},  {true, false, 2, 0, 1, 360, 54},
      {true, false, 3, 0, 3, 360, 54},  {true, false, 4, 30, 4, 330, 54},
      {true, true, 1, 90, 2, 90, 10},   {true, true, 0, 200, 0, 200, 10},
      {false, true, 2, 10, 2, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mirrored << c.attached << " dir " << c.direction);
    RecordingUnit* u = Gunner();
    u->Mirrored = c.mirrored;
    u->Attached = c.attached;
    RWeapon& w = u->Weapons[1];
    w.Direction = c.direction;
    w.Angle = c.angle;
    w.AngleRand = 7;
    w.MuzzleX = 10;
    w.MuzzleY = 4;
    w.InRow = true;
    // The timer already equals ReloadTime, so the single FireWeapons call below shoots.
    w.ReloadTimer = 10;
    u->FireWeapons();
    ASSERT_EQ(u->shots.size(), 1u);
    EXPECT_EQ(u->shots[0].direction, c.expectDirection);
    EXPECT_EQ(u->shots[0].angle, c.expectAngle);
    EXPECT_EQ(u->shots[0].spread, 7);
    EXPECT_EQ(u->shots[0].ox, c.expectOx);
    EXPECT_EQ(u->shots[0].oy, 4);
    u->Free();
  }
}

TEST_F(BurstTest, RealShotsLeaveIntoTheShotList) {
  auto* u = MakeUnit(enemies, {500, 100});
  MakeType(3);
  u->WeaponCount = 1;
  u->Weapons[1].Kind = 3;
  u->Weapons[1].ShotsInRow = 1;
  u->Weapons[1].InRow = true;
  u->Weapons[1].ReloadTimer = 0;
  u->Weapons[1].ReloadTime = 0;
  u->FireWeapons();
  EXPECT_EQ(unitworld::CountShots(enemyShots), 1);
}
