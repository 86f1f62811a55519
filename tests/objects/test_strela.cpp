// A shot's motion step by step and its impact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PlayerShip.h"
#include "ShotWorld.h"
#include "platform/Headless.h"

using shotworld::Dummy;

using StrelaMove = ShotWorld;
using StrelaImpact = ShotWorld;

TEST_F(StrelaMove, CreationDefaults) {
  auto* s = new TStrela(&player, {5, 6});
  EXPECT_EQ(s->Image, images.Find("strela"));
  EXPECT_EQ(s->DrawFx, 0x210);
  EXPECT_EQ(s->FlightTime, 1);
  EXPECT_EQ(s->Damage, 10);
  EXPECT_EQ(s->CollisionClass, 1);
  EXPECT_FALSE(s->HeadingLocked);
  EXPECT_EQ(s->Color, 0xFFFFFFFFu);
}

// The expected alphas agree with 255 minus the truncated missing part. A 20-tick fade-in at tick 1
// misses 255 * 19 / 20 = 242.25, which leaves 13. A fade-out from 40 at tick 41 has lost 12.75,
// which leaves 243. Before the fade-in starts alpha is held at 0, and after the fade-out ends it
// stays at 0.
TEST_F(StrelaMove, FadeTable) {
  struct {
    int fadeIn, fadeInStart, fadeOut, fadeOutStart, flightTime;
    int alpha;
  } cases[] = {
      {20, 0, 0, 0, 1, 13},    {20, 0, 0, 0, 10, 128},  {20, 0, 0, 0, 20, 255},
      {20, 0, 0, 0, 35, 255},  {20, 5, 0, 0, 5, 0},     {20, 5, 0, 0, 3, 0},
      {0, 0, 20, 40, 41, 243}, {0, 0, 20, 40, 50, 128}, {0, 0, 20, 40, 60, 0},
      {0, 0, 20, 40, 90, 0},   {0, 0, 20, 40, 40, 255},  // fade-out not begun: colour kept
      {20, 0, 20, 5, 10, 192},                           // both: the fade-out decides
  };
  for (const auto& c : cases) {
    TStrela* s = MakeShot(player, {500, 300});
    s->FadeIn = c.fadeIn;
    s->FadeInStart = c.fadeInStart;
    s->FadeOut = c.fadeOut;
    s->FadeOutStart = c.fadeOutStart;
    // Move advances FlightTime before it computes the fade, so the shot starts one tick short of
    // the tick under test.
    s->FlightTime = c.flightTime - 1;
    s->Move();
    EXPECT_EQ(s->FlightTime, c.flightTime);
    EXPECT_EQ(s->Color >> 24, uint32_t(c.alpha))
        << "in " << c.fadeIn << "/" << c.fadeInStart << " out " << c.fadeOut << "/"
        << c.fadeOutStart << " t " << c.flightTime;
    // Only the top byte, the alpha, may change; the colour bytes stay white.
    EXPECT_EQ(s->Color & 0xFFFFFF, 0xFFFFFFu);
    s->Free();
  }
}

// An expiring timeout kills the shot through the impact path: sound, death animation and
// sub-munitions all happen. The burst emitter is set to 10 particles, yet the count stays at 1,
// which tells this fuse apart from the proximity fuse.
TEST_F(StrelaMove, TimeoutFuseBurstsWithSubMunitionsButNoBurstParticles) {
  TStrela* sub = MakeType(2, 8, 8);
  (void)sub;
  images.AddFromPicture(shotworld::Solid(64, 16), "death", 16, 16);
  TStrela* s = MakeShot(player, {500, 300});
  s->ExplodeTimeout = 1;
  s->ExplodeKind = 2;
  s->ExplodeCount = 3;
  s->ExplodeAngleRand = 180;
  s->HasDeathAnim = true;
  s->DeathImage = images.Find("death");
  s->ExplosionEmitterCount = 1;
  // The emitter arrays are used from index 1, so a count of 1 refers to element 1.
  s->ExplosionEmitters[1].BurstCount = 10;
  s->DestroySound = "boom.wav";
  s->Move();
  EXPECT_TRUE(s->Dead);
  EXPECT_TRUE(s->Exploded);
  EXPECT_EQ(s->ExplodeTimeout, 0);
  EXPECT_EQ(Members(player), 4);     // the shot and its three sub-munitions
  EXPECT_EQ(particles->Count(), 1);  // the impact animation only
  EXPECT_FLOAT_EQ(s->ImpactX, 508);  // at the shot's centre
  EXPECT_FLOAT_EQ(s->ImpactY, 308);
  EXPECT_EQ(samples, std::vector<std::string>{"boom.wav"});
}

// The countdown happens inside Move and the shot bursts on the tick that reaches zero, so a
// timeout of 3 survives two Moves and dies on the third.
TEST_F(StrelaMove, TimeoutCountsDownFirst) {
  TStrela* s = MakeShot(player, {500, 300});
  s->ExplodeTimeout = 3;
  s->Move();
  s->Move();
  EXPECT_FALSE(s->Dead);
  s->Move();
  EXPECT_TRUE(s->Dead);
}

// EnemyNear is a limit on the gap to an enemy: 47 pixels is outside 30, 29 is inside. Unlike the
// timeout, this fuse does throw the burst particles, all 5 of them.
TEST_F(StrelaMove, ProximityFuseThrowsBurstParticles) {
  auto* target = new Dummy(&enemies, {560, 300});
  TStrela* s = MakeShot(player, {500, 300});
  s->EnemyNear = 30;
  s->ExplosionEmitterCount = 1;
  s->ExplosionEmitters[1].BurstCount = 5;
  s->Move();
  EXPECT_FALSE(s->Dead);  // 47 pixels between the pictures
  target->X = 540;        // 29 pixels
  s->Move();
  EXPECT_TRUE(s->Dead);
  EXPECT_TRUE(s->Exploded);
  EXPECT_EQ(particles->Count(), 5);
  EXPECT_EQ(target->hits, 0);  // a fuse hits nothing
}

// A fuse overrides what would keep a shot alive after a hit. Piercing and Bounce do not save it,
// and neither Bounce nor Damage is spent. The list holds the shot and two sub-munitions until the
// purge takes the dead shot out.
TEST_F(StrelaMove, FusedPiercingBouncingShotStillDies) {
  MakeType(2, 8, 8);
  new Dummy(&enemies, {530, 300});
  TStrela* s = MakeShot(player, {500, 300});
  s->EnemyNear = 30;
  s->Piercing = true;
  s->Bounce = 3;
  s->Damage = 500;
  s->ExplodeKind = 2;
  s->ExplodeCount = 2;
  s->Move();
  EXPECT_TRUE(s->Dead);
  EXPECT_EQ(s->Bounce, 3);
  EXPECT_EQ(s->Damage, 500);
  EXPECT_EQ(Members(player), 3);
  player.Purge();
  FlushGraveyard();
  // The shot is gone: no more sub-munitions from it.
  const int left = Members(player);
  EXPECT_EQ(left, 2);
}

