// Units: damage and death, ramming, movement modes, the shooting unit's tick and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Bonus.h"
#include "Effects.h"
#include "UnitWorld.h"
#include "platform/Headless.h"

using unitworld::RecordingUnit;

using EnemyTest = UnitWorld;

namespace {

// Returns the first bonus in the list, or null if there is none. It walks the links and tests the
// real type of each object, because units and bonuses share one list.
TBonus* FindBonus(const TManager& list) {
  for (TPreObjekt* o = list.First; o; o = o->Next)
    if (auto* b = dynamic_cast<TBonus*>(o)) return b;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hit

TEST_F(EnemyTest, HitRoundsHitPointsAndFlashesAboveAFifth) {
  // Hit points are rounded after the subtraction, with halves going to the even number: 20 - 0.5 =
  // 19.5 gives 20, 21 - 0.5 = 20.5 also gives 20, and 10 - 9.5 = 0.5 gives 0 and kills. Damage of
  // 0.2 leaves HitFlash at 0, 0.4 sets it to 10.
  struct Case {
    double hp, damage, left;
    bool flash, dead;
  };
  const Case cases[] = {
      {20, 0.1, 20, false, false}, {20, 0.2, 20, false, false}, {20, 0.4, 20, true, false},
      {20, 0.5, 20, true, false},  {21, 0.5, 20, true, false},  {20, 1.5, 18, true, false},
      {20, 2.5, 18, true, false},  {10, 9.5, 0, true, true},    {10, 10, 0, true, true},
      {10, 8.5, 2, true, false},   {10, 30, -20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " - " << c.damage);
    auto* u = MakeUnit(enemies, {100, 100}, c.hp);
    u->Hit(c.damage);
    EXPECT_EQ(u->HP, c.left);
    EXPECT_EQ(u->HitFlash, c.flash ? 10 : 0);
    EXPECT_EQ(u->Dead, c.dead);
    u->Free();
  }
}

TEST_F(EnemyTest, HitOnADeadUnitOnlyRefreshesTheFlash) {
  auto* u = MakeUnit(enemies, {100, 100}, 10);
  u->Hit(10);
  ASSERT_TRUE(u->Dead);
  const int particlesAfterDeath = particles->Count();
  samples.clear();
  // Clears the flash left by the killing hit, so the 10 below can only come from the second hit.
  // Its damage is not taken off: HP stays 0 instead of falling to -5.
  u->HitFlash = 0;
  u->Hit(5);
  EXPECT_EQ(u->HitFlash, 10);
  EXPECT_EQ(u->HP, 0);
  EXPECT_EQ(particles->Count(), particlesAfterDeath);
  EXPECT_TRUE(samples.empty());
}

TEST_F(EnemyTest, DeathSequenceFollowsTheSeededRolls) {
  TPlayerShip* ship = MakeEmplacement();
  int drops = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto* u = MakeUnit<RecordingUnit>(enemies, {200, 100}, 10);
    u->Score = 30;
    u->DestroySound = "boom.wav";
    MakeType(7);
    u->ExplodeKind = 7;
    u->ExplodeCount = 2;
    // Starts at a value no death here can produce, so a sound that was never played cannot pass as
    // coming after two shots.
    size_t shotsAtSound = 99;
    SampleHook = [&](const std::string& name) {
      samples.push_back(name);
      shotsAtSound = u->shots.size();
    };
    samples.clear();
    particles->Clear();
    ship->KillScore = 0;

    // Replays the bonus roll with the same seed: one chance in three, then one of four kinds.
    // Seeding again before Hit makes the unit draw the same numbers. It works because the evenly
    // spaced death shots draw nothing before the roll.
    plat::SeedRandom(seed);
    const int32_t roll = plat::Random(3);
    const int32_t kind = roll == 1 ? plat::Random(4) + 1 : 0;
    plat::SeedRandom(seed);
    u->Hit(10);

    EXPECT_TRUE(u->Dead);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0], "boom.wav");
    EXPECT_EQ(shotsAtSound, 2u);  // death shots come before the sound
    EXPECT_EQ(u->BonusKind, kind);
    TBonus* bonus = FindBonus(enemies);
    if (kind > 0) {
      ++drops;
      ASSERT_NE(bonus, nullptr);
      EXPECT_EQ(bonus->PickupKind, kind);
      // centred on the unit (the bonus is placed by the 16 x 16 default picture)
      EXPECT_FLOAT_EQ(bonus->X, 200 + 32 - 8);
      EXPECT_FLOAT_EQ(bonus->Y, 100 + 16 - 8);
      bonus->Free();
    } else {
      EXPECT_EQ(bonus, nullptr);
    }
    EXPECT_EQ(ship->KillScore, 30);
    EXPECT_EQ(particles->Count(), 20);  // the fragments, no score text below 1000
    u->Free();
    FlushGraveyard();
  }
  // Makes sure that the 40 seeds covered both the branch with a bonus and the one without.
  EXPECT_GT(drops, 0);
  EXPECT_LT(drops, 40);
}

// Runs 30 seeds for each side. An enemy drops a bonus on about one seed in three, so a missing
// side check would show up.
TEST_F(EnemyTest, FriendlyAndNeutralUnitsNeverDropABonus) {
  for (int side = 0; side < 2; ++side) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      auto* u = MakeUnit(side == 0 ? friendly : neutral, {100, 100}, 5);
      u->Friendly = side == 0;
      u->Neutral = side == 1;
      plat::SeedRandom(seed);
      u->Hit(5);
      EXPECT_EQ(u->BonusKind, 0);
      EXPECT_EQ(FindBonus(side == 0 ? friendly : neutral), nullptr);
      u->Free();
    }
  }
}

TEST_F(EnemyTest, ScoreTextFromOneThousandAndBountyOnlyWithTheUpgrade) {
  struct Case {
    int score;
    bool bountyTarget, upgrade;
    int texts, bounty;
  };
  // A score of 1000 or more adds one text. A bounty target adds another and pays 200, but only
  // while Upgrades[4] is set, so the row with 1000 and both flags ends with two texts beside the
  // 20 fragments.
  const Case cases[] = {
      {999, false, false, 0, 0}, {1000, false, false, 1, 0}, {50, true, false, 0, 0},
      {50, true, true, 1, 200},  {1000, true, true, 2, 200}, {50, false, true, 0, 0},
  };
  TPlayerShip* ship = MakeEmplacement();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ship->Upgrades[4] = c.upgrade;
    ship->BountyTotal = 0;
    ship->KillScore = 0;
    particles->Clear();
    auto* u = MakeUnit(enemies, {300, 200}, 1);
    u->Score = c.score;
    u->BountyTarget = c.bountyTarget;
    u->Hit(1);
    EXPECT_EQ(particles->Count(), 20 + c.texts);
    EXPECT_EQ(ship->BountyTotal, c.bounty);
    EXPECT_EQ(ship->KillScore, c.score);
    u->Free();
    // The roll is not seeded here, so a bonus may or may not have dropped; it is removed to keep
    // the list the same for each case.
    if (TBonus* b = FindBonus(enemies)) b->Free();
  }
}

