// Firing: heading, velocity, spread, placement, list routing, prototype copy, inertia, beams
// and the firing sound.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotWorld.h"

using shotworld::Dummy;

using FireTest = ShotWorld;

namespace {

// Fire appends the new shot at the tail, so the newest one is Last. The cast is unchecked: call
// this right after a Fire that succeeded, because in a list shared with other units Last could be
// something else. An empty list gives null.
TStrela* LastShot(TManager& list) {
  return static_cast<TStrela*>(list.Last);
}

}  // namespace

// Directions 1 to 4 have fixed headings and ignore the angle, as {2, 45} shows by staying at 270.
// Other values add 180 to the angle, so {0, 45} gives 225. Velocity follows as -sin(heading)
// across and cos(heading) down: 225 flies right and up, 450 flies left. Headings are compared
// unreduced, so 450 must not be folded to 90.
TEST_F(FireTest, DirectionsAndAngles) {
  MakeType(1);
  struct {
    int direction;
    double angle;
    double heading;
    int vxSign, vySign;
  } cases[] = {
      {1, 0, 450, -1, 0}, {2, 0, 270, 1, 0},   {2, 45, 270, 1, 0},  {3, 0, 180, 0, -1},
      {4, 0, 360, 0, 1},  {0, 45, 225, 1, -1}, {0, 180, 360, 0, 1}, {0, 270, 450, -1, 0},
      {7, 90, 270, 1, 0},  // any other direction aims at the angle
  };
  // Sine and cosine of right angles leave tiny residues in floats. The 1e-4 band counts those as
  // zero, so a level shot is not read as drifting up or down.
  auto sign = [](float v) { return v > 1e-4f ? 1 : (v < -1e-4f ? -1 : 0); };
  auto* shooter = new Dummy(&enemies, {500, 300});
  for (const auto& c : cases) {
    shooter->Fire(1, c.direction, c.angle, 0, {0, 0});
    TStrela* s = LastShot(enemyShots);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->Angle, c.heading) << "direction " << c.direction << " angle " << c.angle;
    EXPECT_EQ(sign(s->VX), c.vxSign) << "direction " << c.direction << " angle " << c.angle;
    EXPECT_EQ(sign(s->VY), c.vySign) << "direction " << c.direction << " angle " << c.angle;
    EXPECT_NEAR(std::hypot(s->VX, s->VY), 6, 1e-5);
    // The direction is stored as passed, including the out-of-table 7.
    EXPECT_EQ(s->DrawMode, c.direction);
  }
}

// Seeding twice with the same value lets the test predict the draw that Fire will make. A spread
// of 5 becomes Random(10) - 5, so the offset runs from -5 to 4 and the heading from 265 to 274.
// Another random draw placed earlier in Fire would shift the sequence and break the match.
TEST_F(FireTest, SpreadIsTheFirstDraw) {
  MakeType(1);
  auto* shooter = new Dummy(&enemies, {500, 300});
  for (uint32_t seed = 1; seed <= 40; seed++) {
    plat::SeedRandom(seed);
    const int32_t expected = plat::Random(10) - 5;
    plat::SeedRandom(seed);
    shooter->Fire(1, 2, 0, 5, {0, 0});
    const double r = LastShot(enemyShots)->Angle - 270;
    EXPECT_DOUBLE_EQ(r, expected);
    EXPECT_GE(r, -5);
    EXPECT_LE(r, 4);
  }
}

// The shot's corner is the shooter's position plus the offset minus half the picture. The second
// shot lands at 200 + 30 - 10 / 2 = 225 and 100 + 7 - 6 / 2 = 104.
TEST_F(FireTest, PlacementCentresThePicture) {
  MakeType(1, 16, 16);
  MakeType(2, 10, 6);
  auto* shooter = new Dummy(&enemies, {200, 100});
  shooter->Fire(1, 2, 0, 0, {0, 0});
  EXPECT_FLOAT_EQ(LastShot(enemyShots)->X, 192);
  EXPECT_FLOAT_EQ(LastShot(enemyShots)->Y, 92);
  shooter->Fire(2, 2, 0, 0, {30, 7});
  EXPECT_FLOAT_EQ(LastShot(enemyShots)->X, 225);
  EXPECT_FLOAT_EQ(LastShot(enemyShots)->Y, 104);
}

