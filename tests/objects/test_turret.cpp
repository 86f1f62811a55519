// Turrets: construction, aiming within their arcs, muzzles, freezing and firing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "UnitWorld.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

// Aimer and MouseAt share the point (100, 100): one pins the muzzle there, the other places the
// cursor around it, so a change to one needs the same change in the other.
class TurretTest : public UnitWorld {
 protected:
  // A turret whose muzzle sits at (100, 100) on screen, aiming at the mouse.
  TTurret* Aimer() {
    auto* t = new TTurret(&enemies, {100, 100});
    t->AimAtMouse = true;
    t->Weapons[1].MuzzleX = 0;
    t->Weapons[1].MuzzleY = 0;
    t->Weapons[1].Kind = 0;  // fires nothing
    return t;
  }
  // The cursor in the direction `bearing` (radians, clockwise from up) of the muzzle.
  void MouseAt(double bearing, double dist = 100) {
    // Screen y grows downward, so the cosine is subtracted: a bearing of pi/2 gives (200, 100),
    // straight right, and 0 gives (100, 0), straight up.
    mouse->X = 100 + std::sin(bearing) * dist;
    mouse->Y = 100 - std::cos(bearing) * dist;
  }
};

TEST_F(TurretTest, CreationDefaults) {
  images.AddFromPicture(shotworld::Solid(12, 12), "turret", 12, 12);
  auto* t = new TTurret(&enemies, {3, 4});
  EXPECT_EQ(t->Image, images.Find("turret"));
  EXPECT_EQ(t->DrawFx, 0x211);
  EXPECT_EQ(t->MaxHP, 200);
  EXPECT_EQ(t->HP, 200);
  EXPECT_EQ(t->CollisionClass, 0);
  EXPECT_EQ(t->WeaponCount, 1);
  const RWeapon& w = t->Weapons[1];
  EXPECT_EQ(w.X, 5);
  EXPECT_EQ(w.Y, 5);
  EXPECT_EQ(w.Kind, 5);
  EXPECT_EQ(w.ShotsInRow, 3);
  EXPECT_EQ(w.ReloadTime, 5);
  EXPECT_EQ(w.RowReloadTime, 30);
  EXPECT_FALSE(w.InRow);
  EXPECT_DOUBLE_EQ(t->AngularVelocity, 0.06);
  EXPECT_DOUBLE_EQ(t->MaxAngle, kPi / 2);
  EXPECT_DOUBLE_EQ(t->Angle, kPi / 4);
  EXPECT_FALSE(t->AngleLimited);
  EXPECT_EQ(t->Color, 0xFFFFFFFFu);
}

TEST_F(TurretTest, InstantAimGivesTheWantedAngle) {
  // The wanted angle is atan2 of muzzle minus target, less pi/2, plus 2 pi, so it lies between
  // pi/2 and 5 pi/2. Straight left: atan2(0, 100) is 0, which gives 3 pi/2.
  struct Case {
    double dx, dy, want;
  };
  // Target relative to the muzzle.
  const Case cases[] = {
      {-100, 0, 3 * kPi / 2},  // straight left
      {0, -100, 2 * kPi},      // straight above
      {0, 100, kPi},           // straight below
      {100, 0, 5 * kPi / 2},   // straight right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    TTurret* t = Aimer();
    t->AngularVelocity = 400;
    mouse->X = 100 + c.dx;
    mouse->Y = 100 + c.dy;
    t->Move();
    EXPECT_NEAR(t->Angle, c.want, 1e-12);
    // The turret keeps radians, its weapon degrees.
    EXPECT_NEAR(t->Weapons[1].Angle, c.want * 180 / kPi, 1e-9);
    t->Free();
  }
}

// Each case makes one Move with the default step of 0.06. The arc limits the angle after the step,
// not the target: 0.03 + 0.06 = 0.09 is accepted below 0.1 though the target 1.0 lies outside,
// while 0.95 + 0.06 = 1.01 is refused. Without limits the shorter way round decides: from 6.2 to
// 0.2 is about 0.28 upward.
TEST_F(TurretTest, TurnsOneStepTowardTheTargetWithADeadBand) {
  struct Case {
    double angle, target, after;
    bool limited;
    double lo, hi;
  };
  const Case cases[] = {
      {0.2, 0.15, 0.2, false, 0, 0},            // within one step: stays
      {0.2, 0.5, 0.26, false, 0, 0},            // turns up
      {0.5, 0.2, 0.44, false, 0, 0},            // turns down
      {0.03, 1.0, 0.09, true, 0.0, 0.1},        // inside the arc
      {0.05, -0.5, 0.05, true, 0.0, 1.0},       // next step would pass the lower limit
      {0.95, 1.5, 0.95, true, 0.0, 1.0},        // and the upper one
      {0.1, 2 * kPi - 0.3, 0.04, false, 0, 0},  // short way across 0
      {6.2, 0.2, 6.26, false, 0, 0},            // short way up across 2 pi
      {7.0, 1.5, 7.06, false, 0, 0},            // unlimited: turns on past 2 pi
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " -> " << c.target);
    TTurret* t = Aimer();
    t->Angle = c.angle;
    t->AngleLimited = c.limited;
    t->MinAngle = c.lo;
    t->MaxAngle = c.hi;
    MouseAt(c.target);
    t->Move();
    EXPECT_NEAR(t->Angle, c.after, 1e-9);
    t->Free();
  }
}