TEST_F(EnemyTest, ScoreAndBountyTextsAreCentredOnTheRoundedCornerInFontThree) {
  TPlayerShip* ship = MakeEmplacement();
  ship->Upgrades[4] = true;
  auto fonts = shotworld::Fonts(4);
  GameFonts = fonts.get();
  // The texts go to the upper engine of the unit's own list, the debris to GameParticles2.
  plat::ParticleEngine upper(nullptr, &images);
  enemies.Particles2 = &upper;
  auto* u = MakeUnit(enemies, {300.6f, 200.4f}, 1);
  u->Score = 1500;
  u->BountyTarget = true;
  u->Hit(1);
  // Puts the fixture's engine back, because upper is a local that is gone before the fixture's
  // list.
  enemies.Particles2 = particles.get();

  struct Want {
    const char* text;
    float x, y;
    plat::Color colour;
  };
  // Font 3 is 16 high and 8 per byte; centred on (301, 200) and (301, 220).
  const Want want[] = {{"1500", 301 - 16, 200 - 8, 0xFF00FF00},
                       {"BOUNTY 200", 301 - 40, 220 - 8, 0xFF0000FF}};
  ASSERT_EQ(upper.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(want[i].text);
    auto* t = dynamic_cast<TText*>(upper.At(i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text, want[i].text);
    EXPECT_EQ(t->FontIndex, 3);
    EXPECT_EQ(t->Font, (*fonts)[3]);
    EXPECT_DOUBLE_EQ(t->FontScale, 1.0);
    EXPECT_EQ(t->Color, want[i].colour);
    EXPECT_FLOAT_EQ(t->pos.x, want[i].x);
    EXPECT_FLOAT_EQ(t->pos.y, want[i].y);
  }
  EXPECT_EQ(particles->Count(), 20);
  for (int i = 0; i < particles->Count(); ++i)
    EXPECT_NE(dynamic_cast<TFragment_pixel*>(particles->At(i)), nullptr) << i;
}

TEST_F(EnemyTest, DebrisIsTwentyRedBrownPixelsFromTheCentre) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    particles->Clear();
    // A friendly unit rolls for a bonus but makes none, so no other draws come between.
    auto* u = MakeUnit(enemies, {300.25f, 200.5f}, 1);
    u->Friendly = true;
    plat::SeedRandom(seed);
    u->Hit(1);
    ASSERT_EQ(particles->Count(), 20);

    plat::SeedRandom(seed);
    // Even a friendly unit uses up the bonus draws, so the replay has to throw them away before it
    // reaches those of the fragments.
    if (plat::Random(3) == 1) plat::Random(4);
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      // For each fragment the draws come in the order red, green, x speed, y speed. Named
      // constants keep that order fixed, which function arguments would not, as C++ leaves their
      // evaluation order open.
      const int32_t red = plat::Random(2);
      const int32_t green = plat::Random(2);
      const int32_t vx = plat::Random(20);
      const int32_t vy = plat::Random(20);
      auto* f = dynamic_cast<TFragment_pixel*>(particles->At(i));
      ASSERT_NE(f, nullptr);
      // Red 176 or 198, green 132 or 154, no blue, no alpha.
      EXPECT_EQ(f->Color,
                plat::MakeColor(uint8_t(22 * (8 + red)), uint8_t(22 * (6 + green)), 0, 0));
      // The centre of the 64 x 32 picture.
      EXPECT_FLOAT_EQ(f->pos.x, 332.25f);
      EXPECT_FLOAT_EQ(f->pos.y, 216.5f);
      EXPECT_FLOAT_EQ(f->vel.x, (vx - 10) / 2.0f);
      EXPECT_FLOAT_EQ(f->vel.y, (vy - 10) / 2.0f);
    }
    u->Free();
  }
}

TEST_F(EnemyTest, ADeathShotThatHitsTheDyingUnitDoesNotRunTheDeathTwice) {
  TPlayerShip* ship = MakeEmplacement();
  MakeType(3);
  // Its death shot strikes the dying unit itself, as a beam can.
  struct Reentrant : TShootingEnemy {
    using TShootingEnemy::TShootingEnemy;
    // Calls Hit again while the first Hit is still running. The unit must already count as dead at
    // that point, or score, sound and debris would come twice.
    void Fire(int32_t, int32_t, double, int32_t, const TPoint&) override { Hit(50); }
  };
  auto* r = MakeUnit<Reentrant>(enemies, {100, 100}, 10);
  r->Score = 40;
  r->ExplodeCount = 1;
  // Needs the type made above: a death shot of a missing kind is skipped, and Fire would never be
  // called.
  r->ExplodeKind = 3;
  r->DestroySound = "r.wav";
  samples.clear();
  r->Hit(10);
  EXPECT_TRUE(r->Dead);
  EXPECT_EQ(ship->KillScore, 40);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), "r.wav"), 1);
  EXPECT_EQ(particles->Count(), 20);
}

// ---------------------------------------------------------------------------------------------
// Ramming and kamikaze

TEST_F(EnemyTest, RammingTakesTheWeakerOnesHitPointsInBothHandlerOrders) {
  struct Case {
    double a, b, aLeft, bLeft;
  };
  // A live unit without hit points takes a hit of 0 and dies; its partner loses nothing.
  const Case cases[] = {{30, 50, 0, 20}, {50, 30, 20, 0}, {40, 40, 0, 0},
                        {0, 50, 0, 50},  {50, 0, 50, 0},  {0, 0, 0, 0}};
  for (const Case& c : cases) {
    for (int order = 0; order < 2; ++order) {
      SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " order " << order);
      auto* a = MakeUnit(enemies, {100, 100}, c.a);
      auto* b = MakeUnit(friendly, {110, 100}, c.b);
      if (order == 0) {
        a->OnCollide(b);
        b->OnCollide(a);
      } else {
        b->OnCollide(a);
        a->OnCollide(b);
      }
      EXPECT_EQ(a->HP, c.aLeft);
      EXPECT_EQ(b->HP, c.bLeft);
      EXPECT_EQ(a->Dead, c.aLeft <= 0);
      EXPECT_EQ(b->Dead, c.bLeft <= 0);
      a->Free();
      b->Free();
    }
  }
}

// The result depends on which handler runs first, and both outcomes are fixed here: the body ends
// with 75 if the kamikaze reacts first and with 25 if the body does.
TEST_F(EnemyTest, KamikazeContactInBothHandlerOrdersNeverHealsTheBody) {
  // The kamikaze reacts first: the body takes 25, the kamikaze 1000; the body's own reaction
  // then finds nothing left to take.
  {
    auto* kami = MakeUnit(enemies, {100, 100}, 50);
    kami->CollideDeath = 25;
    auto* body = MakeUnit(friendly, {110, 100}, 100);
    kami->OnCollide(body);
    EXPECT_EQ(body->HP, 75);
    EXPECT_TRUE(kami->Dead);
    EXPECT_EQ(kami->HP, -950);
    // The kamikaze now stands at -950. Taking that as the smaller value would add 950 to the body,
    // so a partner without hit points has to be ignored.
    body->OnCollide(kami);
    EXPECT_EQ(body->HP, 75);
    EXPECT_FALSE(body->Dead);
    kami->Free();
    body->Free();
  }
  // The body reacts first: an ordinary ramming (50 each), then the kamikaze's 25.
  {
    auto* kami = MakeUnit(enemies, {100, 100}, 50);
    kami->CollideDeath = 25;
    auto* body = MakeUnit(friendly, {110, 100}, 100);
    body->OnCollide(kami);
    EXPECT_EQ(body->HP, 50);
    EXPECT_TRUE(kami->Dead);
    // The kamikaze is already dead, but its own contact still costs the body 25.
    kami->OnCollide(body);
    EXPECT_EQ(body->HP, 25);
    kami->Free();
    body->Free();
  }
}