// The shooter's own list picks the destination, and FriendlyShots overrides it: an enemy or
// background unit with the flag set adds its shot to the player list.
TEST_F(FireTest, RoutingToTheShotList) {
  MakeType(1);
  struct {
    TManager* shooterList;
    bool friendlyShots;
    TManager* expected;
  } cases[] = {
      {&enemies, false, &enemyShots},   {&enemies, true, &player},
      {&player, false, &player},        {&friendly, false, &player},
      {&neutral, false, &neutralShots}, {&background, true, &player},
  };
  for (const auto& c : cases) {
    auto* shooter = new Dummy(c.shooterList, {500, 300});
    shooter->FriendlyShots = c.friendlyShots;
    // Counted after the shooter is made, because in the player case the shooter and its shot share
    // one list, which also keeps shots from earlier rows.
    const int before = c.expected->Count();
    shooter->Fire(1, 2, 0, 0, {0, 0});
    EXPECT_EQ(c.expected->Count(), before + 1);
    EXPECT_EQ(c.expected->Last->Manager, c.expected);
    shooter->Free();
  }
}

// The prototype gets values unlike a new shot's, so a field that Fire forgets to copy shows up as
// a mismatch. A new shot property needs a line in both halves of this test.
TEST_F(FireTest, CopiesThePrototype) {
  TStrela* p = MakeType(1, 16, 16, 4);
  p->Damage = 33;
  p->DestroySound = "hit.wav";
  p->CreateSound = "fire.wav";
  p->FrameTime = 7;
  p->EmitterCount = 2;
  p->Emitters[2].Size = 9;
  p->ExplosionEmitterCount = 1;
  p->ExplosionEmitters[1].BurstCount = 4;
  p->AngleAdds = 12;
  p->AngleAdd = 3;
  p->ExplodeKind = 5;
  p->ExplodeCount = 6;
  p->ExplodeTimeout = 40;
  p->EnemyNear = 25;
  p->DrawFx = 0x511;
  p->Speed = 3;
  p->MaxSpeed = 9;
  p->SpeedIncrease = 0.5;
  p->Immortal = true;
  p->Gravity = 0.1;
  p->HasGravity = true;
  p->Piercing = true;
  p->Bounce = 2;
  p->EMP = true;
  p->Freeze = 11;
  p->HomingAngleVel = 4;
  p->Homing = 300;
  p->Vampire = 20;
  p->HomingTarget = 1;
  p->FadeIn = 1;
  p->FadeInStart = 2;
  p->FadeOut = 3;
  p->FadeOutStart = 4;
  p->Grow = 0.5;
  p->Scale = 2;
  // These two follow the rectangle that MakeType already made, so the copy has several to choose
  // from.
  p->AddHitRect({1, 1, 4, 4});
  p->AddHitRect({2, 2, 5, 5});
  p->Color = 0x80FFFFFF;
  p->Mirrored = true;

  auto* shooter = new Dummy(&enemies, {500, 300});
  shooter->Mirrored = true;
  shooter->Fire(1, 3, 0, 0, {0, 0});
  TStrela* s = LastShot(enemyShots);
  EXPECT_EQ(s->Damage, 33);
  EXPECT_EQ(s->Image, p->Image);
  EXPECT_EQ(s->DestroySound, "hit.wav");
  EXPECT_EQ(s->CreateSound, "");  // not copied
  EXPECT_EQ(s->FrameTime, 7);
  EXPECT_EQ(s->FrameCount, 4);
  EXPECT_EQ(s->EmitterCount, 2);
  EXPECT_EQ(s->Emitters[2].Size, 9);
  EXPECT_EQ(s->ExplosionEmitters[1].BurstCount, 4);
  EXPECT_EQ(s->AngleAdds, 12);
  EXPECT_DOUBLE_EQ(s->AngleAdd, -3);  // the mirrored shooter turns spirals the other way
  EXPECT_EQ(s->ExplodeKind, 5);
  EXPECT_EQ(s->ExplodeCount, 6);
  EXPECT_EQ(s->ExplodeTimeout, 40);
  EXPECT_EQ(s->EnemyNear, 25);
  EXPECT_EQ(s->DrawFx, 0x511);
  EXPECT_DOUBLE_EQ(s->MaxSpeed, 9);
  EXPECT_DOUBLE_EQ(s->SpeedIncrease, 0.5);
  EXPECT_TRUE(s->Immortal && s->HasGravity && s->Piercing && s->EMP);
  EXPECT_DOUBLE_EQ(s->Gravity, 0.1);
  EXPECT_EQ(s->Bounce, 2);
  EXPECT_EQ(s->Freeze, 11);
  EXPECT_DOUBLE_EQ(s->HomingAngleVel, 4);
  EXPECT_EQ(s->Homing, 300);
  EXPECT_EQ(s->Vampire, 20);
  EXPECT_EQ(s->HomingTarget, 1);
  // Four fields are packed into one number, 1 + 20 + 300 + 4000. Swapping two of them changes the
  // sum.
  EXPECT_EQ(s->FadeIn + s->FadeInStart * 10 + s->FadeOut * 100 + s->FadeOutStart * 1000, 4321);
  EXPECT_DOUBLE_EQ(s->Grow, 0.5);
  EXPECT_DOUBLE_EQ(s->Scale, 2);
  // Only the first hit rectangle.
  EXPECT_EQ(s->RectCount, 1);
  // A right edge of 16 shows that this is the rectangle from MakeType, not one of those added
  // above, which end at 4 and 5.
  EXPECT_EQ(s->Rects[1].right, 16);
  // Left as made.
  EXPECT_EQ(s->Color, 0xFFFFFFFFu);
  // Both the prototype and the shooter are mirrored, yet the shot is not. The shooter's mirroring
  // reaches it just through the sign of AngleAdd.
  EXPECT_FALSE(s->Mirrored);
  EXPECT_FALSE(s->Inertia);
  EXPECT_FALSE(s->HeadingLocked);
  EXPECT_EQ(s->FlightTime, 1);
  EXPECT_EQ(s->CollisionClass, 1);
  EXPECT_EQ(s->LifeTime, 0);
}

