// The player's emplacement: turrets from unit type 1, equipment, the per-tick bookkeeping, game
// over, and the weapons.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "UnitWorld.h"
#include "platform/Headless.h"

using unitworld::CountShots;
using unitworld::CountTurrets;

class PlayerShipTest : public UnitWorld {
 protected:
  // The tables are one-based and their counts set the valid range, so an entry has to be written
  // and counted. Tests that need other values change the tables before calling Ready or
  // ApplyEquipment, which copies them into the ship.
  void SetUp() override {
    UnitWorld::SetUp();
    ArmorTypes[1].MaxArmor = 300;
    ArmorTypesCount = 1;
    ShieldTypes[1] = {6.0, 200, 40};
    ShieldTypesCount = 1;
    EngineTypes[1] = {0.5, 4.0};
    EngineTypesCount = 1;
    GeneratorTypes[1] = {1000, 3.0};
    GeneratorTypes[2] = {2000, 6.0};
    GeneratorTypesCount = 2;
    SecondaryTypes[1] = {8, 10, 3};
    SecondaryTypes[2] = {9, 20, 5};
    SecondaryTypesCount = 2;
    PrimaryTypes[1].Shots[1] = {4, 0};
    PrimaryTypes[1].EnergyUsage = 1;
    PrimaryTypes[1].ReloadTime = 10;
    PrimaryTypesCount = 1;
    CurrentMap.StartSupplies = 75;
    CurrentMap.PlayerStartY = 400;
  }

  // Order matters: unit type 1 must exist before the emplacement takes its turrets from it, and
  // the equipment indexes must be set before ApplyEquipment looks them up. FireTimer is not filled
  // here, so tests that fire set it themselves.
  TPlayerShip* Ready(int mounts = 3) {
    MakeTypeOne(mounts);
    TPlayerShip* ship = MakeEmplacement();
    ship->Armor = ship->Shield = ship->Engine = 1;
    ship->ApplyEquipment();
    return ship;
  }
};

TEST_F(PlayerShipTest, TurretsAreLaidOutFromUnitTypeOne) {
  TPlayerShip* ship = Ready(3);
  EXPECT_EQ(ship->Image, images.Find("SPECIAL_PlayerShip"));
  EXPECT_EQ(ship->DrawFx, 0x210);
  EXPECT_EQ(ship->TurretCount, 3);
  EXPECT_EQ(CountTurrets(player), 3);
  EXPECT_EQ(player.First, ship);  // the turrets follow the emplacement in its list
  // Different widths show that each mount gets its own turret picture.
  const int widths[] = {20, 30, 24};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const RTurretMount& m = ship->Turrets[i];
    ASSERT_NE(m.Turret, nullptr);
    EXPECT_EQ(m.PosX, 10 * i);
    EXPECT_EQ(m.PosY, 5 * i);
    EXPECT_EQ(m.Behind, i == 2);
    TTurret* t = m.Turret;
    EXPECT_EQ(t->Manager, &player);
    EXPECT_EQ(t->ImageWidth(), widths[i - 1]);
    EXPECT_TRUE(t->Attached);
    EXPECT_TRUE(t->AimAtMouse);
    EXPECT_FALSE(t->Mirrored);
    EXPECT_DOUBLE_EQ(t->MinAngle, 1.0);
    EXPECT_DOUBLE_EQ(t->MaxAngle, 2.0);
    EXPECT_DOUBLE_EQ(t->MirrorMinAngle, 3.0);
    EXPECT_DOUBLE_EQ(t->MirrorMaxAngle, 4.0);
    EXPECT_DOUBLE_EQ(t->AngularVelocity, 0.1);
    EXPECT_TRUE(t->AngleLimited);
    EXPECT_EQ(t->Weapons[1].X, 2);
    EXPECT_EQ(t->Weapons[1].ReloadTime, 500000);
    // The starting aim lies midway between the limits of 1.0 and 2.0.
    EXPECT_DOUBLE_EQ(t->Angle, 1.5);
    EXPECT_EQ(t->MaxHP, 200);  // the rest as a new turret has it
  }
}