// A fuse runs the impact with the shot itself as the other object. Ground and HP are therefore set
// on the shot, so that freezing or damaging the "target" would show up here.
TEST_F(StrelaMove, FusedShotFreezesNothingAndHitsNothing) {
  TStrela* s = MakeShot(player, {500, 300});
  s->ExplodeTimeout = 1;
  s->Freeze = 40;
  s->Ground = 1;
  s->HP = 50;
  s->Move();
  EXPECT_EQ(s->FreezeAmount, 0);
  EXPECT_DOUBLE_EQ(s->HP, 50);
}

// Headings are in degrees: 0 is down, 90 left, 180 up and 270 right. The turn compares the plain
// numbers and does not look for the shorter arc: from 36 towards 270 it adds 2, although going
// down through 0 would be 126 degrees instead of 234.
TEST_F(StrelaMove, HomingTurnsTowardTheTarget) {
  struct {
    double heading;
    float targetX;  // the target stands level with the shot
    double expected;
  } cases[] = {
      {0, 400, 2},     // target to the left (wanted 90): +2
      {100, 400, 98},  // past it: -2
      {89, 400, 89},   // within 2 degrees: no turn
      {36, 600, 38},   // wanted 270: the long way round, +2
      {300, 600, 298},
  };
  for (const auto& c : cases) {
    auto* target = new Dummy(&enemies, {c.targetX, 300});
    TStrela* s = MakeShot(player, {500, 300});
    s->Homing = 500;
    s->HomingAngleVel = 2;
    s->Angle = c.heading;
    s->Move();
    EXPECT_NEAR(s->Angle, c.expected, 1e-9) << "heading " << c.heading << " target x " << c.targetX;
    s->Free();
    // The target must go before the next case, or the next shot could home on a leftover enemy.
    target->Free();
  }
}

// From 1 degree, 44 steps of 2 reach 89. The remaining difference of 1 is less than a step, so the
// heading rests there instead of swinging around 90.
TEST_F(StrelaMove, HomingStepsUntilAligned) {
  new Dummy(&enemies, {300, 300});
  TStrela* s = MakeShot(player, {500, 300});
  s->Homing = 1000;
  s->HomingAngleVel = 2;
  s->Angle = 1;
  for (int i = 1; i <= 44; i++) {
    s->Move();
    EXPECT_NEAR(s->Angle, 1 + 2.0 * i, 1e-9);
  }
  s->Move();  // 89 is within 2 degrees of 90: no more turning
  EXPECT_NEAR(s->Angle, 89, 1e-9);
}

// The enemy is 800 pixels away, outside the homing radius of 100 but inside the Vampire distance
// of 1000. The shot therefore survives only because the vampire test depends on having a homing
// target.
TEST_F(StrelaMove, HomingWithoutTargetFliesStraight) {
  new Dummy(&enemies, {900, 300});
  TStrela* s = MakeShot(player, {100, 300});
  s->Homing = 100;
  s->HomingAngleVel = 2;
  s->Angle = 10;
  s->Vampire = 1000;
  s->Move();
  EXPECT_DOUBLE_EQ(s->Angle, 10);
  EXPECT_FALSE(s->Dead);  // no vampire test without a homing target
}

// HomingTarget 1 makes the shot follow the global PlayerShip instead of searching for an enemy.
// Arriving within the Vampire distance ends the shot and raises the ship's Energy, which here ends
// at MaxEnergy.
TEST_F(StrelaMove, VampireShotHomingOnTheEmplacement) {
  auto* ship = new TPlayerShip(&player, {100, 600});
  PlayerShip = ship;
  ship->Image = nullptr;  // its centre is its corner
  ship->MaxEnergy = 100;
  ship->Energy = 95;
  TStrela* s = MakeShot(enemyShots, {900, 100});
  s->Homing = 1;  // radius plays no part for the emplacement
  s->HomingTarget = 1;
  s->HomingAngleVel = 2;
  s->Vampire = 30;
  s->Angle = 0;
  s->Move();
  EXPECT_FALSE(s->Dead);
  EXPECT_NEAR(s->Angle, 2, 1e-9);  // wanted heading about 55 degrees: turning toward it
  // With a 16 pixel picture the shot's centre lands at (120, 600), 20 pixels from the ship's point
  // (100, 600) and so within the Vampire distance of 30.
  s->X = 100 - 8 + 20;             // centre 20 pixels right of the emplacement's
  s->Y = 600 - 8;
  s->Move();
  EXPECT_TRUE(s->Dead);
  EXPECT_DOUBLE_EQ(ship->Energy, 100);
  // PlayerShip is a global, so it is reset here; otherwise it would still point at this test's
  // ship when another test runs.
  PlayerShip = nullptr;
}

// AngleAdds is the number of turning ticks left: 30 turns of 3 degrees take the heading from 10 to
// 100, and a further Move leaves it alone. A negative count means no turning at all, not turning
// without end.
TEST_F(StrelaMove, SpiralTurnsForItsTicks) {
  TStrela* s = MakeShot(player, {500, 300});
  s->Angle = 10;
  s->AngleAdd = 3;
  s->AngleAdds = 30;
  for (int i = 0; i < 30; i++) s->Move();
  EXPECT_NEAR(s->Angle, 100, 1e-9);
  EXPECT_EQ(s->AngleAdds, 0);
  s->Move();
  EXPECT_NEAR(s->Angle, 100, 1e-9);

  TStrela* t = MakeShot(player, {500, 300});
  t->Angle = 10;
  t->AngleAdd = 3;
  t->AngleAdds = -1;
  t->Move();
  EXPECT_DOUBLE_EQ(t->Angle, 10);
}

// Speed grows before the velocity is derived from it, so the first Move already flies at 4.5. The
// limit works upwards only: a negative increase takes 0.2 to -0.3, and the velocity then points
// against the heading.
TEST_F(StrelaMove, SpeedGrowsToItsLimitAndVelocityFollowsTheHeading) {
  TStrela* s = MakeShot(player, {500, 300});
  s->Angle = 270;  // right
  s->Speed = 4;
  s->SpeedIncrease = 0.5;
  s->MaxSpeed = 6;
  const double expected[] = {4.5, 5.0, 5.5, 6.0, 6.0};
  for (double e : expected) {
    s->Move();
    EXPECT_DOUBLE_EQ(s->Speed, e);
    EXPECT_NEAR(s->VX, e, 1e-5);
    EXPECT_NEAR(s->VY, 0, 1e-5);
  }
  TStrela* back = MakeShot(player, {500, 300});
  back->Angle = 270;
  back->Speed = 0.2;
  back->SpeedIncrease = -0.5;
  back->MaxSpeed = 6;
  back->Move();
  EXPECT_LT(back->Speed, 0);
  EXPECT_LT(back->VX, 0);  // flies backwards
}