TEST_F(TurretTest, MirroredTurretUsesTheMirrorArc) {
  TTurret* t = Aimer();
  t->AngleLimited = true;
  t->MinAngle = 0;
  t->MaxAngle = 0.1;  // would block the turn up
  t->MirrorMinAngle = 0;
  t->MirrorMaxAngle = 3;
  // The step to 1.06 fits the mirror arc of 0 to 3 but not the plain one, so it happens only if
  // this flag picks the arc.
  t->Mirrored = true;
  t->Angle = 1;
  MouseAt(2);
  t->Move();
  EXPECT_NEAR(t->Angle, 1.06, 1e-12);
}

TEST_F(TurretTest, AimsAtTheEmplacementUnlessToldToAimAtTheCursor) {
  TPlayerShip* ship = MakeEmplacement();
  ship->X = 180;
  ship->Y = 620;
  TTurret* t = Aimer();
  t->AimAtMouse = false;
  t->AngularVelocity = 400;
  mouse->X = 0;
  mouse->Y = 0;
  t->Move();
  // The target is the ship's position plus (55, 33), which is (235, 653). The result is about
  // 2.90, down and slightly right; aiming at the cursor would have given 7 pi/4, about 5.50.
  const double want = std::atan2(100.0 - 653, 100.0 - 235) - kPi / 2 + 2 * kPi;
  EXPECT_NEAR(t->Angle, want, 1e-12);
}

TEST_F(TurretTest, MuzzleFollowsTheBarrel) {
  images.AddFromPicture(shotworld::Solid(20, 10), "barrel", 20, 10);
  auto* t = new TTurret(&enemies, {0, 0});
  t->Image = images.Find("barrel");
  t->Weapons[1].X = 2;
  t->Weapons[1].Y = 3;
  struct Case {
    double degrees;
    int mx, my;
  };
  // Centre (10, 5): aiming left keeps the weapon point, aiming right mirrors it through the
  // centre, aiming up turns it a quarter.
  const Case cases[] = {{270, 2, 3}, {90, 18, 7}, {0, 12, -3}, {180, 8, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    t->Weapons[1].Angle = c.degrees;
    // SetPosition works the muzzle out anew from the weapon angle, as an offset from the turret's
    // position. The weapon point lies (-8, -2) from the centre; at 0 degrees the quarter turn
    // makes that (2, -8), hence (12, -3), outside the picture.
    t->SetPosition({40, 50});
    EXPECT_FLOAT_EQ(t->X, 40);
    EXPECT_FLOAT_EQ(t->Y, 50);
    EXPECT_EQ(t->Weapons[1].MuzzleX, c.mx);
    EXPECT_EQ(t->Weapons[1].MuzzleY, c.my);
  }
}

TEST_F(TurretTest, FrozenTurretNeitherTurnsNorFires) {
  MakeType(5);
  TTurret* t = Aimer();
  t->Weapons[1].Kind = 5;
  t->Weapons[1].InRow = true;
  // The timer already equals the default ReloadTime of 5, so the shot comes with the first Move
  // that is let through.
  t->Weapons[1].ReloadTimer = 5;
  t->Angle = 1;
  MouseAt(2);
  t->FreezeAmount = 200;
  t->Move();
  EXPECT_DOUBLE_EQ(t->Angle, 1);
  EXPECT_EQ(unitworld::CountShots(enemyShots), 0);
  t->FreezeAmount = 199;
  t->Move();
  EXPECT_DOUBLE_EQ(t->Angle, 1.06);
  EXPECT_EQ(unitworld::CountShots(enemyShots), 1);
}

TEST_F(TurretTest, TurretsOfAFrozenUnitGoOnAimingAndFiring) {
  MakeType(5);
  auto* u = MakeUnit(enemies, {500, 100}, 100);
  u->TurretCount = 1;
  u->AddTurret(1);
  TTurret* t = u->Turrets[1].Turret;
  t->AimAtMouse = true;
  t->Weapons[1].InRow = true;
  t->Weapons[1].ShotsInRow = 100;
  t->Weapons[1].ReloadTime = 0;
  u->FreezeAmount = 150;
  mouse->X = 0;
  mouse->Y = 0;
  for (int i = 0; i < 5; ++i) enemies.MoveAll();
  EXPECT_FLOAT_EQ(u->X, 500);
  // The freeze reaches the turret from its unit, and 150 less one for each of the five rounds
  // leaves 145, below the 200 that would stop it.
  EXPECT_EQ(t->FreezeAmount, 145);
  EXPECT_EQ(unitworld::CountShots(enemyShots), 5);
  EXPECT_NE(t->Angle, kPi / 4);
}

TEST_F(TurretTest, TurretOfAMirroredUnitFiresAtItsOwnAngle) {
  struct Recorder : TTurret {
    using TTurret::TTurret;
    // Keeps the arguments instead of letting a shot be made, so that the angle passed to Fire can
    // be read directly.
    void Fire(int32_t k, int32_t d, double a, int32_t s, const TPoint& o) override {
      shot = {0, k, d, a, s, o.x, o.y, false};
    }
    unitworld::Shot shot{};
  };
  MakeType(5);
  auto* t = new Recorder(&enemies, {100, 100});
  t->Attached = true;
  t->Mirrored = true;
  t->AimAtMouse = true;
  t->AngularVelocity = 400;
  t->Weapons[1].InRow = true;
  t->Weapons[1].ReloadTimer = 5;
  t->Weapons[1].MuzzleX = 0;
  t->Weapons[1].MuzzleY = 0;
  // Straight left of the muzzle is 270 degrees; an angle flipped left to right for the mirrored
  // unit would be 90.
  mouse->X = 0;
  mouse->Y = 100;
  t->Move();
  EXPECT_EQ(t->shot.kind, 5);
  EXPECT_NEAR(t->shot.angle, 270, 1e-9);
}
