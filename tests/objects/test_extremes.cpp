// Extreme values from the data: a shot type that bursts into itself, and the 32-bit limits of
// scores, spreads, fades, particle lives, freezing and mirrored muzzles.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "LogManager.h"
#include "UnitWorld.h"
#include "platform/TempFolder.h"

using shotworld::Dummy;
using unitworld::RecordingUnit;

using Extremes = UnitWorld;

namespace {

// Every member is a shot that has moved once in the pass and is dead.
void ExpectAllMovedOnceAndDead(const TManager& list) {
  int moved = 0, dead = 0;
  for (TPreObjekt* o = list.First; o; o = o->Next) {
    auto* s = static_cast<TStrela*>(o);
    moved += s->FlightTime == 2;
    dead += s->Dead;
  }
  EXPECT_EQ(moved, list.Count());
  EXPECT_EQ(dead, list.Count());
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shots that burst into themselves

TEST_F(Extremes, ShotBurstingIntoItselfFillsItsListOnceAndThePassEnds) {
  testutil::TempFolder folder;
  ASSERT_TRUE(folder.Enter("extremes"));
  OpenLog("logfile.txt");
  MakeType(1);
  TStrela* type = MakeType(7);
  type->ExplodeKind = 7;
  type->ExplodeCount = 1;
  type->ExplodeTimeout = 1;
  auto* shooter = new Dummy(&enemies, {500, 300});

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    shooter->Fire(7, 0, 0, 0, {0, 0});
    ASSERT_EQ(enemyShots.Size(), 1);
    // Each shot bursts in its first move and fires the next, which this pass moves too, until
    // the list is full.
    enemyShots.MoveAll();
    EXPECT_EQ(enemyShots.Count(), MaxListShots);
    EXPECT_EQ(enemyShots.Size(), MaxListShots);
    ExpectAllMovedOnceAndDead(enemyShots);
    // The full list takes no further shot; other lists still do.
    shooter->Fire(7, 0, 0, 0, {0, 0});
    EXPECT_EQ(enemyShots.Size(), MaxListShots);
    auto* friendlyUnit = new Dummy(&friendly, {300, 300});
    friendlyUnit->Fire(1, 0, 0, 0, {0, 0});
    EXPECT_EQ(player.Size(), 1);
    player.Clear();
    friendlyUnit->Free();
    enemyShots.Purge();
    FlushGraveyard();
    EXPECT_EQ(enemyShots.Count(), 0);
    EXPECT_EQ(enemyShots.Size(), 0);
  }

  CloseLog();
  const std::string log = testutil::ReadFile("logfile.txt");
  EXPECT_EQ(Occurrences(log,
                        "Seznam st\xF8"
                        "el je pln\xFD (10000), dal\x9A\xED st\xF8"
                        "ely se nevytvo\xF8\xED"),
            1u);
  folder.Leave();
}

TEST_F(Extremes, ShotsBurstingIntoTwoOfThemselvesStayWithinTheCap) {
  TStrela* type = MakeType(8);
  type->ExplodeKind = 8;
  type->ExplodeCount = 2;
  type->ExplodeTimeout = 2;
  auto* shooter = new Dummy(&enemies, {500, 300});
  shooter->Fire(8, 0, 0, 0, {0, 0});
  int most = 0;
  for (int tick = 0; tick < 24; ++tick) {
    enemyShots.MoveAll();
    ASSERT_LE(enemyShots.Size(), MaxListShots) << tick;
    EXPECT_EQ(enemyShots.Size(), enemyShots.Count());
    most = std::max(most, enemyShots.Size());
    enemyShots.Purge();
    FlushGraveyard();
    EXPECT_EQ(enemyShots.Size(), enemyShots.Count());
  }
  // The number doubles every tick until the cap holds it.
  EXPECT_EQ(most, MaxListShots);
}

// Bursts of 2^31 - 1 shots or particles from the data end once their list or layer is full.
TEST_F(Extremes, HugeBurstCountsEndOnceTheListIsFull) {
  MakeType(6);
  {
    SCOPED_TRACE("sub-munitions of a shot");
    TStrela* s = MakeShot(enemyShots, {500, 300});
    s->ExplodeKind = 6;
    s->ExplodeCount = INT32_MAX;
    s->OnCollide(new Dummy(&friendly, {500, 300}));
    EXPECT_EQ(enemyShots.Size(), MaxListShots);
    enemyShots.Clear();
    friendly.Clear();
  }
  {
    SCOPED_TRACE("death shots of a unit");
    auto* u = MakeUnit<TShootingEnemy>(enemies, {500, 100}, 10);
    u->ExplodeKind = 6;
    u->ExplodeCount = INT32_MAX;
    u->Randomize = true;
    u->Hit(20);
    EXPECT_TRUE(u->Dead);
    EXPECT_EQ(enemyShots.Size(), MaxListShots);
    enemyShots.Clear();
  }
  {
    SCOPED_TRACE("sub-munitions of a kind without a prototype");
    TStrela* s = MakeShot(enemyShots, {500, 300});
    s->ExplodeKind = 150;
    s->ExplodeCount = INT32_MAX;
    s->OnCollide(new Dummy(&friendly, {500, 300}));
    EXPECT_EQ(enemyShots.Size(), 1);
  }
}

TEST_F(Extremes, ParticleLayerTakesNoTrailOrBurstParticlesOnceFull) {
  testutil::TempFolder folder;
  ASSERT_TRUE(folder.Enter("extremes-particles"));
  OpenLog("logfile.txt");
  TStrela* s = MakeShot(player, {500, 300});
  s->ExplosionEmitterCount = 1;
  s->ExplosionEmitters[1].BurstCount = INT32_MAX;
  s->ExplosionEmitters[1].Range = 10;
  s->OnCollide(new Dummy(&enemies, {500, 300}));
  EXPECT_EQ(particles->Count(), MaxLayerParticles);
  // A full layer takes no trail particle either; an emptied one does again.
  TStrela* t = MakeShot(player, {400, 300});
  t->EmitterCount = 1;
  t->Emitters[1].Period = 1;
  t->Emitters[1].Range = 10;
  t->Move();
  EXPECT_EQ(particles->Count(), MaxLayerParticles);
  particles->Clear();
  t->Move();
  EXPECT_EQ(particles->Count(), 1);
  CloseLog();
  EXPECT_EQ(Occurrences(testutil::ReadFile("logfile.txt"),
                        "Vrstva \xE8\xE1stic je pln\xE1 (50000), dal\x9A\xED \xE8\xE1stice se "
                        "nevytvo\xF8\xED"),
            1u);
  folder.Leave();
}

// A pattern width at the 32-bit limit (a type file's x): the bound 1024 + width is taken without
// overflowing, and the shot lives on screen and dies past the fixed bounds.
TEST_F(Extremes, ShotOfTheWidestPatternKeepsItsScreenBounds) {
  ASSERT_TRUE(images.AddFromPicture(shotworld::Solid(4, 4), "wide", INT32_MAX, 4));
  plat::Image* wide = images[images.Count() - 1];
  ASSERT_EQ(wide->PatternWidth(), INT32_MAX);
  const struct {
    float x;
    bool dead;
  } cases[] = {{500, false}, {1300, true}, {-300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    TStrela* s = MakeShot(player, {c.x, 300});
    s->Image = wide;
    s->Move();
    EXPECT_EQ(s->Dead, c.dead);
    s->Free();
  }
}

// ---------------------------------------------------------------------------------------------
// Scores and bounties at a unit's death stop at the 32-bit limits

TEST_F(Extremes, KillScoreAndBountyStopAtTheLimits) {
  TPlayerShip* ship = MakeEmplacement();
  ship->Upgrades[4] = true;
  struct Case {
    int32_t score, killBefore, killAfter, bountyBefore, bountyAfter;
  } cases[] = {
      {100, INT32_MAX - 10, INT32_MAX, INT32_MAX - 100, INT32_MAX},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, -1, INT32_MIN, 0, 200},
      {INT32_MIN, 5, INT32_MIN + 5, -300, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    auto* u = MakeUnit(enemies, {500, 100}, 10);
    u->Score = c.score;
    u->BountyTarget = true;
    ship->KillScore = c.killBefore;
    ship->BountyTotal = c.bountyBefore;
    u->Hit(1000);
    ASSERT_TRUE(u->Dead);
    EXPECT_EQ(ship->KillScore, c.killAfter);
    EXPECT_EQ(ship->BountyTotal, c.bountyAfter);
  }
}

// ---------------------------------------------------------------------------------------------
// Shots

TEST_F(Extremes, SpreadOfTwoToTheThirtyAndBeyondStaysInItsRange) {
  MakeType(1);
  auto* shooter = new Dummy(&enemies, {500, 300});
  for (int32_t spread : {1 << 30, INT32_MAX}) {
    SCOPED_TRACE(spread);
    bool above = false, below = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      plat::SeedRandom(seed);
      shooter->Fire(1, 2, 0, spread, {0, 0});
      const double r = static_cast<TStrela*>(enemyShots.Last)->Angle - 270;
      EXPECT_GE(r, -double(spread));
      EXPECT_LE(r, double(spread) - 1);
      above |= r > -double(spread) / 2;
      below |= r < -double(spread) / 2;
    }
    // Drawn over the range, not fixed at one end of it.
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
  }
  // A negative spread draws 0: the offset is minus the spread.
  shooter->Fire(1, 2, 0, INT32_MIN, {0, 0});
  EXPECT_DOUBLE_EQ(static_cast<TStrela*>(enemyShots.Last)->Angle, 270 + 2147483648.0);
}

TEST_F(Extremes, FadesWithStartsAtTheLimits) {
  struct Case {
    int32_t fadeIn, fadeInStart, fadeOut, fadeOutStart;
    uint32_t alpha;
  } cases[] = {
      {20, INT32_MIN, 0, 0, 255},         // begun long ago: opaque
      {INT32_MAX, INT32_MIN, 0, 0, 255},  // just past the end of a fade of 2^31 - 1 ticks
      {20, INT32_MAX, 0, 0, 0},           // not begun: transparent
      {0, 0, 20, INT32_MIN, 0},           // faded out long ago
      {0, 0, INT32_MAX, INT32_MIN, 0},    // 256 - round(256.0...) = 0
      {0, 0, 20, INT32_MAX, 255},         // not begun: colour kept
      {20, INT32_MIN, 20, INT32_MIN, 0},  // both: the fade-out decides
  };
  for (const auto& c : cases) {
    TStrela* s = MakeShot(player, {500, 300});
    s->FadeIn = c.fadeIn;
    s->FadeInStart = c.fadeInStart;
    s->FadeOut = c.fadeOut;
    s->FadeOutStart = c.fadeOutStart;
    s->Move();
    EXPECT_EQ(s->FlightTime, 2);
    EXPECT_EQ(s->Color >> 24, c.alpha) << "in " << c.fadeIn << "/" << c.fadeInStart << " out "
                                       << c.fadeOut << "/" << c.fadeOutStart;
    s->Free();
  }
}

TEST_F(Extremes, ParticleLivesAtTheLimitWrapAsThirtyTwoBitSums) {
  // Life = Range + Random(RandomRange): with Range 2^31 - 1 and a draw of 0 or 1 the sum is
  // 2^31 - 1 or wraps to -2^31.
  TStrela* s = MakeShot(player, {500, 300});
  s->EmitterCount = 1;
  s->Emitters[1].Period = 1;
  s->Emitters[1].Range = INT32_MAX;
  s->Emitters[1].RandomRange = 2;
  for (int i = 0; i < 20; ++i) s->Move();
  s->ExplosionEmitterCount = 1;
  s->ExplosionEmitters[1].BurstCount = 20;
  s->ExplosionEmitters[1].Range = INT32_MAX;
  s->ExplosionEmitters[1].RandomRange = 2;
  auto* target = new Dummy(&enemies, {500, 300});
  s->OnCollide(target);
  ASSERT_EQ(particles->Count(), 40);
  int wrapped = 0;
  for (int i = 0; i < particles->Count(); ++i) {
    const int life = particles->At(i)->life;
    EXPECT_TRUE(life == INT32_MAX || life == INT32_MIN) << life;
    wrapped += life == INT32_MIN;
  }
  EXPECT_GT(wrapped, 0);
  EXPECT_LT(wrapped, 40);
}

TEST_F(Extremes, FreezeStopsAtTheLimits) {
  struct Case {
    int32_t before, freeze, after;
  } cases[] = {
      {INT32_MAX - 5, 10, INT32_MAX},
      {0, INT32_MAX, INT32_MAX},
      {INT32_MIN + 5, -10, INT32_MIN},
      {100, -40, 60},
  };
  for (const Case& c : cases) {
    auto* target = new Dummy(&enemies, {500, 300});
    target->Ground = 1;
    target->FreezeAmount = c.before;
    TStrela* s = MakeShot(player, {500, 300});
    s->Freeze = c.freeze;
    s->OnCollide(target);
    EXPECT_EQ(target->FreezeAmount, c.after) << c.before << " + " << c.freeze;
    s->Free();
    target->Free();
  }
}

TEST_F(Extremes, MirroredMuzzleAtTheLimitsWraps) {
  MakeType(2);
  struct Case {
    int32_t x, ox;  // the muzzle's x and the offset a mirrored 64 pixels wide unit fires at
  } cases[] = {
      {7, 57},
      {INT32_MIN, INT32_MIN + 64},  // 64 + 2^31 wraps
      {INT32_MAX, 64 - INT32_MAX},
      {-100, 164},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    auto* u = MakeUnit<RecordingUnit>(enemies, {500, 100});
    u->Mirrored = true;
    u->WeaponCount = 1;
    u->Weapons[1] = RWeapon{};
    u->Weapons[1].X = c.x;
    u->Weapons[1].Kind = 2;
    u->Weapons[1].InRow = true;
    u->Weapons[1].ShotsInRow = 1;
    u->Weapons[1].ReloadTimer = 5;
    u->Move();
    ASSERT_EQ(u->shots.size(), 1u);
    EXPECT_EQ(u->shots[0].ox, c.ox);
    u->Free();
  }
}

// ---------------------------------------------------------------------------------------------
// Points from the type files at the limits

TEST_F(Extremes, TrailEmitterPointAtTheLimits) {
  // Heading 90: the sprite is not turned, so the point is (hw + hw - X, hh + hh - Y) with the
  // 16 x 16 shot picture; beyond the 32-bit range it rounds to the fixed invalid value.
  struct Case {
    int32_t x, y, emitX, emitY;
  } cases[] = {
      {3, 4, 13, 12},
      {INT32_MIN, 0, INT32_MIN, 16},
      {0, INT32_MIN, 16, INT32_MIN},
      {-100, INT32_MAX, 116, 16 - INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    TStrela* s = MakeShot(player, {500, 300});
    s->Angle = 90;
    s->EmitterCount = 1;
    s->Emitters[1].Period = 1;
    s->Emitters[1].X = c.x;
    s->Emitters[1].Y = c.y;
    s->Move();
    EXPECT_EQ(s->Emitters[1].EmitX, c.emitX);
    EXPECT_EQ(s->Emitters[1].EmitY, c.emitY);
    s->Free();
  }
}

TEST_F(Extremes, TurretMuzzleFromAWeaponPointAtTheLimit) {
  // Aiming left keeps the weapon point's x (the barrel's picture is not turned).
  auto* t = new TTurret(&enemies, {0, 0});
  t->Image = images.Find("unit_turret1");
  t->Weapons[1].Angle = 270;
  for (int32_t x : {2, INT32_MIN}) {
    t->Weapons[1].X = x;
    t->SetPosition({40, 50});
    EXPECT_EQ(t->Weapons[1].MuzzleX, x);
  }
}

TEST_F(Extremes, BeamFromFarLeftWrapsItsLength) {
  // No target: the length is 1024 - Round(X), a 32-bit difference.
  TStrela* beam = MakeType(3);
  beam->Beam = true;
  auto* shooter = new Dummy(&friendly, {500, 300});
  shooter->Fire(3, 2, 0, 0, {INT32_MIN, 0});
  auto* s = static_cast<TStrela*>(player.Last);
  ASSERT_TRUE(s && s->Beam);
  const int32_t x = plat::Round(s->X);
  EXPECT_EQ(x, -2147483648 + 512);  // -2^31 + 500 - 8 as a 32-bit float
  EXPECT_FALSE(s->BeamHit);
  EXPECT_EQ(s->BeamLength, -2147483648 + 512);  // 2^31 + 512 wraps
}