TEST_F(EnemyTest, ContactsWithShotsAndNonBodiesDoNothing) {
  auto* u = MakeUnit(enemies, {100, 100}, 50);
  TStrela* shot = MakeShot(player, {100, 100});
  shot->HP = 5;
  u->OnCollide(shot);
  // Neither a shot nor a turret counts as a body to ram, although both have hit points. Shots are
  // let through in CanCollide, which turns allow from false to true.
  EXPECT_EQ(u->HP, 50);
  auto* turret = new TTurret(&enemies, {0, 0});
  u->OnCollide(turret);
  EXPECT_EQ(u->HP, 50);
  EXPECT_EQ(turret->HP, 200);
  bool allow = false;
  u->CanCollide(shot, 0, allow);
  EXPECT_TRUE(allow);
}

// ---------------------------------------------------------------------------------------------
// Movement modes

class MoveModeTest : public UnitWorld {
 protected:
  // Builds an enemy for one movement mode. The tests rely on its starting values: an acceleration
  // of 0.02 and a top speed of 1 on both axes.
  TShootingEnemy* Unit(int mode, float x, float y) {
    auto* u = MakeUnit(enemies, {x, y});
    u->MoveMode = mode;
    return u;
  }
};

// Mode 0 adds no acceleration once the unit is faster than its limit, yet does not slow it either,
// while mode 1 cuts -3 to -1. From rest the speed grows by 0.02 a tick towards the left.
TEST_F(MoveModeTest, ModeZeroKeepsAnExcessSpeedWhileModeOneClampsIt) {
  auto* u = Unit(0, 500, 100);
  u->VX = -3;
  u->UpdateMovement();
  EXPECT_FLOAT_EQ(u->VX, -3);

  auto* v = Unit(1, 100, 100);
  v->MoveParam1 = 300;  // already past it
  v->VX = -3;
  v->UpdateMovement();
  EXPECT_FLOAT_EQ(v->VX, -1);

  auto* w = Unit(0, 500, 100);
  std::vector<float> vx;
  for (int i = 0; i < 3; ++i) {
    w->UpdateMovement();
    vx.push_back(w->VX);
  }
  EXPECT_FLOAT_EQ(vx[0], -0.02f);
  EXPECT_FLOAT_EQ(vx[1], -0.04f);
  EXPECT_FLOAT_EQ(vx[2], -0.06f);
}

TEST_F(MoveModeTest, ApproachLimitsBothAxesToArriveTogether) {
  auto* u = Unit(2, 500, 100);
  u->MoveParam1 = 300;
  u->MoveParam2 = 200;
  // An acceleration of 5 goes past the limits within one tick, so the resulting speeds are the
  // limits themselves. The longer distance gets the full top speed and the other its share, 100 /
  // 200 = 0.5.
  u->AccelX = 5;
  u->AccelY = 5;
  u->UpdateMovement();
  // dx 200, dy 100: k = 200, limits 1 and 0.5
  EXPECT_FLOAT_EQ(u->VX, -1);
  EXPECT_FLOAT_EQ(u->VY, 0.5f);

  auto* up = Unit(2, 500, 300);
  up->MoveParam1 = 300;
  up->MoveParam2 = 200;
  up->AccelX = 5;
  up->AccelY = 5;
  up->UpdateMovement();
  EXPECT_FLOAT_EQ(up->VY, -0.5f);

  auto* zero = Unit(2, 500, 100);
  zero->MaxVX = 0;
  zero->MaxVY = 0;
  zero->MoveParam1 = 300;
  zero->MoveParam2 = 100;
  zero->UpdateMovement();
  // A top speed of 0 is raised to 0.1 on both axes, and the new value is stored in the unit.
  EXPECT_FLOAT_EQ(zero->MaxVX, 0.1f);
  EXPECT_FLOAT_EQ(zero->MaxVY, 0.1f);
}