// A missing unit type and a type with zero mounts both give an emplacement without turrets, and
// Move must cope with that.
TEST_F(PlayerShipTest, WithoutUnitTypeOneOrItsMountsThereAreNoTurrets) {
  TPlayerShip* ship = MakeEmplacement();
  EXPECT_EQ(ship->TurretCount, 0);
  ship->Move();
  EXPECT_FLOAT_EQ(ship->X, 180);
  MakeTypeOne(0);
  ship->CreateTurrets();
  EXPECT_EQ(ship->TurretCount, 0);
  EXPECT_EQ(CountTurrets(player), 0);
}

// A turret's PosX is measured leftwards from the hull's right edge: hull x + 100 - turret width -
// PosX. PosY is added to the hull's y. Move places the turrets first and returns the hull to (180,
// 620) afterwards, so the turrets of the first tick still belong to the old position.
TEST_F(PlayerShipTest, EveryTickEndsAtTheFixedPlaceWithTurretsPlacedBeforeIt) {
  TPlayerShip* ship = Ready(3);
  ship->ResetPosition();
  EXPECT_FLOAT_EQ(ship->X, 50);
  EXPECT_FLOAT_EQ(ship->Y, 400);
  ship->Move();  // the first tick places the turrets relative to (50, 400)
  EXPECT_FLOAT_EQ(ship->Turrets[1].Turret->X, 50 + 100 - 20 - 10);
  EXPECT_FLOAT_EQ(ship->Turrets[1].Turret->Y, 405);
  EXPECT_FLOAT_EQ(ship->X, 180);
  EXPECT_FLOAT_EQ(ship->Y, 620);
  ship->Move();
  EXPECT_FLOAT_EQ(ship->Turrets[1].Turret->X, 180 + 100 - 20 - 10);
  EXPECT_FLOAT_EQ(ship->Turrets[2].Turret->X, 180 + 100 - 30 - 20);
  EXPECT_FLOAT_EQ(ship->Turrets[3].Turret->Y, 620 + 15);
  ship->VX = 2;  // a movement key held this tick
  ship->VY = -1;
  ship->Move();
  // The velocity shifts the hull before the turrets are placed: 180 + 2 + 100 - 20 - 10 = 252 and
  // 620 - 1 + 5 = 624. The hull then snaps back and the velocity is cleared, so a key moves the
  // turrets for just that tick.
  EXPECT_FLOAT_EQ(ship->Turrets[1].Turret->X, 252);
  EXPECT_FLOAT_EQ(ship->Turrets[1].Turret->Y, 624);
  EXPECT_FLOAT_EQ(ship->X, 180);
  EXPECT_FLOAT_EQ(ship->Y, 620);
  EXPECT_EQ(ship->VX, 0);
  EXPECT_EQ(ship->VY, 0);
  EXPECT_EQ(ship->FrameCount, 1);
  EXPECT_EQ(ship->FrameTime, 3);
}

// Upgrade 1 selects the second generator, upgrade 2 the second rocket type and upgrade 3 the
// second primary. The expected rates match capacity times the table's rate over 6000: 1000 * 3 /
// 6000 = 0.5, 2000 * 6 / 6000 = 2 and, for the shield, 200 * 6 / 6000 = 0.2.
TEST_F(PlayerShipTest, ApplyEquipmentFromTheTablesAndUpgrades) {
  struct Case {
    bool u1, u2, u3;
    int generator, secondary, primary, maxEnergy, rockets;
    double regen;
  };
  const Case cases[] = {
      {false, false, false, 1, 1, 1, 1000, 3, 0.5},
      {true, false, false, 2, 1, 1, 2000, 3, 2.0},
      {false, true, true, 1, 2, 2, 1000, 5, 0.5},
  };
  for (const Case& c : cases) {
    TPlayerShip* ship = Ready(1);
    ship->Upgrades[1] = c.u1;
    ship->Upgrades[2] = c.u2;
    ship->Upgrades[3] = c.u3;
    // Leftovers of an earlier mission. The game-over state and LastBuyFrame must be wiped, while
    // the timers, the energy lock and the kill score have to survive.
    GameOver = true;
    GameOverFade = 50;
    LastBuyFrame = 77;
    ship->RocketTimer = 4;
    ship->FireTimer = 9;
    ship->EnergyLocked = true;
    ship->KillScore = 12;
    ship->ApplyEquipment();
    EXPECT_EQ(ship->Generator, c.generator);
    EXPECT_EQ(ship->SecondaryKind, c.secondary);
    EXPECT_EQ(ship->PrimaryKind, c.primary);
    EXPECT_EQ(ship->MaxHP, 300);
    EXPECT_EQ(ship->HP, 300);
    EXPECT_EQ(ship->MaxShield, 200);
    EXPECT_EQ(ship->ShieldValue, 200);
    EXPECT_DOUBLE_EQ(ship->ShieldRegen, 0.2);
    EXPECT_DOUBLE_EQ(ship->EngineAccel, 0.5);
    EXPECT_DOUBLE_EQ(ship->EngineSpeed, 4.0);
    EXPECT_EQ(ship->MaxEnergy, c.maxEnergy);
    EXPECT_EQ(ship->Energy, c.maxEnergy);
    EXPECT_DOUBLE_EQ(ship->EnergyRegen, c.regen);
    EXPECT_EQ(ship->Rockets, c.rockets);
    EXPECT_EQ(ship->SpecialEnergy, 75);
    EXPECT_FALSE(GameOver);
    EXPECT_EQ(GameOverFade, 0);
    EXPECT_EQ(LastBuyFrame, 0);
    // left as they are
    EXPECT_EQ(ship->RocketTimer, 4);
    EXPECT_EQ(ship->FireTimer, 9);
    EXPECT_TRUE(ship->EnergyLocked);
    EXPECT_EQ(ship->KillScore, 12);
    // Removes this emplacement and its turrets, so the next case starts with an empty list.
    player.Clear();
  }
}

