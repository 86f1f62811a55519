// The spawn step: map entries whose distance has come and bought reinforcements become units
// copied from their prototypes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "Numbers.h"
#include "ShellWorld.h"

using namespace shelltest;

namespace {

class SpawnTest : public ShellWorld {
 protected:
  // A prototype with one turret mount whose arcs tell the normal and the mirrored start apart.
  TShootingEnemy* TurretProto(int kind) {
    TShootingEnemy* p = Proto(kind, 60, 30);
    form->Images.AddFromPicture(Solid(16, 8), "unit" + std::to_string(kind) + "_turret1", 16, 8);
    p->TurretCount = 1;
    p->Turrets[1].PosX = 12;
    p->Turrets[1].PosY = -4;
    p->Turrets[1].Behind = true;
    p->AddTurret(1);
    // The two arcs have different middles, 1.5 for the normal one and 3.75 for the mirrored one,
    // so a test can tell from the start angle which arc was used.
    TTurret* t0 = p->Turrets[1].Turret;
    t0->MinAngle = 1.0;
    t0->MaxAngle = 2.0;
    t0->MirrorMinAngle = 3.0;
    t0->MirrorMaxAngle = 4.5;
    t0->AngularVelocity = 0.25;
    t0->AngleLimited = true;
    t0->Weapons[1].Kind = 5;
    t0->Weapons[1].ReloadTime = 17;
    // The turret creation of the copy resets the mount's position.
    p->Turrets[1].PosX = 12;
    p->Turrets[1].PosY = -4;
    return p;
  }
};

// An entry is due once its distance is at most MapDistance + 1024, and it enters at X = Distance -
// MapDistance. The entry at 1500 is still 1025 away at 475 and waits; at 476 it is exactly 1024
// away and enters there. The one at 300 is already inside the screen at the start, so it appears
// at 300.
TEST_F(SpawnTest, EntryEntersOneScreenWidthAhead) {
  Proto(3);
  Entry(3, 300, 40);
  Entry(3, 1500, 222);
  ASSERT_EQ(SpawnCount(), 2);

  MapDistance = 0;
  form->SpawnStep();
  auto units = Members(Enemies);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_FLOAT_EQ(units[0]->X, 300);
  EXPECT_FLOAT_EQ(units[0]->Y, 40);
  EXPECT_EQ(CurrentMap.ObjectCount, 1);

  MapDistance = 475;
  form->SpawnStep();
  EXPECT_EQ(Members(Enemies).size(), 1u);

  MapDistance = 476;
  form->SpawnStep();
  units = Members(Enemies);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_FLOAT_EQ(units[1]->X, 1024);
  EXPECT_FLOAT_EQ(units[1]->Y, 222);
  // Each spawned entry leaves the list and lowers ObjectCount, so both run out together.
  EXPECT_EQ(SpawnList, nullptr);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
}

// The step goes on through the list until nothing is due. With MapDistance 0 the limit is 1024,
// inclusive, so 0, 500 and 1024 spawn and 1025 stays at the head.
TEST_F(SpawnTest, EveryDueEntrySpawnsInOneTick) {
  Proto(3);
  for (int d : {0, 500, 1024, 1025}) Entry(3, d);
  MapDistance = 0;
  form->SpawnStep();
  EXPECT_EQ(Members(Enemies).size(), 3u);
  ASSERT_EQ(SpawnCount(), 1);
  EXPECT_EQ(SpawnList->Distance, 1025);
}

// The flags are ranked: Neutral wins over Behind, Behind over Friendly, and a prototype with none
// of them is hostile. The last two cases set several flags at once to pin this order.
TEST_F(SpawnTest, PrototypeFlagsChooseTheList) {
  struct Case {
    bool neutral, behind, friendly;
    TManager** list;
  } cases[] = {
      {false, false, false, &Enemies},        {true, false, false, &NeutralUnits},
      {false, true, false, &BackgroundUnits}, {false, false, true, &FriendlyUnits},
      {true, true, true, &NeutralUnits},      {false, true, true, &BackgroundUnits},
  };
  int kind = 3;
  for (const Case& c : cases) {
    TShootingEnemy* p = Proto(kind);
    p->Neutral = c.neutral;
    p->Behind = c.behind;
    p->Friendly = c.friendly;
    Entry(kind, 10);
    // The lists keep the units of earlier cases, so only the growth by one is compared.
    const int before = (*c.list)->Count();
    form->SpawnStep();
    EXPECT_EQ((*c.list)->Count(), before + 1) << "kind " << kind;
    ++kind;
  }
}

TEST_F(SpawnTest, MapUnitIsCopiedFromItsPrototypeAndEntry) {
  TShootingEnemy* p = TurretProto(3);
  p->Score = 77;
  p->AccelX = 0.5f;
  p->AccelY = 0.25f;
  p->MaxVX = 2;
  p->MaxVY = 1.5f;
  p->FrameTime = 5;
  p->PatternRepeat = true;
  p->ShowHitpoints = true;
  p->DefeatDeath = true;
  p->CollideDeath = 300;
  p->ExplodeKind = 6;
  p->ExplodeCount = 9;
  p->DestroySound = "exploze2.wav";
  p->WeaponCount = 2;
  p->Weapons[1].Kind = 4;
  p->Weapons[2].Kind = 9;
  p->Weapons[2].ReloadTimer = 13;
  p->LayerCount = 1;
  p->Layers[1].PosX = 7;
  p->Color = 0xFF123456;  // not taken over
  TObj* e = Entry(3, 900, 150);
  e->Bonus = 4;
  e->Bounty = true;
  // The entry's speed is added to the prototype's horizontal limit only: MaxVX becomes 2 + 1.5 =
  // 3.5 while MaxVY stays 1.5.
  e->Speed = 1.5;
  e->StopAt = 600;
  e->TargetCursor = true;
  e->MoveMode = 3;
  // The entry's parameters count from 0 but the unit's from 1, so MoveParams[0] arrives as
  // MoveParam1.
  e->MoveParams[0] = 11;
  e->MoveParams[1] = 22;
  e->MoveParams[2] = 33;

  MapDistance = 100;
  form->SpawnStep();
  auto units = Members(Enemies);
  ASSERT_EQ(units.size(), 1u);
  TShootingEnemy* u = units[0];
  EXPECT_FLOAT_EQ(u->X, 800);
  EXPECT_FLOAT_EQ(u->Y, 150);
  EXPECT_EQ(u->Kind, 3);
  EXPECT_EQ(u->RectCount, 1);
  EXPECT_EQ(u->Rects[1].right, 59);
  EXPECT_EQ(u->MaxHP, 30);
  EXPECT_EQ(u->HP, 30);
  EXPECT_EQ(u->Score, 77);
  EXPECT_FLOAT_EQ(u->AccelX, 0.5f);
  EXPECT_FLOAT_EQ(u->AccelY, 0.25f);
  EXPECT_FLOAT_EQ(u->MaxVX, 3.5f);
  EXPECT_FLOAT_EQ(u->MaxVY, 1.5f);
  EXPECT_EQ(u->Image, p->Image);
  EXPECT_EQ(u->FrameCount, 1);
  EXPECT_EQ(u->FrameTime, 5);
  EXPECT_TRUE(u->PatternRepeat);
  EXPECT_TRUE(u->ShowHitpoints);
  EXPECT_TRUE(u->DefeatDeath);
  EXPECT_EQ(u->CollideDeath, 300);
  EXPECT_EQ(u->ExplodeKind, 6);
  EXPECT_EQ(u->ExplodeCount, 9);
  EXPECT_EQ(u->DestroySound, "exploze2.wav");
  EXPECT_EQ(u->BonusKind, 4);
  EXPECT_TRUE(u->BountyTarget);
  EXPECT_TRUE(u->AimAtMouse);
  EXPECT_EQ(u->BossStopX, 600);
  EXPECT_EQ(u->MoveMode, 3);
  EXPECT_EQ(u->MoveParam1, 11);
  EXPECT_EQ(u->MoveParam2, 22);
  EXPECT_EQ(u->MoveParam3, 33);
  EXPECT_EQ(u->WeaponCount, 2);
  EXPECT_EQ(u->Weapons[2].Kind, 9);
  EXPECT_EQ(u->Weapons[2].ReloadTimer, 13);
  EXPECT_EQ(u->LayerCount, 1);
  EXPECT_EQ(u->Layers[1].PosX, 7);
  EXPECT_EQ(u->Color, 0xFFFFFFFFu);
  EXPECT_FALSE(u->Mirrored);

  ASSERT_EQ(u->TurretCount, 1);
  TTurret* t = u->Turrets[1].Turret;
  ASSERT_NE(t, nullptr);
  // The unit needs a turret of its own. Sharing the prototype's would tie every unit of that kind
  // to one angle and one set of weapon timers.
  EXPECT_NE(t, p->Turrets[1].Turret);
  // The turret joins the same list as its unit, although Members returned only the unit. A plain
  // Count() on Enemies therefore includes turrets.
  EXPECT_TRUE(Enemies->Contains(t));
  EXPECT_EQ(u->Turrets[1].PosX, 12);
  EXPECT_EQ(u->Turrets[1].PosY, -4);
  EXPECT_TRUE(u->Turrets[1].Behind);
  EXPECT_DOUBLE_EQ(t->MinAngle, 1.0);
  EXPECT_DOUBLE_EQ(t->MaxAngle, 2.0);
  EXPECT_DOUBLE_EQ(t->AngularVelocity, 0.25);
  EXPECT_TRUE(t->AngleLimited);
  EXPECT_EQ(t->Weapons[1].Kind, 5);
  EXPECT_EQ(t->Weapons[1].ReloadTime, 17);
  EXPECT_DOUBLE_EQ(t->Angle, 1.5);  // the middle of its arc
}

// For a mirrored entry the distance decides only when it comes, not where: X is minus the unit's
// width, here -60, so it starts just outside the left edge.
TEST_F(SpawnTest, MirroredEntryEntersFromTheLeft) {
  TurretProto(3);
  TObj* e = Entry(3, 800, 90);
  e->Mirror = true;
  MapDistance = 0;
  form->SpawnStep();
  auto units = Members(Enemies);
  ASSERT_EQ(units.size(), 1u);
  TShootingEnemy* u = units[0];
  EXPECT_TRUE(u->Mirrored);
  EXPECT_FLOAT_EQ(u->X, -60);
  EXPECT_FLOAT_EQ(u->Y, 90);
  ASSERT_NE(u->Turrets[1].Turret, nullptr);
  EXPECT_DOUBLE_EQ(u->Turrets[1].Turret->Angle, 3.75);  // the middle of the mirror arc
}

// Kind 2 ignores part of its prototype and entry: hit points are 1600, or 2000 with upgrade 8, and
// the move mode is 6 even though the entry asks for 3. LiqueurUnit must point to the newest such
// unit.
TEST_F(SpawnTest, LiqueurUnitTakesItsHitPointsAndMovementFromTheRules) {
  for (bool upgrade : {false, true}) {
    SCOPED_TRACE(upgrade ? "upgrade 8 owned" : "without upgrade 8");
    // The prototype is made in the first round only and serves both. The first round's unit also
    // stays in the list, hence back() below.
    if (!ShipTypes[2]) Proto(2, 150, 50)->Friendly = true;
    ship->Upgrades[8] = upgrade;
    TObj* e = Entry(2, 200);
    e->MoveMode = 3;
    form->SpawnStep();
    auto units = Members(FriendlyUnits);
    ASSERT_FALSE(units.empty());
    TShootingEnemy* u = units.back();
    EXPECT_EQ(u->MaxHP, upgrade ? 2000 : 1600);
    EXPECT_EQ(u->HP, upgrade ? 2000 : 1600);
    EXPECT_EQ(u->MoveMode, 6);
    EXPECT_EQ(LiqueurUnit, u);
  }
}

// The bought unit is created before the map entries, so it stands first in the list. The entry
// carries a speed and a bonus to show that neither leaks into the reinforcement.
TEST_F(SpawnTest, ReinforcementComesFirstFromTheLeftAtTheCursor) {
  TShootingEnemy* bought = Proto(4, 48, 21);
  bought->Neutral = true;
  bought->MaxVX = 5;
  Proto(9, 40, 56)->Neutral = true;
  TObj* e = Entry(9, 700, 300);
  e->Speed = 2;
  e->Bonus = 3;
  PendingBuyKind = 4;
  cursor->Y = 300;
  MapDistance = 10;
  form->SpawnStep();

  auto units = Members(NeutralUnits);
  ASSERT_EQ(units.size(), 2u);
  TShootingEnemy* r = units[0];
  EXPECT_EQ(r->Kind, 4);
  EXPECT_FLOAT_EQ(r->X, -48);
  // The unit is centred on the cursor with integer division, so a height of 21 lifts it by 10, not
  // 10.5.
  EXPECT_FLOAT_EQ(r->Y, 300 - 10);  // H div 2 = 10
  EXPECT_TRUE(r->Mirrored);
  EXPECT_EQ(r->MoveMode, 0);
  EXPECT_EQ(r->BossStopX, -1);
  EXPECT_TRUE(r->AimAtMouse);
  EXPECT_EQ(r->BonusKind, 0);
  EXPECT_FALSE(r->BountyTarget);
  EXPECT_FLOAT_EQ(r->MaxVX, 5);  // no entry speed for a reinforcement
  // The request is cleared once served; otherwise the next tick would deliver another unit.
  EXPECT_EQ(PendingBuyKind, 0);

  EXPECT_EQ(units[1]->Kind, 9);
  EXPECT_FLOAT_EQ(units[1]->X, 690);
  EXPECT_EQ(units[1]->BonusKind, 3);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
}

// A purchase must work with an empty spawn list, and since it is no map entry, ObjectCount must
// stay 0 instead of dropping to -1.
TEST_F(SpawnTest, ReinforcementAfterTheLastMapEntry) {
  Proto(4)->Neutral = true;
  PendingBuyKind = 4;
  cursor->Y = 400;
  form->SpawnStep();
  EXPECT_EQ(NeutralUnits->Count(), 1);
  EXPECT_EQ(PendingBuyKind, 0);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
}

// One formula covers all cases: Y = |H - G| + 767 - ground - H. With ground 80 and H = 20, G = 15
// gives 5 + 667 = 672, G = 20 gives 667 and G = 30 gives 677. The entry's own height of 333 plays
// no part.
TEST_F(SpawnTest, GroundUnitsStandOnTheGround) {
  CurrentMap.ParallaxDownGround = 80;
  struct Case {
    int ground, h;
    float y;
    bool bought;
  } cases[] = {
      {15, 20, 767 - 80 - 15, false},       // G <= H
      {20, 20, 767 - 80 - 20, false},       // G = H
      {30, 20, 10 + 767 - 80 - 20, false},  // G > H: |H - G| + 767 - ground - H
      {15, 20, 767 - 80 - 15, true},        // a reinforcement ignores the cursor's height
  };
  int kind = 3;
  cursor->Y = 100;
  for (const Case& c : cases) {
    TShootingEnemy* p = Proto(kind, 50, c.h);
    p->Ground = c.ground;
    p->Neutral = true;
    if (c.bought)
      PendingBuyKind = kind;
    else
      Entry(kind, 20, 333);
    form->SpawnStep();
    TShootingEnemy* u = Members(NeutralUnits).back();
    EXPECT_FLOAT_EQ(u->Y, c.y) << "ground " << c.ground << " height " << c.h;
    // The offset is used up in Y and is not passed on to the unit.
    EXPECT_EQ(u->Ground, 0);
    ++kind;
  }
}

TEST_F(SpawnTest, AsteroidsDrawColourSizeAndDrift) {
  TShootingEnemy* p = Proto(8, 64, 64);
  p->Asteroid = true;
  p->MaxHP = 20;
  p->Rects[1] = plat::Rect{2, 3, 22, 24};
  std::set<int> sizes, colours;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TObj* e = Entry(8, 100);
    e->Bonus = 5;
    e->Bounty = true;
    // Seeding right before the step makes the unit's draws repeatable, so the same sequence can be
    // replayed below.
    plat::SeedRandom(seed);
    form->SpawnStep();
    TShootingEnemy* u = Members(Enemies).back();

    // The same draws after the constructor's own.
    plat::SeedRandom(seed);
    { TShootingEnemy scratch(nullptr, plat::Point2{0, 0}); }
    // The order of these draws must match the spawn code, or every later value shifts. Random(6) /
    // 5 is 1 only for a draw of 5, so colour 1 comes up about once in six.
    const int colour = plat::Random(6) / 5;
    const int size = plat::Random(3) + 1;
    const int frameTime = plat::Random(2) + 3;
    plat::Point2 v;
    TPreObjekt::RandomCirclePoint(v, 1.5);

    EXPECT_EQ(u->AsteroidColor, colour) << seed;
    EXPECT_EQ(u->AsteroidSize, size) << seed;
    // Size multiplies the hit points: at size 3 the maximum is 60 for colour 0 and 150 for colour
    // 1.
    EXPECT_EQ(u->MaxHP, (colour == 0 ? 20 : 50) * size) << seed;
    EXPECT_EQ(u->HP, 20) << seed;  // set before the asteroid rule, not changed by it
    EXPECT_EQ(u->Rects[1].left, 2 * size);
    EXPECT_EQ(u->Rects[1].top, 3 * size);
    EXPECT_EQ(u->Rects[1].right, 22 * size);
    EXPECT_EQ(u->Rects[1].bottom, 24 * size);
    EXPECT_EQ(u->FrameTime, frameTime);
    // Asteroids drop the bonus and the bounty that their entry asked for.
    EXPECT_EQ(u->BonusKind, 0);
    EXPECT_FALSE(u->BountyTarget);
    // The drift is a point on a circle of radius 1.5 shifted 3 to the left, so VX lies between
    // -4.5 and -1.5 and every asteroid moves left.
    EXPECT_FLOAT_EQ(u->VX, v.x - 3);
    EXPECT_FLOAT_EQ(u->VY, v.y);
    EXPECT_NEAR(std::hypot(u->VX + 3, u->VY), 1.5, 1e-4);
    sizes.insert(size);
    colours.insert(colour);
  }
  // Guards the loop itself: the 40 seeds must have produced all three sizes and both colours, or
  // some rules above went unchecked.
  EXPECT_EQ(sizes.size(), 3u);
  EXPECT_EQ(colours.size(), 2u);
  // The prototype itself is never scaled.
  EXPECT_EQ(p->Rects[1].right, 22);
}