// The first tick sets the velocity from heading and speed, adds gravity and locks the heading.
// From then on the velocity rules: the angle is read back from it, while homing and SpeedIncrease
// no longer have an effect.
TEST_F(StrelaMove, GravityLocksTheHeadingAfterTheFirstTick) {
  TStrela* s = MakeShot(player, {300, 300});
  s->Angle = 270;
  s->Speed = s->MaxSpeed = 5;
  s->Gravity = 0.2;
  s->HasGravity = true;
  s->Move();
  EXPECT_TRUE(s->HeadingLocked);
  EXPECT_NEAR(s->VX, 5, 1e-5);
  EXPECT_NEAR(s->VY, 0.2, 1e-5);
  // Read back from the velocity, a level flight to the right gives atan2(0, 5) - 90 = -90, the
  // same direction as 270 but not the same number.
  EXPECT_NEAR(s->Angle, -90, 1e-4);  // follows the velocity before gravity
  s->SpeedIncrease = 3;
  s->Homing = 1000;  // a target far off the heading changes nothing now
  new Dummy(&enemies, {300, 100});
  for (int i = 2; i <= 5; i++) {
    s->Move();
    EXPECT_NEAR(s->VX, 5, 1e-5);
    EXPECT_NEAR(s->VY, 0.2 * i, 1e-5);
    // The angle lags gravity by one tick. On tick 3 VY ends at 0.6, but the angle comes from the
    // 0.4 it had before: atan2(0.4, 5) is about 4.57 degrees, so the angle is about -85.43.
    EXPECT_NEAR(s->Angle, std::atan2(0.2 * (i - 1), 5.0) * 180 / std::numbers::pi - 90, 1e-3);
  }
  EXPECT_DOUBLE_EQ(s->Speed, 5);
}

// The side limits include the picture's width: with 64 pixels a shot dies beyond 1024 + 64 = 1088
// or below -64. Vertically the limits are 1024 and -512. A shot standing exactly on a limit lives.
TEST_F(StrelaMove, EdgeAndKillBox) {
  MakeType(3, 64, 16);
  struct {
    float x, y;
    bool dead;
  } cases[] = {
      {1100, 300, true}, {1088, 300, false}, {-64, 300, false}, {-65, 300, true},
      {500, 1025, true}, {500, 1024, false}, {500, -513, true}, {500, -512, false},
  };
  for (const auto& c : cases) {
    TStrela* s = MakeShot(player, {c.x, c.y});
    s->Image = images.Find("projectile_3");
    s->Move();
    EXPECT_EQ(s->Dead, c.dead) << c.x << "," << c.y;
    s->Free();
  }
}

// Without a picture the width counts as 0, so X 1030 is already outside; a 16 pixel picture would
// have kept the shot alive up to 1040. The trail does not depend on the picture and still emits on
// the tick in which the shot dies.
TEST_F(StrelaMove, NoImageShotUsesZeroSizes) {
  TStrela* s = MakeShot(player, {1030, 300});
  s->Image = nullptr;
  s->NoImage = true;
  s->EmitterCount = 1;
  FrameCounter = 3;
  s->Move();
  EXPECT_TRUE(s->Dead);  // 1030 > 1024 + 0
  EXPECT_EQ(particles->Count(), 1);
}

// A Grow of 9999 is a marker for no growth and leaves Scale at 1. Other values are added to Scale
// on each Move, so two Moves with 0.01 give 1.02.
TEST_F(StrelaMove, Growth) {
  TStrela* s = MakeShot(player, {500, 300});
  s->Grow = 9999;
  s->Move();
  EXPECT_DOUBLE_EQ(s->Scale, 1.0);
  s->Grow = 0.01;
  s->Move();
  s->Move();
  EXPECT_NEAR(s->Scale, 1.02, 1e-12);
}

// Emission follows the global FrameCounter, not the shot's own age: an emitter with Period 3 fires
// when the counter is a multiple of 3, here at 3 and 6.
TEST_F(StrelaMove, TrailEmitsOnItsPeriod) {
  TStrela* s = MakeShot(player, {500, 300});
  s->EmitterCount = 2;
  s->Emitters[1].Period = 3;
  s->Emitters[2].Period = 0;  // never emits, never divides
  int counts[7];
  for (int tick = 1; tick <= 6; tick++) {
    FrameCounter = tick;
    s->Move();
    counts[tick] = particles->Count();
  }
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(counts[3], 1);
  EXPECT_EQ(counts[5], 1);
  EXPECT_EQ(counts[6], 2);
  // The emitter's point with heading 270 (no turn): (4, 4) stays (4, 4).
  EXPECT_EQ(s->Emitters[1].EmitX, 4);
  EXPECT_EQ(s->Emitters[1].EmitY, 4);
  // An exploded shot leaves no trail.
  s->Exploded = true;
  // Counter 9 would be due for Period 3, so an unchanged particle count can only come from the
  // Exploded flag.
  FrameCounter = 9;
  s->Move();
  EXPECT_EQ(particles->Count(), 2);
}

// The point (0, 8) lies 8 pixels left of the centre (8, 8) of the 16 x 16 picture. Heading 0 turns
// the picture by 0 + 90 degrees clockwise, which moves the point to 8 pixels above the centre, (8,
// 0).
TEST_F(StrelaMove, TrailEmitterPointTurnsWithTheHeading) {
  TStrela* s = MakeShot(player, {500, 300});
  s->EmitterCount = 1;
  s->Emitters[1].Period = 1;
  s->Emitters[1].X = 0;
  s->Emitters[1].Y = 8;
  s->Angle = 0;  // moving down: the sprite turned a quarter clockwise, left edge at top
  s->Move();
  EXPECT_EQ(s->Emitters[1].EmitX, 8);
  EXPECT_EQ(s->Emitters[1].EmitY, 0);
}

// The hit rectangles span 500 to 516 and 505 to 521, so they overlap. An EMP shot and the shot it
// meets both die.
TEST_F(StrelaMove, EmpShotCollidesWithTheOtherSidesShots) {
  auto* enemyShot = new TStrela(&enemyShots, {500, 300});
  enemyShot->AddHitRect({0, 0, 16, 16});
  TStrela* s = MakeShot(player, {505, 300});
  s->AddHitRect({0, 0, 16, 16});
  s->EMP = true;
  s->Move();
  EXPECT_TRUE(s->Dead);
  EXPECT_TRUE(enemyShot->Dead);
}