TEST_F(MoveModeTest, SnapOnlyInModesOneThreeAndFour) {
  for (int mode : {1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    // Half a pixel short of the target height. Modes 1, 3 and 4 jump onto the height and stop the
    // vertical motion; mode 2 keeps drifting.
    auto* u = Unit(mode, 500, 199.5f);
    u->MoveParam1 = 300;
    u->MoveParam2 = 200;
    u->VY = 0.3f;
    u->UpdateMovement();
    if (mode == 2) {
      EXPECT_FLOAT_EQ(u->Y, 199.5f);
      EXPECT_NE(u->VY, 0);
    } else {
      EXPECT_FLOAT_EQ(u->Y, 200);
      EXPECT_EQ(u->VY, 0);
    }
  }
}

// With both distances 0 there is no longer side to scale the limits by, so only the acceleration
// of 0.02 is applied and -5 becomes -5.02.
TEST_F(MoveModeTest, AtTheTargetPointNothingIsClamped) {
  auto* u = Unit(2, 300, 200);
  u->MoveParam1 = 300;
  u->MoveParam2 = 200;
  u->VX = -5;
  u->UpdateMovement();
  EXPECT_FLOAT_EQ(u->VX, -5.02f);
  EXPECT_FLOAT_EQ(u->VY, 0.02f);
}

TEST_F(MoveModeTest, ModeThreeBrakesToAStandstill) {
  auto* u = Unit(3, 100, 100);
  u->MoveParam1 = 300;
  u->VX = -1;
  u->AccelX = 0.15f;
  // Each tick takes 0.15 off the speed: after six ticks -0.1 is left. The seventh would give
  // +0.05, which is held at 0 so that braking never turns into moving back.
  for (int i = 1; i <= 6; ++i) {
    u->UpdateMovement();
    EXPECT_LT(u->VX, 0) << i;
  }
  u->UpdateMovement();
  EXPECT_EQ(u->VX, 0);
  u->UpdateMovement();
  EXPECT_EQ(u->VX, 0);
}

TEST_F(MoveModeTest, ModeFourPatrolsAroundItsHeight) {
  struct Case {
    float y;
    bool descendingBefore, descendingAfter;
    float vy;
  };
  // MoveParam2 is the middle height and MoveParam3 the reach, so the band runs from 250 to 350.
  // The unit turns round only outside it: 351 while descending switches to rising, 349 does not.
  const Case cases[] = {
      {351, true, false, -0.02f},  {349, true, true, 0.02f}, {249, false, true, 0.02f},
      {251, false, false, -0.02f}, {300, true, true, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    auto* u = Unit(4, 100, c.y);
    u->MoveParam1 = 300;
    u->MoveParam2 = 300;
    u->MoveParam3 = 50;
    u->Descending = c.descendingBefore;
    u->UpdateMovement();
    EXPECT_EQ(u->Descending, c.descendingAfter);
    EXPECT_FLOAT_EQ(u->VY, c.vy);
    EXPECT_FLOAT_EQ(u->VX, 0);  // braked, and never above 0
  }
}

TEST_F(MoveModeTest, ModeFivePatrolsBetweenTwoHeightsInEitherOrder) {
  // The two heights may be given in either order, so the unit turns at the lower and the higher of
  // them. At 410 it is past 400 and starts to rise; at 90 it is past 100 and starts to descend.
  for (int swap = 0; swap < 2; ++swap) {
    auto* u = Unit(5, 500, 410);
    u->MoveParam1 = swap ? 100 : 400;
    u->MoveParam2 = swap ? 400 : 100;
    u->Descending = true;
    u->UpdateMovement();
    EXPECT_FALSE(u->Descending);
    EXPECT_FLOAT_EQ(u->VY, -0.02f);
    EXPECT_FLOAT_EQ(u->VX, -0.02f);
    u->Y = 90;
    u->UpdateMovement();
    EXPECT_TRUE(u->Descending);
  }
  auto* capped = Unit(5, 500, 200);
  capped->MoveParam1 = 100;
  capped->MoveParam2 = 400;
  capped->Descending = true;
  // 0.99 + 0.02 would be 1.01 and is held at the top speed of 1.
  capped->VY = 0.99f;
  capped->UpdateMovement();
  EXPECT_FLOAT_EQ(capped->VY, 1);
}

TEST_F(MoveModeTest, ModeSixFollowsTheEmplacementsHeight) {
  TPlayerShip* ship = MakeEmplacement();
  // The units start on both sides of height 620, so each has to accelerate towards it: three ticks
  // of 0.02 give 0.06 down for the upper and up for the lower one.
  ship->Y = 620;
  auto* above = Unit(6, 500, 100);
  auto* below = Unit(6, 500, 700);
  for (int i = 0; i < 3; ++i) {
    above->UpdateMovement();
    below->UpdateMovement();
  }
  EXPECT_FLOAT_EQ(above->VY, 0.06f);
  EXPECT_FLOAT_EQ(below->VY, -0.06f);
  EXPECT_FLOAT_EQ(above->VX, -0.06f);
}

TEST_F(MoveModeTest, ModeSevenAcceleratesWithoutLimitAndOtherModesDoNothing) {
  auto* u = Unit(7, 500, 100);
  u->AccelX = 0.5f;
  u->AccelY = -0.5f;
  for (int i = 0; i < 4; ++i) u->UpdateMovement();
  // Four ticks of 0.5 give 2, twice the top speed that other modes keep to.
  EXPECT_FLOAT_EQ(u->VX, 2);
  EXPECT_FLOAT_EQ(u->VY, -2);
  auto* none = Unit(8, 500, 100);
  none->VX = 0.3f;
  none->UpdateMovement();
  EXPECT_FLOAT_EQ(none->VX, 0.3f);
  EXPECT_FLOAT_EQ(none->VY, 0);
}

TEST_F(MoveModeTest, MoveAppliesTheModeThenTheMotionAndAMirroredUnitGoesRight) {
  auto* u = Unit(0, 500, 100);
  u->Move();
  // The very first Move already shifts the unit by 0.02, so the mode sets the speed before the
  // position is changed. Mirroring flips the horizontal step only when it is applied.
  EXPECT_FLOAT_EQ(u->X, 500 - 0.02f);
  auto* m = Unit(0, 500, 100);
  m->Mirrored = true;
  m->Move();
  EXPECT_FLOAT_EQ(m->X, 500 + 0.02f);
}

// ---------------------------------------------------------------------------------------------
// The shooting unit's tick

TEST_F(EnemyTest, TintsForFreezeAndHitFlash) {
  struct Case {
    int freeze, maxHp, flash;
    uint32_t colour;
    int freezeAfter, flashAfter;
  };
  // The freeze is measured against MaxHP: 50 of 100 halves red and green, 255 / 2 = 127.5. The
  // tint uses the value before the countdown. A flash takes about 21.3 per remaining tick from
  // green and blue, so 10 gives 255 - 213 = 42.
  const Case cases[] = {
      {50, 100, 0, 0xFFFF8080, 49, 0},    // 127.5 goes to the even 128
      {150, 100, 5, 0xFFFF0000, 149, 0},  // pure blue, the flash cleared
      {0, 100, 10, 0xFF2A2AFF, 0, 9},     // 42 just after a hit
      {0, 100, 1, 0xFFEAEAFF, 0, 0},      // 234 at the last tick
      {0, 100, 0, 0xFFFFFFFF, 0, 0},
      {5, 0, 0, 0xFFFF0000, 4, 0},  // no hit points to compare with: full freeze
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freeze << "/" << c.maxHp << " flash " << c.flash);
    auto* u = MakeUnit(enemies, {500, 100});
    u->MaxHP = c.maxHp;
    u->FreezeAmount = c.freeze;
    u->HitFlash = c.flash;
    // A value that none of the cases expects, so Move must have set the colour.
    u->Color = 0;
    u->Move();
    EXPECT_EQ(u->Color, c.colour);
    EXPECT_EQ(u->FreezeAmount, c.freezeAfter);
    EXPECT_EQ(u->HitFlash, c.flashAfter);
    u->Free();
  }
}

// While the freeze is still at least MaxHP after the tick's countdown, the unit neither moves nor
// reloads. Starting from 150 with 100 hit points, that holds for 50 ticks, and the 25 even ones
// each add one frost particle.
TEST_F(EnemyTest, FrozenUnitStandsStillFiftyTicksAndMakesFrostOnEvenTicks) {
  auto* u = MakeUnit<RecordingUnit>(enemies, {500, 100}, 100);
  u->FreezeAmount = 150;
  u->VX = -2;
  u->WeaponCount = 1;
  MakeType(4);
  u->Weapons[1].Kind = 4;
  u->Weapons[1].InRow = true;
  u->Weapons[1].ReloadTime = 10;
  int frost = 0;
  for (int tick = 1; tick <= 50; ++tick) {
    FrameCounter = tick;
    const int before = particles->Count();
    u->Move();
    frost += particles->Count() - before;
    EXPECT_FLOAT_EQ(u->X, 500) << tick;
    EXPECT_EQ(u->Color, 0xFFFF0000u) << tick;
  }
  EXPECT_EQ(frost, 25);
  EXPECT_TRUE(u->shots.empty());
  EXPECT_EQ(u->Weapons[1].ReloadTimer, 0);
  EXPECT_EQ(u->FreezeAmount, 100);
  FrameCounter = 51;
  u->Move();  // 100 -> 99 first, so it moves (slowed to almost nothing) again
  EXPECT_EQ(u->FreezeAmount, 99);
  EXPECT_LT(u->X, 500);
  EXPECT_EQ(u->Weapons[1].ReloadTimer, 1);
}

// One global flag holds the scrolling for all bosses. A boss sets it in Move once it is past its
// own line, and its death clears both the flag and its BossStopX, so that the dead unit cannot set
// it again. Any other boss past its line has to renew it in its next Move.
TEST_F(EnemyTest, StopLineWithTwoBosses) {
  auto* a = MakeUnit(enemies, {520, 100}, 10);
  auto* b = MakeUnit(enemies, {700, 100}, 10);
  auto* escort = MakeUnit(enemies, {300, 100}, 10);
  a->BossStopX = 500;
  b->BossStopX = 600;
  a->MoveMode = b->MoveMode = escort->MoveMode = 8;  // no movement rule
  a->Move();
  b->Move();
  EXPECT_FALSE(ScrollStopped);
  a->X = 499;
  a->Move();
  EXPECT_TRUE(ScrollStopped);
  EXPECT_TRUE(a->BossReached);
  escort->Hit(10);
  EXPECT_TRUE(ScrollStopped);  // an escort's death leaves the stop alone
  b->X = 599;
  b->Move();
  a->Hit(10);
  EXPECT_FALSE(ScrollStopped);  // released by the boss that reached its line
  EXPECT_EQ(a->BossStopX, 0);
  a->Move();                    // the dead boss still moves this tick ...
  EXPECT_FALSE(ScrollStopped);  // ... without setting the stop again
  b->Move();
  EXPECT_TRUE(ScrollStopped);  // the other boss holds it again on its next tick
}

TEST_F(EnemyTest, TypesNineAndTenBob) {
  for (int type : {9, 10}) {
    SCOPED_TRACE(type);
    auto* u = MakeUnit(enemies, {500, 100});
    u->Kind = type;
    u->Phase = 13;
    u->VX = -0.5f;
    u->MoveMode = 0;
    FrameCounter = 400;
    u->Move();
    // The integer division makes the wave move in steps: 413 / 7 = 59 for type 9 and 413 / 50 = 8
    // for type 10. The result goes to the sine as radians, and a third of that replaces the
    // vertical speed of the movement mode.
    const int32_t n = ((400 + 13) / (type == 9 ? 7 : 50)) % 360;
    EXPECT_FLOAT_EQ(u->VY, float(std::sin(double(n)) / 3));
    if (type == 10) {
      EXPECT_EQ(u->VX, 0);
    } else {
      EXPECT_FLOAT_EQ(u->VX, -0.52f);  // the movement mode still acts on x
    }
    EXPECT_FLOAT_EQ(u->Y, 100 + float(std::sin(double(n)) / 3));
    u->Free();
  }
}

TEST_F(EnemyTest, SpriteLayersWrapOrTurnBack) {
  auto* u = MakeUnit(enemies, {500, 100});
  u->LayerCount = 2;
  u->Layers[1].FrameCount = 3;
  u->Layers[1].FrameTime = 1;  // every second tick
  u->Layers[2].FrameCount = 3;
  u->Layers[2].FrameTime = 0;
  u->Layers[2].FrameRepeat = true;
  std::vector<int> l1, l2;
  for (int i = 0; i < 8; ++i) {
    u->Move();
    l1.push_back(u->Layers[1].Frame);
    l2.push_back(u->Layers[2].Frame);
  }
  // Layer 1 waits one tick between pictures and wraps from 2 to 0. Layer 2 changes on each tick
  // and turns back at both ends.
  EXPECT_EQ(l1, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1}));
  EXPECT_EQ(l2, (std::vector<int>{1, 2, 1, 0, 1, 2, 1, 0}));
  u->Layers[1].FrameBack = true;
  u->Layers[1].Frame = 0;
  // Makes the picture change due at once. Running backwards from picture 0 must wrap to the last
  // one, 2.
  u->Layers[1].FrameTimer = 1;
  u->Move();
  EXPECT_EQ(u->Layers[1].Frame, 2);
}