TEST_F(SpawnTest, ExtremeValuesStayWithinRange) {
  // Bad files can hold any 32-bit number: no overflow on the way to the unit's values.
  CurrentMap.ParallaxDownGround = 80;
  TShootingEnemy* ground = Proto(3, 40, 20);
  ground->Ground = -2147483647 - 1;
  TShootingEnemy* rock = Proto(8, 64, 64);
  rock->Asteroid = true;
  rock->Rects[1] = plat::Rect{-2000000000, 3, 2000000000, 24};
  MapDistance = 10;
  Entry(3, -2147483647 - 1);
  for (int i = 0; i < 10; ++i) Entry(8, 100);
  form->SpawnStep();
  auto units = Members(Enemies);
  ASSERT_EQ(units.size(), 11u);
  // The exact result, -2147483648 - 10, does not fit 32 bits. A float cannot resolve the 10 at
  // this magnitude, but a wrapped subtraction would come out positive and fail.
  EXPECT_FLOAT_EQ(units[0]->X, -2147483658.0f);
  EXPECT_FLOAT_EQ(units[0]->Y, float(2147483648.0 + 20 + 767 - 80 - 20));
  for (size_t i = 1; i < units.size(); ++i) {
    const int size = units[i]->AsteroidSize;
    // Size 1 leaves the edges as they are; size 2 would give 4000000000, so the edges stop at the
    // 32-bit limits. The small bottom edge still scales normally.
    EXPECT_EQ(units[i]->Rects[1].left, size == 1 ? -2000000000 : INT32_MIN);
    EXPECT_EQ(units[i]->Rects[1].right, size == 1 ? 2000000000 : INT32_MAX);
    EXPECT_EQ(units[i]->Rects[1].bottom, 24 * size);
  }
}