TEST_F(PlayerShipTest, EquipmentIndexesOutsideTheirTablesCountAsEmpty) {
  TPlayerShip* ship = Ready(1);
  // The tables hold one entry, so 2 is the first index past the end. The others cover zero,
  // negative and far too large values.
  for (int bad : {0, 2, 31, -7, 100000}) {
    SCOPED_TRACE(bad);
    ship->Armor = ship->Shield = ship->Engine = bad;
    ship->ApplyEquipment();
    EXPECT_EQ(ship->MaxHP, 0);
    EXPECT_EQ(ship->MaxShield, 0);
    EXPECT_EQ(ship->EngineSpeed, 0);
  }
  GeneratorTypesCount = 1;  // upgrade 1 asks for a generator the file lacks
  ship->Upgrades[1] = true;
  ship->ApplyEquipment();
  EXPECT_EQ(ship->MaxEnergy, 0);
  // With zero capacity, zero energy counts as enough to open the lock.
  ship->EnergyLocked = true;
  ship->Move();  // no division by an empty capacity
  EXPECT_FALSE(ship->EnergyLocked);
}

// Each tick adds the rate and then cuts the sum to capacity: 199.9 + 0.2 stops at 200, and 999.8 +
// 0.5 stops at 1000.
TEST_F(PlayerShipTest, EnergyAndShieldRegenerateUpToTheirCapacity) {
  TPlayerShip* ship = Ready(1);
  ship->Energy = 0;
  ship->ShieldValue = 199.9;
  ship->Move();
  EXPECT_DOUBLE_EQ(ship->Energy, 0.5);
  EXPECT_DOUBLE_EQ(ship->ShieldValue, 200);
  ship->Energy = 999.8;
  ship->Move();
  EXPECT_DOUBLE_EQ(ship->Energy, 1000);
  ship->RestoreAll();
  EXPECT_EQ(ship->HP, 300);
}

// The threshold is 150 of 1000, and reaching it is enough. The lock is tested after the tick's
// regeneration, so 149.5 + 0.5 opens it in that same Move.
TEST_F(PlayerShipTest, EnergyLockIsReleasedAtFifteenPercent) {
  TPlayerShip* ship = Ready(1);
  ship->Energy = 149;
  ship->EnergyLocked = true;
  ship->Move();
  EXPECT_DOUBLE_EQ(ship->Energy, 149.5);
  EXPECT_TRUE(ship->EnergyLocked);
  ship->Move();
  EXPECT_DOUBLE_EQ(ship->Energy, 150);
  EXPECT_FALSE(ship->EnergyLocked);
}