TEST_F(EnemyTest, MuzzlesFollowTheWeaponOffsets) {
  auto* u = MakeUnit<RecordingUnit>(enemies, {500, 100});
  MakeType(2);
  u->WeaponCount = 2;
  u->Weapons[1] = RWeapon{};
  u->Weapons[1].X = 7;
  u->Weapons[1].Y = 9;
  u->Weapons[1].Kind = 2;
  u->Weapons[1].InRow = true;
  u->Weapons[1].ShotsInRow = 1;
  u->Weapons[1].ReloadTimer = 5;
  u->Weapons[2].X = 1;
  u->Weapons[2].Y = 2;
  u->Move();
  EXPECT_EQ(u->Weapons[2].MuzzleX, 1);
  EXPECT_EQ(u->Weapons[2].MuzzleY, 2);
  // The shot comes from the same Move and already carries offset (7, 9), so the muzzles are set
  // before the weapons fire. Firing first would use the empty muzzle of the fresh weapon.
  ASSERT_EQ(u->shots.size(), 1u);
  EXPECT_EQ(u->shots[0].ox, 7);
  EXPECT_EQ(u->shots[0].oy, 9);
}

// ---------------------------------------------------------------------------------------------
// Turrets of a unit and its death

TEST_F(EnemyTest, AddTurretMakesAnAttachedTurretNamedAfterTheUnit) {
  auto* u = MakeUnit(enemies, {500, 100});
  u->AimAtMouse = true;
  u->Mirrored = true;
  u->TurretCount = 1;
  u->AddTurret(1);
  TTurret* t = u->Turrets[1].Turret;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Manager, &enemies);
  EXPECT_EQ(t->Image, images.Find("unit_turret1"));
  EXPECT_TRUE(t->Attached);
  EXPECT_TRUE(t->AimAtMouse);
  EXPECT_TRUE(t->Mirrored);
  EXPECT_EQ(u->Turrets[1].PosX, 0);

  const int before = enemies.Count();
  t->AddTurret(1);  // a turret gets no turrets
  // An unchanged count shows that no object was created for a turret's own mount or for a mount
  // that does not exist.
  EXPECT_EQ(enemies.Count(), before);
  u->AddTurret(9);  // no such mount
  EXPECT_EQ(enemies.Count(), before);
}

TEST_F(EnemyTest, TurretsArePlacedAndTintedByTheirUnit) {
  auto* u = MakeUnit(enemies, {500, 100});
  u->TurretCount = 1;
  u->AddTurret(1);
  u->Turrets[1].PosX = 10;
  u->Turrets[1].PosY = 4;
  u->MoveMode = 8;
  u->HitFlash = 10;
  u->Move();
  TTurret* t = u->Turrets[1].Turret;
  EXPECT_FLOAT_EQ(t->X, 510);
  EXPECT_FLOAT_EQ(t->Y, 104);
  EXPECT_EQ(t->Color, u->Color);
  // The unit counts its flash down from 10 first and then hands the result on, so both show the
  // same value in one tick.
  EXPECT_EQ(t->HitFlash, 9);
  u->Mirrored = true;
  u->Move();
  // Mirroring measures the mount from the right edge: 500 plus the unit's width of 64, less the
  // offset of 10 and the turret's width of 16, is 538.
  EXPECT_FLOAT_EQ(t->X, 500 + 64 - 10 - 16);
  EXPECT_TRUE(t->Mirrored);
}