// Each manager has one opposing list: player shots test enemyShots, while enemy and neutral shots
// both test player. No list tests neutralShots, not even its own, so a shot standing there
// survives whatever passes over it.
TEST_F(StrelaMove, EmpShotTestsTheListOfTheOtherSide) {
  struct {
    TManager* own;
    TManager* other;
    bool collides;
  } cases[] = {
      {&player, &enemyShots, true},          {&player, &neutralShots, false},
      {&enemyShots, &player, true},          {&enemyShots, &neutralShots, false},
      {&neutralShots, &player, true},        {&neutralShots, &enemyShots, false},
      {&neutralShots, &neutralShots, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " other " << c.other);
    auto* standing = new TStrela(c.other, {500, 300});
    standing->AddHitRect({0, 0, 16, 16});
    TStrela* s = MakeShot(*c.own, {505, 300});
    s->AddHitRect({0, 0, 16, 16});
    s->EMP = true;
    s->Move();
    EXPECT_EQ(s->Dead, c.collides);
    EXPECT_EQ(standing->Dead, c.collides);
    s->Free();
    // Both shots are removed so that a survivor of this case cannot collide in the next one.
    standing->Free();
  }
}

// The particle leaves at MainSpeed against the heading, and MainAccel points the same way. Inertia
// adds the shot's velocity of this tick, taken after the heading and speed have set it but before
// gravity. For heading 90 at speed 5 that is 3 to the right plus 5 to the left, so vx is -2.
TEST_F(StrelaMove, TrailParticleFliesBackWithTheShotsOwnVelocity) {
  struct {
    double heading;
    double speed;
    float givenVX;  // a velocity given at firing, such as the shooter's
    bool inertia;
    double gravity;
    float vx, vy, ax, ay;
  } cases[] = {
      // Moving right at 4: 3 back plus the shot's 4.
      {270, 4, 0, true, 0, 1, 0, -0.5f, 0},
      {270, 4, 0, false, 0, -3, 0, -0.5f, 0},
      // Moving down at 2.
      {0, 2, 0, true, 0, 0, -1, 0, -0.5f},
      // Moving left at 5: the velocity given at firing is gone once the heading sets it.
      {90, 5, 10, true, 0, -2, 0, 0.5f, 0},
      {180, 0, 0, true, 0, 0, 3, 0, 0.5f},
      // Gravity is added after the trail.
      {270, 4, 0, true, 0.5, 1, 0, -0.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " inertia " << c.inertia);
    // The earlier cases' particles must go, because At(0) has to be the one emitted by this case's
    // shot.
    particles->Clear();
    TStrela* s = MakeShot(player, {500, 300});
    s->Angle = c.heading;
    s->Speed = s->MaxSpeed = c.speed;
    s->VX = c.givenVX;
    s->Gravity = c.gravity;
    // Gravity acts through the separate flag HasGravity, so the value and the flag are set
    // together.
    s->HasGravity = c.gravity != 0;
    s->EmitterCount = 1;
    RTrailEmitter& e = s->Emitters[1];
    e.Period = 1;
    e.MainSpeed = 3;
    e.MainAccel = 0.5;
    e.Inertia = c.inertia;
    s->Move();
    ASSERT_EQ(particles->Count(), 1);
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(0));
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->vel.x, c.vx, 1e-5);
    EXPECT_NEAR(p->vel.y, c.vy, 1e-5);
    EXPECT_NEAR(p->accel.x, c.ax, 1e-6);
    EXPECT_NEAR(p->accel.y, c.ay, 1e-6);
    s->Free();
  }
}

// The particle takes its looks from the emitter, with the origin at half the size so that it is
// centred on the emitting point. ViewOffsetY is added to the vertical position: 300.25 + 3 + 6 =
// 309.25. Colors runs from 1 to 4 and maps to the particle's corners 0 to 3.
TEST_F(StrelaMove, TrailParticleLooksAsItsEmitterSays) {
  images.AddFromPicture(shotworld::Solid(64, 64), "particles", 16, 16);
  ParticleImage = images.IndexOf("particles");
  ViewOffsetY = 6;
  TStrela* s = MakeShot(player, {500.5f, 300.25f});
  s->EmitterCount = 1;
  RTrailEmitter& e = s->Emitters[1];
  e.Period = 1;
  e.Particle = 5;
  e.Size = 24;
  e.SizeIncrease = 2;
  e.Colors[1] = 0xFF0000FF;
  e.Colors[2] = 0xFF00FF00;
  e.Colors[3] = 0xFFFF0000;
  e.Colors[4] = 0x80FFFFFF;
  e.X = 1;
  e.Y = 3;
  e.Range = 20;
  e.RandomRange = 4;
  std::vector<int> lives;
  for (int tick = 0; tick < 60; tick++) {
    s->Move();
    // The newest particle is the last in the list, and nothing updates the engine in this loop, so
    // its life is still the value it was made with.
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(particles->Count() - 1));
    ASSERT_NE(p, nullptr);
    lives.push_back(p->life);
    // The looks are checked on the first tick only; the other ticks just collect lives. With four
    // equally likely values, 60 samples practically always include both the shortest and the
    // longest.
    if (tick > 0) continue;
    EXPECT_EQ(p->z, 500);
    EXPECT_EQ(p->imageIndex, ParticleImage);
    EXPECT_EQ(p->pattern, 5);
    EXPECT_FLOAT_EQ(p->size.x, 24);
    EXPECT_FLOAT_EQ(p->size.y, 24);
    EXPECT_FLOAT_EQ(p->origin.x, 12);
    EXPECT_FLOAT_EQ(p->origin.y, 12);
    EXPECT_FLOAT_EQ(p->growth.x, 2);
    EXPECT_FLOAT_EQ(p->growth.y, 2);
    EXPECT_EQ(p->effect, 0x511);
    EXPECT_TRUE(p->fade);
    for (int k = 0; k < 4; k++) EXPECT_EQ(p->colors[k], e.Colors[k + 1]) << k;
    // Heading 270 leaves the emitter point where it is: (1, 3) of the picture.
    EXPECT_FLOAT_EQ(p->pos.x, 501.5f);
    EXPECT_FLOAT_EQ(p->pos.y, 309.25f);
  }
  // Life 20 plus 0 to 3.
  EXPECT_EQ(*std::min_element(lives.begin(), lives.end()), 20);
  EXPECT_EQ(*std::max_element(lives.begin(), lives.end()), 23);
}