TEST_F(PlayerShipTest, RocketsReloadOneEveryReloadTimeUpToTheMagazine) {
  TPlayerShip* ship = Ready(1);
  ship->Rockets = 0;
  ship->RocketTimer = 0;
  // Entry i holds the count after tick i + 1, so loaded[9] is the tenth tick, when the first
  // rocket arrives.
  std::vector<int> loaded;
  for (int tick = 1; tick <= 40; ++tick) {
    ship->Move();
    loaded.push_back(ship->Rockets);
  }
  EXPECT_EQ(loaded[8], 0);
  EXPECT_EQ(loaded[9], 1);
  EXPECT_EQ(loaded[19], 2);
  EXPECT_EQ(loaded[29], 3);
  EXPECT_EQ(loaded[39], 3);
  EXPECT_EQ(ship->RocketTimer, 0);  // does not count while full
  ship->Rockets = 1;
  ship->Move();
  ship->Move();
  EXPECT_EQ(ship->RocketTimer, 2);
  // Refilling the magazine does not restart the reload count. The 2 ticks gathered so far remain.
  ship->ApplyEquipment();
  EXPECT_EQ(ship->Rockets, 3);
  EXPECT_EQ(ship->RocketTimer, 2);
}

TEST_F(PlayerShipTest, NoHitPointsEndTheMissionOnce) {
  // Changed before Ready, because ApplyEquipment copies the armour into the hit points. The ship
  // therefore starts with 0.
  ArmorTypes[1].MaxArmor = 0;
  TPlayerShip* ship = Ready(2);
  ship->Move();
  EXPECT_TRUE(GameOver);
  EXPECT_EQ(ship->TurretCount, 0);
  EXPECT_EQ(ship->Turrets[1].Turret, nullptr);
  EXPECT_EQ(ship->Turrets[2].Turret, nullptr);
  EXPECT_EQ(particles->Count(), 24);
  // Freed turrets are counted after the graveyard is flushed, while the mounts above are already
  // null right after Move.
  FlushGraveyard();
  EXPECT_EQ(CountTurrets(player), 0);
  ship->Move();
  // The hit points are still 0, but a second tick must not repeat the burst, so the count stays at
  // 24.
  EXPECT_EQ(particles->Count(), 24);
  ship->FireTimer = 10;
  ship->FirePrimary();  // fires from no turret without trouble
  EXPECT_EQ(CountShots(player), 0);
}