TEST_F(EnemyTest, DeathFreesTheTurretsAndFiresEvenlySpacedDeathShots) {
  auto* u = MakeUnit<RecordingUnit>(enemies, {500, 100}, 10);
  u->TurretCount = 2;
  u->AddTurret(1);
  u->AddTurret(2);
  EXPECT_EQ(unitworld::CountTurrets(enemies), 2);
  MakeType(6);
  u->ExplodeKind = 6;
  u->ExplodeCount = 3;
  // With these two flags set, the death shots are fired as friendly ones and the game ends. The
  // next test sets neither and sees neither effect.
  u->Trash = true;
  u->DefeatDeath = true;
  u->Hit(20);
  EXPECT_EQ(unitworld::CountTurrets(enemies), 0);
  EXPECT_EQ(u->TurretCount, 0);
  EXPECT_EQ(u->Turrets[1].Turret, nullptr);
  ASSERT_EQ(u->shots.size(), 3u);
  // The full circle is divided by the number of shots and counted from 1: 360 / 3 gives 120, 240
  // and 360. The offset (32, 16) is the middle of the 64 x 32 picture.
  const double angles[] = {120, 240, 360};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u->shots[i].kind, 6);
    EXPECT_EQ(u->shots[i].direction, 0);
    EXPECT_EQ(u->shots[i].angle, angles[i]);
    EXPECT_EQ(u->shots[i].spread, 5);
    EXPECT_EQ(u->shots[i].ox, 32);
    EXPECT_EQ(u->shots[i].oy, 16);
    EXPECT_TRUE(u->shots[i].friendlyShots);
  }
  // The side is changed only for the length of the death shots and must be back afterwards.
  EXPECT_FALSE(u->FriendlyShots);
  EXPECT_TRUE(GameOver);
}

TEST_F(EnemyTest, RandomDeathShotsAndMissingDeathShotKindsAreSkipped) {
  auto* r = MakeUnit<RecordingUnit>(enemies, {500, 100}, 10);
  MakeType(6);
  r->ExplodeKind = 6;
  r->ExplodeCount = 2;
  r->Randomize = true;
  plat::SeedRandom(99);
  // The two angles are the first draws after seeding, which also fixes that random death shots
  // come before the bonus roll.
  const int32_t a1 = plat::Random(360);
  const int32_t a2 = plat::Random(360);
  plat::SeedRandom(99);
  r->Hit(10);
  ASSERT_EQ(r->shots.size(), 2u);
  EXPECT_EQ(r->shots[0].angle, a1);
  EXPECT_EQ(r->shots[1].angle, a2);
  EXPECT_FALSE(r->shots[0].friendlyShots);

  // No type was made for any of these numbers. The unit must still die normally, only without
  // shots.
  for (int kind : {0, 11, 201, -1}) {
    auto* u = MakeUnit<RecordingUnit>(enemies, {500, 100}, 10);
    u->ExplodeKind = kind;
    u->ExplodeCount = 4;
    u->Hit(10);
    EXPECT_TRUE(u->Dead);
    EXPECT_TRUE(u->shots.empty()) << kind;
  }
  EXPECT_FALSE(GameOver);
}

// LiqueurUnit is a plain global pointer, so it has to be emptied when its unit goes, or later code
// would use a destroyed object.
TEST_F(EnemyTest, AFreedLiqueurUnitIsForgotten) {
  auto* u = MakeUnit(friendly, {500, 100});
  LiqueurUnit = u;
  u->Free();
  FlushGraveyard();
  EXPECT_EQ(LiqueurUnit, nullptr);
}

TEST_F(EnemyTest, UnitAndTurretsMayBeDestroyedInEitherOrder) {
  // Clearing the list destroys turret and owner in one batch.
  auto* u = MakeUnit(enemies, {500, 100});
  u->TurretCount = 2;
  u->AddTurret(1);
  u->AddTurret(2);
  enemies.Clear();
  EXPECT_EQ(enemies.Count(), 0);
  // A unit freed without dying takes its turrets with it.
  auto* v = MakeUnit(enemies, {500, 100});
  v->TurretCount = 1;
  v->AddTurret(1);
  v->Free();
  FlushGraveyard();
  EXPECT_EQ(enemies.Count(), 0);
  // A turret freed on its own leaves its mount empty.
  auto* w = MakeUnit(enemies, {500, 100});
  w->TurretCount = 1;
  w->AddTurret(1);
  w->Turrets[1].Turret->Free();
  FlushGraveyard();
  EXPECT_EQ(w->Turrets[1].Turret, nullptr);
  // Moving and drawing must both cope with the mount that is now empty while TurretCount is still
  // 1.
  w->Move();
  w->Draw();
}

// ---------------------------------------------------------------------------------------------
// Drawing, read back from the headless renderer

namespace {

constexpr plat::Color kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000,
                      kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kYellow = 0xFF00FFFF;

// Pattern k of the tilt pictures: a grey of 40 * (k + 1) ("_hor") or a blue of it ("_dol").
plat::Color TiltColour(bool hor, int k) {
  // Gives 40, 80, 120, 160 and 200 for patterns 0 to 4, far enough apart for the colour tolerance
  // to tell them from each other.
  const uint8_t v = uint8_t(40 * (k + 1));
  return hor ? plat::MakeColor(v, v, v) : plat::MakeColor(0, 0, v);
}

// Draws units on the headless renderer and reads single pixels back. SetUp paints pictures whose
// halves or patterns differ in colour, so one pixel tells which part was drawn, which way round
// and in what order. The names matter, as the tilt and turret pictures are found by adding a
// suffix to "unit".
class UnitDraw : public shotworld::HeadlessList {
 protected:
  void SetUp() override {
    HeadlessList::SetUp();
    // 32 x 16: the left half red, the right half green.
    plat::Picture hull = testutil::Solid(32, 16, kRed);
    testutil::Paint(hull, 16, 0, 16, 16, kGreen);
    Add(hull, 32, 16, "unit");
    for (int k = 0; k < 2; ++k) {
      // Five patterns of 32 x 16 side by side, each in its own shade.
      plat::Picture tilt(testutil::Solid(32 * 5, 16, kBlack));
      for (int p = 0; p < 5; ++p) testutil::Paint(tilt, 32 * p, 0, 32, 16, TiltColour(k == 0, p));
      Add(tilt, 32, 16, k == 0 ? "unit_hor" : "unit_dol");
    }
    Add(testutil::Solid(8, 8, kBlue), 8, 8, "layer");
    Add(testutil::Solid(8, 4, kWhite), 8, 4, "b5");
    Add(testutil::Solid(8, 4, kWhite), 8, 4, "b4");
    plat::Picture sign = testutil::Solid(20, 10, kWhite);
    testutil::Paint(sign, 10, 0, 10, 10, kYellow);
    Add(sign, 10, 10, "zamerovac");
    // A turret picture: the top half red, the bottom half green.
    plat::Picture gun = testutil::Solid(12, 6, kRed);
    testutil::Paint(gun, 0, 3, 12, 3, kGreen);
    Add(gun, 12, 6, "unit_turret1");
    Add(gun, 12, 6, "unit_turret2");
    // Fully transparent but of the same size as the hull, for tests that look at bars and signs
    // drawn over the unit.
    Add(testutil::Solid(32, 16, 0x00000000), 32, 16, "ghost");
    ship = std::make_unique<TManager>();
    PlayerShip = new TPlayerShip(ship.get(), {0, 0});
  }
  void TearDown() override {
    // Units and ship are destroyed before the base fixture goes, because they refer to its
    // pictures.
    list.Clear();
    ship->Clear();
    FlushGraveyard();
    HeadlessList::TearDown();
  }
  TShootingEnemy* Unit(float x = 100, float y = 100) {
    auto* u = new TShootingEnemy(&list, {x, y});
    u->Image = images->Find("unit");
    u->HP = u->MaxHP = 100;
    u->Frame = 0;
    return u;
  }
  plat::Picture Draw(TPreObjekt* o) { return DrawnAlone(o, kBlack); }
  // Compares one pixel with a small tolerance and adds the coordinates to the failure message,
  // since many checks share one picture.
  static ::testing::AssertionResult Is(const plat::Picture& f, int x, int y, plat::Color c,
                                       int tol = 3) {
    return testutil::Near(testutil::At(f, x, y), c, tol) << " at " << x << "," << y;
  }