// The shooter's velocity is added at launch: 5 - 2 = 3. The first Move still travels 3, the second
// travels the plain 5, which makes 3 + 5 = 8 in total.
TEST_F(FireTest, InertiaActsForOneTick) {
  TStrela* p = MakeType(1);
  p->Speed = p->MaxSpeed = 5;
  p->Inertia = true;
  auto* shooter = new Dummy(&enemies, {500, 300});
  shooter->VX = -2;
  shooter->Fire(1, 2, 0, 0, {0, 0});
  TStrela* s = LastShot(enemyShots);
  EXPECT_NEAR(s->VX, 3, 1e-5);
  const float x0 = s->X;
  s->Move();
  EXPECT_NEAR(s->X - x0, 3, 1e-4);
  s->Move();
  EXPECT_NEAR(s->X - x0, 8, 1e-4);
}

TEST_F(FireTest, NoPrototypeFiresNothing) {
  MakeType(1);
  auto* shooter = new Dummy(&enemies, {500, 300});
  // Only type 1 exists here. Zero, negative, unmade and far too large kinds must be rejected
  // before the prototype is read.
  for (int kind : {0, -1, 3, 200, 201, 100000}) {
    shooter->Fire(kind, 2, 0, 4, {0, 0});
    EXPECT_EQ(enemyShots.Count(), 0) << kind;
  }
  // The same refusal, checked on the route that leads to the player list.
  shooter->FriendlyShots = true;
  shooter->Fire(3, 2, 0, 0, {0, 0});
  EXPECT_EQ(player.Count(), 0);
}

// Without a picture the half sizes are zero, so the shot starts exactly at the shooter's position
// instead of 8 pixels up and left of it.
TEST_F(FireTest, PrototypeWithoutImageUsesZeroSizes) {
  TStrela* p = MakeType(1);
  p->Image = nullptr;
  p->NoImage = true;
  auto* shooter = new Dummy(&enemies, {500, 300});
  shooter->Fire(1, 2, 0, 0, {0, 0});
  TStrela* s = LastShot(enemyShots);
  EXPECT_FLOAT_EQ(s->X, 500);
  EXPECT_FLOAT_EQ(s->Y, 300);
  EXPECT_EQ(s->FrameCount, 0);
  EXPECT_TRUE(s->NoImage);
}

// Whether the sound plays depends on the position of the placed shot. Both axes exclude -32, the
// bottom excludes 800, and the right limit lies between 1050 and 1060.
TEST_F(FireTest, FiringSoundWindow) {
  TStrela* p = MakeType(1);
  p->CreateSound = "laser.wav";
  struct {
    float shotX, shotY;
    bool plays;
  } cases[] = {{1060, 300, false}, {1050, 300, true}, {-31, 300, true}, {-32, 300, false},
               {500, 799, true},   {500, 800, false}, {500, -32, false}};
  auto* shooter = new Dummy(&enemies, {0, 0});
  for (const auto& c : cases) {
    samples.clear();
    // Adding 8 cancels the half-picture offset, so the shot lands exactly on the coordinates in
    // the table.
    shooter->X = c.shotX + 8;
    shooter->Y = c.shotY + 8;
    shooter->Fire(1, 2, 0, 0, {0, 0});
    EXPECT_EQ(samples.size(), c.plays ? 1u : 0u) << c.shotX << "," << c.shotY;
  }
  p->CreateSound.clear();
  samples.clear();
  shooter->X = 500;
  shooter->Fire(1, 2, 0, 0, {0, 0});
  EXPECT_TRUE(samples.empty());
}