// A volley needs FireTimer to reach the reload time and sets it back to 0; each Move adds 1. With
// a reload of 10, a volley at tick 1 is followed by ten Moves and the next at tick 11. Reloads of
// 0 and 1 behave alike, since one Move lies between two calls.
TEST_F(PlayerShipTest, PrimaryFireCadence) {
  MakeType(4);
  struct Case {
    int reload;
    std::vector<int> ticks;
  };
  const Case cases[] = {
      {10, {1, 11, 21, 31}},
      {1, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
      {0, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reload);
    PrimaryTypes[1].ReloadTime = c.reload;
    TPlayerShip* ship = Ready(3);
    // Starts fully reloaded, so the first call fires.
    ship->FireTimer = c.reload;
    std::vector<int> fired;
    for (int tick = 1; tick <= 35; ++tick) {
      if (ship->FirePrimary()) fired.push_back(tick);
      ship->Move();
    }
    EXPECT_EQ(fired, c.ticks);
    // Each volley launches one shot from each of the three turrets. Nothing moves the shots here,
    // so they all stay countable.
    EXPECT_EQ(CountShots(player), 3 * int(c.ticks.size()));
    player.Clear();
  }
}

TEST_F(PlayerShipTest, ThreeTurretsFireThreeShotsForOneEnergyUsage) {
  TStrela* proto = MakeType(4);
  TPlayerShip* ship = Ready(3);
  // Places the turrets first, since the shots start from their muzzles.
  ship->Move();
  ship->FireTimer = 10;
  ship->Energy = 100;
  ASSERT_TRUE(ship->FirePrimary());
  EXPECT_DOUBLE_EQ(ship->Energy, 99);
  EXPECT_EQ(ship->FireTimer, 0);
  ASSERT_EQ(CountShots(player), 3);
  // Each shot leaves its turret's muzzle, heading along the turret's aim.
  int i = 1;
  // The emplacement and its turrets share this list, so the cast filters them out. Matching shots
  // to mounts by counting relies on the turrets firing in order 1, 2, 3.
  for (TPreObjekt* o = player.First; o; o = o->Next) {
    auto* s = dynamic_cast<TStrela*>(o);
    if (!s) continue;
    TTurret* t = ship->Turrets[i++].Turret;
    EXPECT_FLOAT_EQ(s->X, t->X + t->Weapons[1].MuzzleX - proto->ImageWidth() / 2);
    EXPECT_FLOAT_EQ(s->Y, t->Y + t->Weapons[1].MuzzleY - proto->ImageHeight() / 2);
    EXPECT_DOUBLE_EQ(s->Angle, t->Weapons[1].Angle + 180);
  }
}

// The lock closes when the energy left cannot pay for another volley: 50 - 30 = 20, which is below
// 30. From then on, having enough for one volley is not sufficient; the energy must first climb
// back to 150.
TEST_F(PlayerShipTest, EnergyLockAfterAShotThatLeavesTooLittle) {
  MakeType(4);
  PrimaryTypes[1].EnergyUsage = 30;
  TPlayerShip* ship = Ready(1);
  ship->FireTimer = 10;
  ship->Energy = 50;
  EXPECT_TRUE(ship->FirePrimary());
  EXPECT_DOUBLE_EQ(ship->Energy, 20);
  EXPECT_TRUE(ship->EnergyLocked);
  // Far beyond the reload time, so a refusal can only come from the energy side.
  ship->FireTimer = 100;
  ship->Energy = 40;
  EXPECT_FALSE(ship->FirePrimary());  // still locked
  ship->Move();                       // 40.5 of 1000 stays under 15 %
  EXPECT_FALSE(ship->FirePrimary());
  // Energy alone does not open the lock. The Move below does, at 160.5.
  ship->Energy = 160;
  ship->Move();
  EXPECT_TRUE(ship->FirePrimary());
  ship->FireTimer = 100;
  ship->EnergyLocked = false;
  ship->Energy = 29;
  EXPECT_FALSE(ship->FirePrimary());  // not enough energy
}

// The volley counts as fired, and costs its 1 energy, even when the shot kind is zero, unmade or
// out of range. The return value therefore does not prove that a shot exists.
TEST_F(PlayerShipTest, MissingPrimaryPrototypeStillSpendsTheEnergy) {
  for (int kind : {0, 4, 250}) {  // type 4 not made here
    PrimaryTypes[1].Shots[1].Kind = kind;
    TPlayerShip* ship = Ready(2);
    ship->FireTimer = 10;
    ship->Energy = 10;
    EXPECT_TRUE(ship->FirePrimary());
    EXPECT_DOUBLE_EQ(ship->Energy, 9);
    EXPECT_EQ(CountShots(player), 0);
    player.Clear();
  }
}

TEST_F(PlayerShipTest, RocketsLeaveTurretOneWhileTheMagazineHasAny) {
  MakeType(8);
  TPlayerShip* ship = Ready(3);
  ship->Move();
  // An empty magazine must leave both the rocket count and the reload timer untouched, so pressing
  // the key cannot delay the next rocket.
  ship->Rockets = 0;
  ship->RocketTimer = 3;
  ship->FireSecondary();
  EXPECT_EQ(ship->Rockets, 0);
  EXPECT_EQ(ship->RocketTimer, 3);
  EXPECT_EQ(CountShots(player), 0);
  ship->Rockets = 2;
  ship->FireSecondary();
  EXPECT_EQ(ship->Rockets, 1);
  ASSERT_EQ(CountShots(player), 1);
  auto* rocket = dynamic_cast<TStrela*>(player.Last);
  ASSERT_NE(rocket, nullptr);
  TTurret* t1 = ship->Turrets[1].Turret;
  // The 8 is half the width of the rocket's 16-pixel picture.
  EXPECT_FLOAT_EQ(rocket->X, t1->X + t1->Weapons[1].MuzzleX - 8);
  // Spread 1: the heading is the aim + 180, minus 1 or plus 0.
  EXPECT_GE(rocket->Angle, t1->Weapons[1].Angle + 179);
  EXPECT_LE(rocket->Angle, t1->Weapons[1].Angle + 180);
}

TEST_F(PlayerShipTest, RocketIsSpentWithoutAPrototypeOrATurret) {
  TPlayerShip* ship = Ready(1);
  ship->Rockets = 2;
  ship->FireSecondary();  // type 8 has no prototype
  EXPECT_EQ(ship->Rockets, 1);
  player.Clear();
  MakeType(8);
  // With the unit types gone, the next emplacement has no turret to fire from, and the rocket is
  // still used up.
  ShipTypes.Fill(nullptr);
  TPlayerShip* bare = MakeEmplacement();
  bare->Rockets = 2;
  bare->FireSecondary();
  EXPECT_EQ(bare->Rockets, 1);
  EXPECT_EQ(CountShots(player), 0);
}

// Unlike the primary and the rockets, this call reports whether a shot was really made. A missing
// prototype and a mount past the last one both return false and add nothing.
TEST_F(PlayerShipTest, SpecialShotFromTurretOne) {
  MakeType(12);
  TPlayerShip* ship = Ready(2);
  ship->Move();
  EXPECT_TRUE(ship->FireFromTurret(1, 12, 0));
  ASSERT_EQ(CountShots(player), 1);
  auto* s = dynamic_cast<TStrela*>(player.Last);
  EXPECT_DOUBLE_EQ(s->Angle, ship->Turrets[1].Turret->Weapons[1].Angle + 180);
  EXPECT_FALSE(ship->FireFromTurret(1, 13, 0));  // no prototype
  EXPECT_FALSE(ship->FireFromTurret(3, 12, 0));  // no such mount
  EXPECT_EQ(CountShots(player), 1);
}

// Clearing the list frees the turrets, so their mounts must become null; otherwise firing or
// moving would use dead pointers. The hull then works without turrets until CreateTurrets builds
// them again.
TEST_F(PlayerShipTest, ClearingTheListDownToTheEmplacementClearsItsMounts) {
  MakeType(4);
  TPlayerShip* ship = Ready(3);
  player.ClearExcept(ship);
  EXPECT_EQ(player.Count(), 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(ship->Turrets[i].Turret, nullptr);
  ship->FireTimer = 10;
  EXPECT_TRUE(ship->FirePrimary());
  EXPECT_EQ(CountShots(player), 0);
  ship->Move();
  ship->CreateTurrets();
  EXPECT_EQ(CountTurrets(player), 3);
  // Calling it twice must replace the turrets, not leave six in the list.
  ship->CreateTurrets();  // again: the old turrets go first
  EXPECT_EQ(CountTurrets(player), 3);
}

TEST_F(PlayerShipTest, DashBurstAtTheEmplacement) {
  TPlayerShip* ship = Ready(1);
  ship->Move();
  ship->DashBurst();
  EXPECT_EQ(particles->Count(), 16);
  // Thirty updates are enough for the whole burst to expire.
  for (int i = 0; i < 30; ++i) particles->Update();
  EXPECT_EQ(particles->Count(), 0);
}

// Amounts are signed: 75 starting supplies minus 5 leave 70. Picked-up money is counted
// separately, so Money stays at 10 after a pickup of 20.
TEST_F(PlayerShipTest, CountersAndMoneyOperations) {
  TPlayerShip* ship = Ready(1);
  ship->AddMoney(10);
  ship->AddSpecialEnergy(-5);
  ship->AddBounty(200);
  ship->AddKillScore(30);
  ship->AddPickupMoney(20);
  EXPECT_EQ(ship->Money, 10);
  EXPECT_EQ(ship->SpecialEnergy, 70);
  EXPECT_EQ(ship->BountyTotal, 200);
  EXPECT_EQ(ship->KillScore, 30);
  EXPECT_EQ(ship->PickupMoney, 20);
}

// ---------------------------------------------------------------------------------------------
// Drawing, read back from the headless renderer

namespace {

// Red sits in the lowest byte and blue in the third, with alpha on top.
constexpr plat::Color kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000,
                      kBlack = 0xFF000000;

class PlayerShipDraw : public shotworld::HeadlessList {
 protected:
  void SetUp() override {
    HeadlessList::SetUp();
    ShipTypes.Fill(nullptr);
    Add(testutil::Solid(100, 60, kRed), 100, 60, "SPECIAL_PlayerShip");
    Add(testutil::Solid(20, 10, kGreen), 20, 10, "SPECIAL_PlayerShip_turret1");
    Add(testutil::Solid(20, 10, kBlue), 20, 10, "SPECIAL_PlayerShip_turret2");
    Add(testutil::Solid(32, 16, kRed), 32, 16, "type1");
    // The prototype lives in its own manager, so drawing or moving the main list does not touch
    // it.
    auto* p = new TShootingEnemy(&prototypes, {0, 0});
    p->Image = images->Find("type1");
    p->TurretCount = 2;
    const int posX[] = {10, 40};
    for (int i = 1; i <= 2; ++i) {
      p->AddTurret(i);
      p->Turrets[i].PosX = posX[i - 1];
      // Raises the turrets 5 pixels above the hull, so half of each 10-pixel picture stands clear
      // and the other half overlaps. That is what makes the drawing order visible.
      p->Turrets[i].PosY = -5;
      p->Turrets[i].Behind = i == 1;
      TTurret* t = p->Turrets[i].Turret;
      t->MinAngle = t->MaxAngle = 3 * std::numbers::pi / 2;  // aiming left: unrotated
      t->Weapons[1].Kind = 0;
    }
    ShipTypes[1] = p;
    ShipTypesCount = 1;
    ship = new TPlayerShip(&list, {0, 0});
    PlayerShip = ship;
    // No equipment is applied here, so hit points are set by hand. With 0, the first Move would
    // end the game and remove the turrets.
    ship->HP = 10;
    ship->Move();  // the first tick places the turrets relative to (0, 0)
    ship->Move();  // hull at (180, 620), turrets at (250, 615) and (220, 615)
  }
  // Ships and prototypes go before the base class drops the renderer and pictures, and the type
  // table is emptied because it would point to a deleted prototype.
  void TearDown() override {
    list.Clear();
    prototypes.Clear();
    ShipTypes.Fill(nullptr);
    HeadlessList::TearDown();
  }
  plat::Picture Draw() {
    device.Clear(kBlack);
    list.DrawAll();
    device.EndScene();
    return Frame();
  }
  static ::testing::AssertionResult Is(const plat::Picture& f, int x, int y, plat::Color c) {
    return testutil::Near(testutil::At(f, x, y), c, 3) << " at " << x << "," << y;
  }

  TManager prototypes;
  TPlayerShip* ship = nullptr;
};

}  // namespace

// The hull covers x 180 to 279 and y 620 to 679, the turrets y 615 to 624. Row 617 sees the
// turrets alone, and row 622 shows which layer is on top.
TEST_F(PlayerShipDraw, HullBetweenTheTurretsBehindAndInFront) {
  const plat::Picture f = Draw();
  EXPECT_TRUE(Is(f, 181, 621, kRed));
  EXPECT_TRUE(Is(f, 279, 679, kRed));
  EXPECT_TRUE(Is(f, 280, 650, kBlack));
  EXPECT_TRUE(Is(f, 255, 617, kGreen));  // turret 1 above the hull
  EXPECT_TRUE(Is(f, 255, 622, kRed));    // and covered by it
  EXPECT_TRUE(Is(f, 225, 617, kBlue));   // turret 2
  EXPECT_TRUE(Is(f, 225, 622, kBlue));   // over the hull
}

TEST_F(PlayerShipDraw, WithoutHitPointsOnlyTheFrontTurretsAreDrawn) {
  // Set without a following Move, so the game-over step has not yet removed the turrets. Draw
  // itself leaves out the hull and the turret behind it.
  ship->HP = 0;
  const plat::Picture f = Draw();
  EXPECT_TRUE(Is(f, 181, 640, kBlack));
  EXPECT_TRUE(Is(f, 255, 617, kBlack));
  EXPECT_TRUE(Is(f, 225, 622, kBlue));
}

TEST_F(PlayerShipDraw, TheHullIsLookedUpByNameAtEachDraw) {
  // A null Image does not matter, because the picture is found by name. Once that name is removed,
  // the hull's pixel stays black.
  ship->Image = nullptr;
  EXPECT_TRUE(Is(Draw(), 181, 640, kRed));
  images->Remove(images->IndexOf("SPECIAL_PlayerShip"));
  ShowDebugNumbers = true;  // no fonts: nothing more to draw
  EXPECT_TRUE(Is(Draw(), 181, 640, kBlack));
}