// The trigger names an upgrade that is looked up once, at the moment the entry comes due. If it is
// missing, the entry is removed without a unit and still counts as used up.
TEST_F(SpawnTest, TriggerNeedsTheUpgradeWhenTheEntryIsDue) {
  Proto(3);
  TObj* locked = Entry(3, 100);
  locked->Trigger = 4;
  TObj* open = Entry(3, 2000);
  open->Trigger = 5;
  ship->Upgrades[5] = true;

  form->SpawnStep();
  EXPECT_EQ(Enemies->Count(), 0);
  EXPECT_EQ(SpawnCount(), 1);
  EXPECT_EQ(CurrentMap.ObjectCount, 1);

  ship->Upgrades[4] = true;  // bought too late: the entry is gone
  MapDistance = 2000;
  form->SpawnStep();
  EXPECT_EQ(Enemies->Count(), 1);
  EXPECT_EQ(SpawnList, nullptr);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
}

// A bad entry must not block the ones behind it. Kind 7 has no prototype here, and the other bad
// rows use impossible kinds or trigger numbers; each is logged and removed, and the good entry at
// 20 still spawns in the same step.
TEST_F(SpawnTest, EntriesWithoutAUnitAreDroppedAndLogged) {
  Proto(3);
  struct Case {
    int kind, trigger;
    const char* log;
  } bad[] = {
      {0, 0, "Objekt typu 0 na vzd\xE1lenosti 10 "},
      {201, 0, "Objekt typu 201 "},
      {-3, 0, "Objekt typu -3 "},
      {7, 0, "Objekt typu 7 "},
      {3, 10, "neplatnou podm\xEDnku 10"},
      {3, -1, "neplatnou podm\xEDnku -1"},
      {3, 999999, "neplatnou podm\xEDnku 999999"},
  };
  for (const Case& c : bad) Entry(c.kind, 10)->Trigger = c.trigger;
  Entry(3, 20, 55);
  form->SpawnStep();
  auto units = Members(Enemies);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_FLOAT_EQ(units[0]->Y, 55);
  EXPECT_EQ(SpawnList, nullptr);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
  const std::string log = LogText();
  // Accented letters are single bytes in the log, hence the hex escapes in the table; the same
  // text in UTF-8 would not be found.
  for (const Case& c : bad) EXPECT_NE(log.find(c.log), std::string::npos) << c.log;
}

// The request is cleared even when no prototype exists, so it is not retried on every tick.
TEST_F(SpawnTest, UnknownReinforcementIsDropped) {
  PendingBuyKind = 12;
  form->SpawnStep();
  EXPECT_EQ(PendingBuyKind, 0);
  EXPECT_EQ(NeutralUnits->Count(), 0);
}

}  // namespace