  std::unique_ptr<TManager> ship;
};

}  // namespace

TEST_F(UnitDraw, HullPlainMirroredAndTinted) {
  TShootingEnemy* u = Unit(100.4f, 99.6f);
  plat::Picture f = Draw(u);
  EXPECT_TRUE(Is(f, 100, 100, kRed));  // rounded to (100, 100)
  // The hull covers x 100 to 131 and y 100 to 115, so this is its last pixel and x 132 lies just
  // outside.
  EXPECT_TRUE(Is(f, 131, 115, kGreen));
  EXPECT_TRUE(Is(f, 132, 104, kBlack));
  u->Mirrored = true;
  f = Draw(u);
  EXPECT_TRUE(Is(f, 103, 104, kGreen));
  EXPECT_TRUE(Is(f, 128, 104, kRed));
  u->Mirrored = false;
  // The tint multiplies channel by channel: red times red stays red, while green times red leaves
  // nothing.
  u->Color = 0xFF0000FF;  // the red tint of a hit keeps red and darkens green
  f = Draw(u);
  EXPECT_TRUE(Is(f, 103, 104, kRed));
  EXPECT_TRUE(Is(f, 120, 104, kBlack));
}

TEST_F(UnitDraw, TiltImagesFollowTheVerticalSpeed) {
  struct Case {
    float vy;
    bool tilts, hor;
    int pattern;
  };
  // The speed must be above 0.2 in size to tilt at all. Its size times 4 is rounded, limited to 4
  // and lowered by 1: 0.5 gives 2 - 1 = 1 and 1.0 gives 4 - 1 = 3. The huge values are here
  // because converting an out-of-range float to an integer is undefined in C++.
  const Case cases[] = {
      {0.5f, true, true, 1},                               // min(|round(0.5 * 4)|, 4) - 1
      {-1.0f, true, false, 3},                             // rising: "_dol"
      {1.0f, true, true, 3},                               // the last pattern is never shown
      {0.1f, false, false, 0},                             // slow: the hull
      {0.22f, true, true, 0},                              // round(0.88) - 1 = 0
      {-0.19f, false, false, 0}, {-0.2f, true, false, 0},  // as a 32-bit float, just above 0.2
      {3e9f, true, true, 3},                               // rounded beyond the 32-bit range
      {-1e30f, true, false, 3},                            // the same rising
      {INFINITY, true, true, 3},                           // and without end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vy);
    TShootingEnemy* u = Unit();
    u->HasTiltImages = true;
    u->MaxVY = 3;  // drawing sets it to 1 first
    u->VY = c.vy;
    const plat::Picture f = Draw(u);
    EXPECT_FLOAT_EQ(u->MaxVY, 1);
    if (c.tilts) {
      EXPECT_TRUE(Is(f, 104, 104, TiltColour(c.hor, c.pattern)));
      EXPECT_TRUE(Is(f, 124, 104, TiltColour(c.hor, c.pattern)));
    } else {
      EXPECT_TRUE(Is(f, 104, 104, kRed));
    }
    u->Free();
  }
  // Without tilt pictures the hull stays.
  TShootingEnemy* u = Unit();
  u->VY = 1.0f;
  EXPECT_TRUE(Is(Draw(u), 104, 104, kRed));
  // A missing tilt picture draws nothing.
  u->HasTiltImages = true;
  // No "layer_hor" was added, so the lookup fails. The plain picture must not be used in its
  // place.
  u->Image = images->Find("layer");
  EXPECT_TRUE(Is(Draw(u), 102, 102, kBlack));
}

TEST_F(UnitDraw, MirroredLayerFarOutsideTheHullIsNotOnScreen) {
  TShootingEnemy* u = Unit();
  u->Mirrored = true;
  u->LayerCount = 1;
  u->Layers[1].Image = images->Find("layer");
  u->Layers[1].DrawFx = 0x211;
  u->Layers[1].PosY = 4;
  // INT32_MIN makes 32 - PosX - 8 come to 2147483672, which does not fit into 32 bits, while
  // INT32_MAX gives a negative value that does.
  for (int32_t posX : {INT32_MIN, INT32_MIN + 20, INT32_MAX}) {
    SCOPED_TRACE(posX);
    u->Layers[1].PosX = posX;  // 32 - PosX - 8 is beyond the screen, wrapped or not
    const plat::Picture f = Draw(u);
    EXPECT_TRUE(Is(f, 103, 104, kGreen));  // the mirrored hull
    EXPECT_TRUE(Is(f, 128, 104, kRed));
    // Counts over the whole frame, because a wrapped position could put the layer anywhere.
    int blue = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) blue += testutil::At(f, x, y) == kBlue;
    EXPECT_EQ(blue, 0);
  }
}

TEST_F(UnitDraw, LayersAndTurretsAroundTheHull) {
  TShootingEnemy* u = Unit();
  u->LayerCount = 1;
  u->Layers[1].Image = images->Find("layer");
  u->Layers[1].DrawFx = 0x211;
  u->Layers[1].PosX = 10;
  u->Layers[1].PosY = 4;
  u->TurretCount = 2;
  u->AddTurret(1);
  u->AddTurret(2);
  // Turret 1 behind the hull, turret 2 in front; both over the hull's left half.
  u->Turrets[1].Behind = true;
  for (int i = 1; i <= 2; ++i) {
    TTurret* t = u->Turrets[i].Turret;
    t->Angle = 3 * std::numbers::pi / 2;  // aiming left: drawn unrotated
    // Only Draw runs here, not Move, so the turrets stay where they are put and need not sit on
    // their mounts.
    t->X = i == 1 ? 90 : 102;
    t->Y = 95;
  }
  plat::Picture f = Draw(u);
  EXPECT_TRUE(Is(f, 114, 108, kBlue));  // layer at (110, 104)
  EXPECT_TRUE(Is(f, 92, 96, kRed));     // turret 1 where the hull is not
  // Turret 1 covers x 90 to 101 and y 95 to 100, with green from y 98 on. Red at (100, 100)
  // therefore means that the hull was drawn after it.
  EXPECT_TRUE(Is(f, 100, 100, kRed));   // the hull covers turret 1 (its green half here)
  EXPECT_TRUE(Is(f, 104, 99, kGreen));  // turret 2 over the hull
  u->Mirrored = true;
  f = Draw(u);
  EXPECT_TRUE(Is(f, 100 + 32 - 10 - 8 + 4, 108, kBlue));  // mirrored layer at x 114
  EXPECT_TRUE(Is(f, 121, 108, kBlue));
  // The unmirrored layer would cover x 110 to 117, so this pixel would be blue if the layer had
  // not moved.
  EXPECT_TRUE(Is(f, 112, 108, kGreen));  // mirrored hull, no layer at the unmirrored place
}