TEST_F(FireTest, BeamWithoutTargetReachesTheEdge) {
  TStrela* p = MakeType(1, 16, 16);
  p->Beam = true;
  p->Rects[1] = {0, 0, 1024, 16};
  auto* shooter = new Dummy(&player, {108, 308});
  shooter->Fire(1, 2, 0, 0, {0, 0});
  TStrela* s = LastShot(player);
  EXPECT_FLOAT_EQ(s->X, 100);
  EXPECT_FALSE(s->BeamHit);
  // The beam starts at 108 - 8 = 100 and runs to 1024, which leaves 924.
  EXPECT_EQ(s->BeamLength, 924);
}

TEST_F(FireTest, BeamHitsTheNearestHostileOnce) {
  TStrela* p = MakeType(1, 16, 16);
  p->Beam = true;
  p->Damage = 25;
  p->Rects[1] = {0, 0, 1024, 16};
  // The farther target is created first, so taking the first match in list order would pick the
  // wrong one. Its centre is 500 pixels from the beam's start.
  auto* far = new Dummy(&enemies, {592, 300}, 100);
  far->AddHitRect({0, 0, 16, 16});
  auto* near = new Dummy(&enemies, {392, 300}, 100);  // centre 300 pixels right of the beam
  near->AddHitRect({0, 0, 16, 16});
  auto* shooter = new Dummy(&player, {108, 308});
  shooter->Fire(1, 2, 0, 0, {0, 0});
  TStrela* s = LastShot(player);
  EXPECT_TRUE(s->BeamHit);
  EXPECT_EQ(s->BeamLength, 300);
  // Comparing the whole vector also proves that the target was hit a single time.
  EXPECT_EQ(near->damage, std::vector<double>{25});
  EXPECT_TRUE(near->Collided);
  EXPECT_EQ(far->hits, 0);
  EXPECT_FALSE(s->Dead);  // a beam stays to be drawn
}

namespace {

// A hostile unit whose death frees the turret mounted on it.
class Carrier : public Dummy {
 public:
  using Dummy::Dummy;
  // The Dead check lets the turret be freed once, even if more hits arrive. Clearing the pointer
  // keeps a later hit from reaching a freed object.
  void Hit(double d) override {
    Dummy::Hit(d);
    if (HP <= 0 && !Dead) {
      Dead = true;
      if (turret) turret->Free();
      turret = nullptr;
    }
  }
  TPreObjekt* turret = nullptr;
};

// A turret that fires a beam from its own Move.
class BeamTurret : public Dummy {
 public:
  using Dummy::Dummy;
  void Move() override {
    Dummy::Move();
    Fire(1, 2, 0, 0, {0, 0});
    // Fire may already have freed this turret through its carrier. The increment still writes to
    // the object, so Free has to postpone the actual deletion.
    fired++;
  }
  int fired = 0;
};

}  // namespace

// The beam starts at x 100 and meets the owner's centre at 400. Its 500 damage exceeds the owner's
// 100 hit points, so Carrier::Hit frees the turret while that turret's own Move is still running.
TEST_F(FireTest, HostileTurretBeamDestroyingItsOwnerIsSafe) {
  TStrela* p = MakeType(1, 16, 16);
  p->Beam = true;
  p->Damage = 500;
  p->Rects[1] = {0, 0, 1024, 16};
  auto* owner = new Carrier(&enemies, {392, 300}, 100);
  owner->AddHitRect({0, 0, 16, 16});
  auto* turret = new BeamTurret(&enemies, {108, 308});
  turret->Attached = true;
  owner->turret = turret;
  auto* after = new Dummy(&enemies, {900, 50});
  after->VX = 1;

  enemies.MoveAll();  // the turret fires while the walk visits it

  EXPECT_TRUE(owner->Dead);
  EXPECT_TRUE(turret->IsFreed());
  EXPECT_EQ(turret->fired, 1);
  EXPECT_FALSE(enemies.Contains(turret));
  EXPECT_FLOAT_EQ(after->X, 901);  // the walk went on past the freed turret
  TStrela* s = LastShot(enemyShots);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->BeamHit);
  EXPECT_EQ(s->BeamLength, 300);
  // The turret's fields are read above, before this cleanup. Afterwards the dead owner and the
  // freed turret are gone and one unit remains.
  enemies.Purge();
  FlushGraveyard();
  EXPECT_EQ(enemies.Count(), 1);
}