// The target receives the full damage in each case; the table is about what the shot keeps. A
// normal shot is spent. A piercing one keeps its damage minus the target's HP, so 20 against 15
// leaves 5, and it dies when nothing is left, never going below 0. Immortal outranks both: the
// shot lives and keeps all 20.
TEST_F(StrelaImpact, DamageTable) {
  struct {
    int damage;
    bool piercing, immortal;
    double targetHP;
    bool dead;
    int damageAfter;
  } cases[] = {
      {20, false, false, 15, true, 0},  {20, true, false, 15, false, 5},
      {20, true, false, 20, true, 0},   {20, true, false, 30, true, 0},
      {20, false, true, 15, false, 20}, {20, true, true, 15, false, 20},
  };
  for (const auto& c : cases) {
    auto* target = new Dummy(&enemies, {500, 300}, c.targetHP);
    TStrela* s = MakeShot(player, {500, 300});
    s->Damage = c.damage;
    s->Piercing = c.piercing;
    s->Immortal = c.immortal;
    s->OnCollide(target);
    EXPECT_EQ(s->Dead, c.dead) << c.damage << " vs " << c.targetHP;
    EXPECT_EQ(s->Damage, c.damageAfter);
    EXPECT_EQ(target->damage, std::vector<double>{double(c.damage)});
    s->Free();
    target->Free();
  }
}

// A ricochet negates the angle: 225, up and right, becomes -225, which equals 135, up and left. VX
// changes sign and VY does not. Each ricochet uses up one Bounce, and the hit after the last one
// kills.
TEST_F(StrelaImpact, BounceReversesHorizontalMotion) {
  auto* target = new Dummy(&enemies, {500, 300}, 1000);
  TStrela* s = MakeShot(player, {500, 300});
  s->Damage = 20;
  s->Bounce = 2;
  s->Speed = 4;
  s->Angle = 225;  // up and to the right
  s->OnCollide(target);
  EXPECT_FALSE(s->Dead);
  EXPECT_EQ(s->Bounce, 1);
  EXPECT_DOUBLE_EQ(s->Angle, -225);
  EXPECT_LT(s->VX, 0);
  EXPECT_LT(s->VY, 0);
  // The ricochet also moves the shot one step along its new velocity.
  EXPECT_NEAR(s->X, 500 + s->VX, 1e-4);
  s->OnCollide(target);
  EXPECT_FALSE(s->Dead);
  EXPECT_EQ(s->Bounce, 0);
  EXPECT_GT(s->VX, 0);
  s->OnCollide(target);
  EXPECT_TRUE(s->Dead);
  // The first hit spends the damage of a shot that does not pierce, so the hits after a ricochet
  // deal 0.
  EXPECT_EQ(target->damage, (std::vector<double>{20, 0, 0}));
}

// A plasma ball pierces and bounces: against a target sturdier than its damage it survives by
// the ricochet and goes on with nothing left, so its next hit neither harms nor heals.
TEST_F(StrelaImpact, BouncingPiercingShotKeepsNoNegativeDamage) {
  auto* boss = new Dummy(&enemies, {500, 300}, 6000);
  TStrela* s = MakeShot(player, {500, 300});
  s->Damage = 22;
  s->Piercing = true;
  s->Bounce = 1;
  s->OnCollide(boss);
  EXPECT_FALSE(s->Dead);
  // 22 against 6000 HP would leave -5978; the remainder stops at 0, and the second hit subtracts
  // nothing from the target.
  EXPECT_EQ(s->Damage, 0);
  s->OnCollide(boss);
  EXPECT_TRUE(s->Dead);
  EXPECT_EQ(boss->damage, (std::vector<double>{22, 0}));
  EXPECT_DOUBLE_EQ(boss->HP, 6000 - 22);
}

TEST_F(StrelaImpact, ImmortalKeepsHitting) {
  auto* target = new Dummy(&enemies, {500, 300}, 100);
  TStrela* s = MakeShot(player, {500, 300});
  s->Damage = 30;
  s->Immortal = true;
  s->OnCollide(target);
  s->OnCollide(target);
  EXPECT_FALSE(s->Dead);
  EXPECT_EQ(target->damage, (std::vector<double>{30, 30}));
}

// Freezing needs a Ground value other than 0, with 1 and 2 alike, and a target that is not an
// asteroid. The target then takes the shot's Freeze as its FreezeAmount.
TEST_F(StrelaImpact, FreezeOnlyGroundUnitsThatAreNotAsteroids) {
  struct {
    int ground;
    bool asteroid;
    int freeze;
  } cases[] = {{1, false, 25}, {0, false, 0}, {1, true, 0}, {2, false, 25}};
  for (const auto& c : cases) {
    auto* target = new Dummy(&enemies, {500, 300}, 100);
    target->Ground = c.ground;
    target->Asteroid = c.asteroid;
    target->FreezeAmount = 0;
    TStrela* s = MakeShot(player, {500, 300});
    s->Freeze = 25;
    s->OnCollide(target);
    EXPECT_EQ(target->FreezeAmount, c.freeze)
        << "ground " << c.ground << " asteroid " << c.asteroid;
    s->Free();
    target->Free();
  }
}

// The bases fit shot angle + ExplodeAngle + 90 - ExplodeAngleRand + k * 2 * ExplodeAngleRand /
// count, with k from 1 to count. For count 2 and a spread of 45 that is 45 + 45 = 90 and 45 + 90 =
// 135. The sum is not reduced to one turn, hence 370 in the second case.
TEST_F(StrelaImpact, SubMunitionAngles) {
  struct {
    int count, angle, angleRand;
    double shotAngle;
    std::vector<double> bases;  // the Fire angle b of each sub-munition
  } cases[] = {
      {4, 0, 180, 0, {0, 90, 180, 270}},
      {4, 0, 180, 100, {100, 190, 280, 370}},
      {1, 90, 0, 30, {210}},
      {2, 0, 45, 0, {90, 135}},
  };
  MakeType(2, 8, 8);
  for (const auto& c : cases) {
    auto* target = new Dummy(&enemies, {500, 300}, 100);
    TStrela* s = MakeShot(player, {500, 300});
    s->Angle = c.shotAngle;
    s->ExplodeKind = 2;
    s->ExplodeCount = c.count;
    s->ExplodeAngle = c.angle;
    s->ExplodeAngleRand = c.angleRand;
    s->OnCollide(target);
    std::vector<TStrela*> subs;
    // Sub-munitions join the shot's own list behind it, so following Next from the shot finds them
    // in firing order. The cast holds because nothing but shots is put into this list here.
    for (TPreObjekt* m = s->Next; m; m = m->Next) subs.push_back(static_cast<TStrela*>(m));
    ASSERT_EQ(subs.size(), c.bases.size());
    for (size_t i = 0; i < subs.size(); i++) {
      // The angle of a fired shot is its base plus 180 and a whole random offset from -5 to 4.
      const double r = subs[i]->Angle - (c.bases[i] + 180);
      EXPECT_GE(r, -5);
      EXPECT_LE(r, 4);
      EXPECT_EQ(subs[i]->DrawMode, 0);
      // Centred on the shot: shot centre (508, 308), 8 x 8 picture.
      EXPECT_FLOAT_EQ(subs[i]->X, 504);
      EXPECT_FLOAT_EQ(subs[i]->Y, 304);
    }
    // Clearing the list removes the shot and its sub-munitions together, so the next case starts
    // counting from an empty list.
    player.Clear();
    target->Free();
  }
}