TEST_F(UnitDraw, CarriedBonusIconWithUpgradeTwo) {
  struct Case {
    int kind;
    bool upgrade, shown;
  };
  // Kind 4 shows its icon only with Upgrades[2]. Kind 7 shows none even with it, and kind 1 has an
  // icon name but no picture, which must pass without drawing.
  const Case cases[] = {{4, true, true}, {4, false, false}, {7, true, false}, {1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TShootingEnemy* u = Unit();
    u->BonusKind = c.kind;  // "b1" is not in this image list
    PlayerShip->Upgrades[2] = c.upgrade;
    const plat::Picture f = Draw(u);
    // "b5" (8 x 4) centred above the unit: (100 + 16 - 4, 100 - 4); additive green.
    const plat::Color icon = testutil::At(f, 115, 98);
    if (c.shown) {
      EXPECT_TRUE(testutil::Near(icon, plat::MakeColor(82, 204, 82), 4));
      EXPECT_TRUE(Is(f, 111, 98, kBlack));
      EXPECT_TRUE(Is(f, 120, 98, kBlack));
    } else {
      EXPECT_TRUE(testutil::Near(icon, kBlack));
    }
    u->Free();
  }
}

TEST_F(UnitDraw, BountySignChangesItsPatternEverySixTicks) {
  TShootingEnemy* u = Unit();
  u->Image = images->Find("ghost");
  u->BountyTarget = true;
  PlayerShip->Upgrades[4] = true;
  struct Case {
    int frame;
    plat::Color c;
  };
  // The pattern is the frame number divided by 6, modulo 2: frame 11 gives 1 and yellow, 12 gives
  // 2 and white again, 18 gives 3 and yellow.
  for (const Case& c : {Case{0, kWhite}, Case{5, kWhite}, Case{6, kYellow}, Case{11, kYellow},
                        Case{12, kWhite}, Case{18, kYellow}}) {
    FrameCounter = c.frame;
    const plat::Picture f = Draw(u);
    // centred on the unit: (100 + 16 - 5, 100 + 8 - 5)
    EXPECT_TRUE(Is(f, 111, 103, c.c)) << c.frame;
    EXPECT_TRUE(Is(f, 120, 112, c.c)) << c.frame;
    EXPECT_TRUE(Is(f, 110, 103, kBlack)) << c.frame;
  }
  PlayerShip->Upgrades[4] = false;
  EXPECT_TRUE(Is(Draw(u), 111, 103, kBlack));
}

TEST_F(UnitDraw, HealthBarShowsTheShareOfHitPoints) {
  TShootingEnemy* u = Unit();
  u->Image = images->Find("ghost");
  u->ShowHitpoints = true;
  // Half of the 100 hit points fills 16 of 32 pixels, x 103 to 118. The probes at 117 and 120
  // stand on either side of that edge.
  u->HP = 50;
  const plat::Picture f = Draw(u);
  // The frame is 32 wide from x 103; the green share covers 16 of it.
  const plat::Color filled = plat::MakeColor(86, 206, 2);
  const plat::Color empty = plat::MakeColor(20, 10, 10);
  EXPECT_TRUE(testutil::Near(testutil::At(f, 106, 103), filled, 5));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 117, 103), filled, 5));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 120, 103), empty, 5));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 133, 103), empty, 5));
  EXPECT_TRUE(Is(f, 136, 103, kBlack));
  EXPECT_TRUE(Is(f, 110, 108, kBlack));  // 7 high
  u->ShowHitpoints = false;
  EXPECT_TRUE(Is(Draw(u), 106, 103, kBlack));
}

TEST_F(UnitDraw, AsteroidIsRotatedAndScaledWithoutTintOrBar) {
  TShootingEnemy* u = Unit();
  u->Asteroid = true;
  u->AsteroidSize = 2;
  u->Angle = 0;
  // A black tint would turn the whole picture black, so any colour below proves that it was left
  // out.
  u->Color = 0xFF000000;  // no tint on asteroids
  u->ShowHitpoints = true;
  u->BonusKind = 4;
  PlayerShip->Upgrades[2] = true;
  // Mirroring must not change an asteroid; only the angle turns it. Half a turn afterwards puts
  // green on the left.
  for (bool mirrored : {false, true}) {
    u->Mirrored = mirrored;
    const plat::Picture f = Draw(u);
    // Centre (122, 122), 21 x 11 pixels: red left, green right.
    EXPECT_TRUE(Is(f, 116, 122, kRed)) << mirrored;
    EXPECT_TRUE(Is(f, 128, 122, kGreen)) << mirrored;
    EXPECT_TRUE(Is(f, 136, 122, kBlack)) << mirrored;
    EXPECT_TRUE(Is(f, 106, 103, kBlack)) << mirrored;  // no bar
    EXPECT_TRUE(Is(f, 115, 98, kBlack)) << mirrored;   // no icon
  }
  u->Angle = std::numbers::pi;
  const plat::Picture f = Draw(u);
  EXPECT_TRUE(Is(f, 116, 122, kGreen));
}

TEST_F(UnitDraw, DeadUnitDrawsNothing) {
  TShootingEnemy* u = Unit();
  u->TurretCount = 1;
  u->AddTurret(1);
  u->Turrets[1].Behind = true;
  u->Turrets[1].Turret->X = 60;
  u->Turrets[1].Turret->Y = 60;
  u->Turrets[1].Turret->Angle = 3 * std::numbers::pi / 2;
  u->ShowHitpoints = true;
  ShowDebugNumbers = true;  // no fonts here: nothing to draw, nothing to fail
  // The living unit does show the turret behind it, which proves that the black pixel after its
  // death comes from Dead and not from a wrong position.
  EXPECT_TRUE(Is(Draw(u), 62, 62, kRed));
  u->Dead = true;
  const plat::Picture f = Draw(u);
  EXPECT_TRUE(Is(f, 62, 62, kBlack));
  EXPECT_TRUE(Is(f, 104, 104, kBlack));
}

TEST_F(UnitDraw, TurretIsTurnedAboutItsCentreAndMirrored) {
  TShootingEnemy* u = Unit();
  u->TurretCount = 1;
  u->AddTurret(1);
  TTurret* t = u->Turrets[1].Turret;
  t->X = 200;
  t->Y = 200;
  struct Case {
    double angle;
    bool mirrored;
    plat::Color top;
  };
  const double pi = std::numbers::pi;
  // At 3 pi / 2 the picture stands as painted, red on top. Half a turn further, at pi / 2, green
  // is on top, and mirroring swaps the halves once more.
  for (const Case& c : {Case{3 * pi / 2, false, kRed}, Case{pi / 2, false, kGreen},
                        Case{3 * pi / 2, true, kGreen}, Case{pi / 2, true, kRed}}) {
    t->Angle = c.angle;
    t->Mirrored = c.mirrored;
    // The scene is put together by hand, because the turret's own Draw adds nothing. A unit calls
    // DrawTurret itself, so it can place the turret behind or in front of its hull.
    device.Clear(kBlack);
    t->DrawTurret();
    t->Draw();  // draws nothing by itself
    device.EndScene();
    const plat::Picture f = Frame();
    // centre (206, 203)
    EXPECT_TRUE(Is(f, 206, 201, c.top)) << c.angle << " " << c.mirrored;
    EXPECT_TRUE(Is(f, 206, 208, kBlack)) << c.angle << " " << c.mirrored;
  }
}