// An unknown type is skipped without an error. The one remaining member is the shot itself, which
// stays in the list after its impact.
TEST_F(StrelaImpact, SubMunitionOfMissingTypeFiresNothing) {
  auto* target = new Dummy(&enemies, {500, 300}, 100);
  TStrela* s = MakeShot(player, {500, 300});
  s->ExplodeKind = 77;
  s->ExplodeCount = 3;
  s->OnCollide(target);
  EXPECT_EQ(Members(player), 1);
}

// BeamHit decides whether a beam has an impact at all. Without it there is no sound and no burst.
// With it the impact lies at the beam's far end, 500 + 200 = 700, and not at the shot's centre.
TEST_F(StrelaImpact, BeamWithoutHitEndsWithoutEffects) {
  auto* target = new Dummy(&enemies, {500, 300}, 100);
  TStrela* s = MakeShot(player, {500, 300});
  s->Beam = true;
  s->BeamHit = false;
  s->DestroySound = "zap.wav";
  s->ExplosionEmitterCount = 1;
  s->ExplosionEmitters[1].BurstCount = 3;
  s->OnCollide(target);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(particles->Count(), 0);

  s->BeamHit = true;
  s->BeamLength = 200;
  s->OnCollide(target);
  EXPECT_FLOAT_EQ(s->ImpactX, 700);
  EXPECT_EQ(particles->Count(), 3);
  EXPECT_EQ(samples, std::vector<std::string>{"zap.wav"});
}

// Burst directions are whole degrees clockwise from the shot's motion, from MinAngle up to but not
// including MaxAngle. Velocity and acceleration draw their directions separately, so each one is
// checked against the range by itself.
TEST_F(StrelaImpact, BurstParticlesFlyWithinTheirRange) {
  struct {
    double heading;  // 270 moves right, 0 down, 90 left, 180 up
    int minAngle, maxAngle;
    std::vector<int> seen;  // directions every one of which some particle takes
  } cases[] = {
      {270, 0, 0, {0}},  // all straight onward
      {270, 0, 360, {}},
      {0, 30, 34, {30, 31, 32, 33}},  // clockwise on screen, the maximum itself never
      {90, 180, 181, {180}},          // all straight back
      {180, -45, 45, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "heading " << c.heading << " " << c.minAngle << ".." << c.maxAngle);
    particles->Clear();
    auto* target = new Dummy(&enemies, {500, 300}, 100);
    TStrela* s = MakeShot(player, {500, 300});
    s->Angle = c.heading;
    s->ExplosionEmitterCount = 1;
    RBurstEmitter& b = s->ExplosionEmitters[1];
    b.BurstCount = 60;
    b.MinAngle = c.minAngle;
    b.MaxAngle = c.maxAngle;
    b.Speed = 3;
    b.Accel = 0.5;
    b.Gravity = 0.25;
    b.Range = 10;
    b.RandomRange = 5;
    s->OnCollide(target);
    ASSERT_EQ(particles->Count(), 60);
    // An empty range such as 0 to 0 still has one possible direction, the minimum.
    const int span = std::max(c.maxAngle - c.minAngle, 1);
    // Degrees clockwise from the shot's direction of motion, counted on from the minimum.
    auto fromMinimum = [&](float x, float y) {
      // Headings count from down while atan2 counts from right, with y growing downwards; adding
      // 90 converts one to the other. Heading 0 becomes 90, which is down on the screen.
      const double motion = c.heading + 90;
      double d = std::atan2(double(y), double(x)) * 180 / std::numbers::pi - motion - c.minAngle;
      d = std::fmod(d, 360.0);
      // fmod keeps the sign, so directions before the minimum are brought into 0 to 360. The small
      // tolerance keeps a direction exactly at the minimum from turning into almost 360 through
      // rounding.
      if (d < -1e-3) d += 360;
      return d;
    };
    std::vector<int> directions;
    for (int i = 0; i < particles->Count(); i++) {
      auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(i));
      ASSERT_NE(p, nullptr);
      EXPECT_NEAR(std::hypot(p->vel.x, p->vel.y), 3, 1e-5);
      const double d = fromMinimum(p->vel.x, p->vel.y);
      EXPECT_NEAR(d, std::round(d), 1e-3);
      EXPECT_LT(std::round(d), span);
      directions.push_back(c.minAngle + int(std::round(d)));
      // The acceleration points within the same range, with gravity added downward.
      const float ay = p->accel.y - 0.25f;
      EXPECT_NEAR(std::hypot(p->accel.x, ay), 0.5, 1e-5);
      const double da = fromMinimum(p->accel.x, ay);
      EXPECT_NEAR(da, std::round(da), 1e-2);
      EXPECT_LT(std::round(da), span);
      EXPECT_GE(p->life, 10);
      EXPECT_LE(p->life, 14);
    }
    for (int want : c.seen)
      EXPECT_NE(std::find(directions.begin(), directions.end(), want), directions.end())
          << "no particle at " << want;
    // The longest life is 10 + 4 ticks, so after 14 updates no particle may be left.
    for (int i = 0; i < 14; i++) particles->Update();
    EXPECT_EQ(particles->Count(), 0);
    s->Free();
    target->Free();
  }
}

// The random sequence is replayed from the same seed and the expected values are computed beside
// it. This fixes the number and order of the draws for each particle, so an added draw shifts the
// values that follow.
TEST_F(StrelaImpact, BurstParticleLooksAndDrawsAsItsEmitterSays) {
  images.AddFromPicture(shotworld::Solid(64, 64), "particles", 16, 16);
  ParticleImage = images.IndexOf("particles");
  ViewOffsetY = 6;
  auto* target = new Dummy(&enemies, {500, 300}, 100);
  TStrela* s = MakeShot(player, {500, 300});
  s->Angle = 200;
  // On a direct hit the burst starts at the impact point set beforehand, not at the shot's centre
  // (508, 308). ViewOffsetY turns 310 into 316.
  s->ImpactX = 520;
  s->ImpactY = 310;
  s->ExplosionEmitterCount = 1;
  RBurstEmitter& b = s->ExplosionEmitters[1];
  b.BurstCount = 8;
  b.Particle = 6;
  b.Size = 24;
  b.SizeIncrease = -1;
  b.Colors[1] = 0xFF0000FF;
  b.Colors[2] = 0xFF00FF00;
  b.Colors[3] = 0xFFFF0000;
  b.Colors[4] = 0x80FFFFFF;
  b.MinAngle = 10;
  b.MaxAngle = 100;
  b.Speed = 2.5;
  b.Accel = -0.1;
  b.Gravity = 0.05;
  b.Range = 20;
  b.RandomRange = 7;
  plat::SeedRandom(515);
  s->OnCollide(target);
  ASSERT_EQ(particles->Count(), 8);

  // Each particle draws its own angle when it is made, then the velocity's direction, the
  // acceleration's direction and the extra life.
  plat::SeedRandom(515);
  const int r = 200 + 180;
  for (int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    // This number is the particle's own angle. It is not compared, but it must be drawn to keep
    // the sequence in step.
    plat::RandomFloat();
    // The 180 in r and the 90 taken off here leave heading + 90 + MinAngle + the draw, the shot's
    // direction of motion plus an angle in the range. Random(90) comes from MaxAngle - MinAngle.
    const double v = (r + 10 + plat::Random(90) - 90) * std::numbers::pi / 180;
    const double a = (r + 10 + plat::Random(90) - 90) * std::numbers::pi / 180;
    const int extra = plat::Random(7);
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(i));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->vel.x, float(std::cos(v) * 2.5));
    EXPECT_FLOAT_EQ(p->vel.y, float(std::sin(v) * 2.5));
    EXPECT_FLOAT_EQ(p->accel.x, float(std::cos(a) * -0.1));
    // The acceleration is rounded to float before gravity is added and the sum is rounded once
    // more; the inner cast repeats that order so that the results agree.
    EXPECT_FLOAT_EQ(p->accel.y, float(float(std::sin(a) * -0.1) + 0.05));
    EXPECT_EQ(p->life, 20 + extra);
    EXPECT_EQ(p->z, 500);
    EXPECT_EQ(p->imageIndex, ParticleImage);
    EXPECT_EQ(p->pattern, 6);
    EXPECT_FLOAT_EQ(p->size.x, 24);
    EXPECT_FLOAT_EQ(p->size.y, 24);
    EXPECT_FLOAT_EQ(p->origin.x, 12);
    EXPECT_FLOAT_EQ(p->origin.y, 12);
    EXPECT_FLOAT_EQ(p->growth.x, -1);
    EXPECT_FLOAT_EQ(p->growth.y, -1);
    EXPECT_EQ(p->effect, 0x511);
    EXPECT_TRUE(p->fade);
    for (int k = 0; k < 4; k++) EXPECT_EQ(p->colors[k], b.Colors[k + 1]) << k;
    EXPECT_FLOAT_EQ(p->pos.x, 520);
    EXPECT_FLOAT_EQ(p->pos.y, 316);
  }
}

// The vote starts as true and CanCollide may only withdraw it. A beam refuses even an ordinary
// body, and a normal shot refuses objects of CollisionClass 3 or Kind 10.
TEST_F(StrelaImpact, CanCollideVotes) {
  auto* body = new Dummy(&enemies, {0, 0});
  auto* pickup = new Dummy(&enemies, {0, 0});
  pickup->CollisionClass = 3;
  auto* kind10 = new Dummy(&enemies, {0, 0});
  kind10->Kind = 10;
  TStrela* s = MakeShot(player, {0, 0});
  struct {
    TPreObjekt* other;
    bool beam, allow;
  } cases[] = {
      {body, false, true}, {body, true, false}, {pickup, false, false}, {kind10, false, false}};
  for (const auto& c : cases) {
    s->Beam = c.beam;
    bool allow = true;
    s->CanCollide(c.other, 0, allow);
    EXPECT_EQ(allow, c.allow);
  }
  const double hp = body->HP;
  // Being hit does nothing to a shot, so it survives 50 points of damage.
  s->Hit(50);
  EXPECT_DOUBLE_EQ(body->HP, hp);
  EXPECT_FALSE(s->Dead);
}

namespace {

// Shots drawn by the headless renderer and read back.
class StrelaDraw : public shotworld::HeadlessList {
 protected:
  void SetUp() override {
    HeadlessList::SetUp();
    // 16 x 8: the left half red, the right half green.
    plat::Picture pic = testutil::Solid(16, 8, 0xFF0000FF);
    testutil::Paint(pic, 8, 0, 8, 8, 0xFF00FF00);
    Add(pic, 16, 8, "shot");
  }
  // The angle and mode are set directly and Frame is fixed at 0, so the picture depends only on
  // what the test chooses.
  TStrela* Shot(int mode, double angle) {
    auto* s = new TStrela(&list, {100, 100});
    s->Image = images->Find("shot");
    s->DrawMode = mode;
    s->Angle = angle;
    s->Frame = 0;
    return s;
  }
  plat::Picture Draw(TStrela* s) { return DrawnAlone(s); }
};

// The red component is in the lowest byte and the alpha in the highest.
constexpr plat::Color kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

}  // namespace

// The two colours show which way the picture lies. Unturned it covers x 100 to 116 and y 100 to
// 108, so 103 probes its left half and 112 its right. After a quarter turn about (108, 104) it
// covers x 104 to 112 and y 96 to 112, which is why (103, 104) is then background.
TEST_F(StrelaDraw, DrawModes) {
  struct Probe {
    int x, y;
    plat::Color c;
  };
  struct {
    int mode;
    double angle;
    std::vector<Probe> probes;
  } cases[] = {
      // As it is, top-left corner at (100, 100).
      {2, 33, {{103, 104, kRed}, {112, 104, kGreen}, {117, 104, kBlack}}},
      // Mirrored.
      {1, 33, {{103, 104, kGreen}, {112, 104, kRed}}},
      // Turned to the heading about the centre (108, 104): 270 + 90 is no turn.
      {0, 270, {{103, 104, kRed}, {112, 104, kGreen}}},
      // Heading 0 (moving down): a quarter turn clockwise, the right end at the bottom.
      {0, 0, {{108, 99, kRed}, {108, 109, kGreen}, {103, 104, kBlack}}},
      // Fired up: a quarter turn counter-clockwise whatever the heading.
      {3, 0, {{108, 99, kGreen}, {108, 109, kRed}}},
      {3, 123, {{108, 99, kGreen}, {108, 109, kRed}}},
      // Fired down: a quarter turn clockwise.
      {4, 77, {{108, 99, kRed}, {108, 109, kGreen}}},
      // Anything else: nothing.
      {5, 0, {{103, 104, kBlack}, {112, 104, kBlack}, {108, 104, kBlack}}},
  };
  for (const auto& c : cases) {
    TStrela* s = Shot(c.mode, c.angle);
    const plat::Picture f = Draw(s);
    for (const auto& p : c.probes)
      EXPECT_TRUE(testutil::Near(testutil::At(f, p.x, p.y), p.c))
          << "mode " << c.mode << " angle " << c.angle << " at " << p.x << "," << p.y;
    s->Free();
  }
}

// Scaling keeps the top-left corner in place: at 2 the picture covers 32 x 16 pixels from (100,
// 100), so x 110 is still red and x 130 is green.
TEST_F(StrelaDraw, ScaleAndColourOfTheSprite) {
  TStrela* s = Shot(2, 0);
  s->Scale = 2;
  plat::Picture f = Draw(s);
  EXPECT_TRUE(testutil::Near(testutil::At(f, 130, 114), kGreen));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 110, 114), kRed));
  // $211 multiplies by the colour; $210 ignores it.
  s->Scale = 1;
  s->Color = 0xFF000000 | 0x0000FF;
  s->DrawFx = 0x211;
  f = Draw(s);
  // Green multiplied by a pure red colour leaves nothing in any channel.
  EXPECT_TRUE(testutil::Near(testutil::At(f, 112, 104), kBlack));
  s->DrawFx = 0x210;
  f = Draw(s);
  EXPECT_TRUE(testutil::Near(testutil::At(f, 112, 104), kGreen));
}

// The 16 pixel picture is stretched over x 100 to 300, with the colours meeting at 200. Only the
// length changes: y 109 is outside the 8 pixel height even with Scale 3, and a Color of 0 does not
// hide the beam.
TEST_F(StrelaDraw, BeamIsStretchedToItsLength) {
  TStrela* s = Shot(0, 0);
  s->Beam = true;
  s->BeamLength = 200;
  s->Color = 0;  // plays no part
  s->Scale = 3;
  const plat::Picture f = Draw(s);
  EXPECT_TRUE(testutil::Near(testutil::At(f, 150, 104), kRed));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 250, 104), kGreen));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 305, 104), kBlack));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 150, 109), kBlack));
}

// A beam picks its pattern from the global counter: FrameCounter div FrameTime, modulo the number
// of patterns. 14 div 5 is 2, pattern 0; 15 div 5 is 3, pattern 1. A FrameTime of 0 counts as 1,
// so counter 3 shows pattern 1.
TEST_F(StrelaDraw, BeamPatternFollowsTheFrameCounter) {
  plat::Picture pic = testutil::Solid(32, 8, 0xFF0000FF);  // pattern 0 red, 1 green
  testutil::Paint(pic, 16, 0, 16, 8, 0xFF00FF00);
  Add(pic, 16, 8, "beam2");
  TStrela* s = Shot(0, 0);
  s->Image = images->Find("beam2");
  s->Beam = true;
  s->BeamLength = 50;
  struct {
    int frameCounter, frameTime;
    plat::Color c;
  } cases[] = {{10, 5, kRed},  {14, 5, kRed},  {15, 5, kGreen},
               {5, 5, kGreen}, {3, 0, kGreen}, {4, 1, kRed}};
  for (const auto& c : cases) {
    FrameCounter = c.frameCounter;
    s->FrameTime = c.frameTime;
    EXPECT_TRUE(testutil::Near(testutil::At(Draw(s), 120, 104), c.c))
        << c.frameCounter << "/" << c.frameTime;
  }
}

// The NoImage flag hides a shot that still has a picture, and a missing picture draws nothing
// either, for sprites and beams alike.
TEST_F(StrelaDraw, ShotsWithoutPictureDrawNothing) {
  TStrela* s = Shot(2, 0);
  s->NoImage = true;
  EXPECT_TRUE(testutil::Near(testutil::At(Draw(s), 103, 104), kBlack));
  s->NoImage = false;
  s->Image = nullptr;
  EXPECT_TRUE(testutil::Near(testutil::At(Draw(s), 103, 104), kBlack));
  s->Beam = true;
  EXPECT_TRUE(testutil::Near(testutil::At(Draw(s), 103, 104), kBlack));
}

TEST_F(StrelaDraw, ImpactAnimationPlaysOnceOverSixteenTicksAtTheImpact) {
  // "death": four 32 x 32 patterns of four colours; the animation shows them 16 x 16.
  const plat::Color colours[4] = {0xFF0000C8, 0xFF00C800, 0xFFC80000, 0xFF00C8C8};
  plat::Picture pic = testutil::Solid(128, 32, colours[0]);
  for (int k = 1; k < 4; ++k) testutil::Paint(pic, 32 * k, 0, 32, 32, colours[k]);
  Add(pic, 32, 32, "death");
  plat::ParticleEngine engine(canvas.get(), images.get());
  // The impact code reaches the particle engine through this global. The engine is local to the
  // test, so the pointer has to be cleared before the function returns.
  GameParticles2 = &engine;
  ViewOffsetY = 30;
  TStrela* s = Shot(2, 0);
  s->HasDeathAnim = true;
  s->DeathImage = images->Find("death");
  s->OnCollide(s);  // a fuse: the impact is the shot's centre (108, 104)
  ASSERT_EQ(engine.Count(), 1);
  auto* p = dynamic_cast<plat::ImageParticle*>(engine.At(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->z, 200);
  EXPECT_EQ(p->life, 16);
  EXPECT_EQ(p->imageIndex, images->IndexOf("death"));
  EXPECT_FLOAT_EQ(p->size.x, 16);
  EXPECT_FLOAT_EQ(p->size.y, 16);
  EXPECT_FLOAT_EQ(p->pos.x, 108);
  // The centre's y of 104 plus the ViewOffsetY of 30.
  EXPECT_FLOAT_EQ(p->pos.y, 134);
  // Pattern age * 4 div 16 at full strength (no fade), turned by its random angle about the
  // impact: within 8 pixels of it, never 12 away.
  for (int age = 0; age < 16; ++age) {
    SCOPED_TRACE(age);
    device.Clear(kBlack);
    engine.Render();
    device.EndScene();
    const plat::Picture f = Frame();
    EXPECT_TRUE(testutil::Near(testutil::At(f, 108, 134), colours[age * 4 / 16]));
    EXPECT_TRUE(testutil::Near(testutil::At(f, 108, 128), colours[age * 4 / 16]));
    // A 16 x 16 square reaches at most about 11.3 pixels from its centre at its corners, so 12
    // pixels away is background at whatever angle it was turned.
    EXPECT_TRUE(testutil::Near(testutil::At(f, 120, 134), kBlack));
    EXPECT_TRUE(testutil::Near(testutil::At(f, 108, 146), kBlack));
    engine.Update();
  }
  EXPECT_EQ(engine.Count(), 0);
  GameParticles2 = nullptr;
}
