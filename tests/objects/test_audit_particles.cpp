// Particles made by units and the emplacement: an image particle draws its random angle when it
// is made, so the creator's own draws come after it. Replayed draw by draw with a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "UnitWorld.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The newest particle of the engine (equal Z keeps creation order).
plat::ImageParticle* Newest(plat::ParticleEngine& engine) {
  // The cast gives null when the last entry is another kind of particle. The index is Count() - 1,
  // so check that the engine is not empty before calling this.
  return dynamic_cast<plat::ImageParticle*>(engine.At(engine.Count() - 1));
}

// One point of RandomCirclePoint, drawn as it draws.
plat::Point2 CirclePoint(double r) {
  plat::Point2 p;
  // Calling the program's own function takes as many numbers from the random stream as the
  // creator's call did, so the draws that follow stay in step.
  TPreObjekt::RandomCirclePoint(p, r);
  return p;
}

}  // namespace

// The tests seed the generator, let the unit or emplacement make its particles, then seed it again
// with the same number and repeat the draws by hand. A draw added, dropped or moved in the creator
// shifts the values after it, and the comparisons fail.
class AuditParticles : public UnitWorld {
 protected:
  TPlayerShip* Emplacement() {
    MakeTypeOne(1);
    TPlayerShip* ship = MakeEmplacement();
    ship->Armor = ship->Shield = ship->Engine = 1;
    return ship;
  }
};

TEST_F(AuditParticles, FrostParticleDrawsItsValuesAfterItsCreation) {
  auto* u = MakeUnit(enemies, {500, 100}, 100);
  u->FreezeAmount = 150;
  FrameCounter = 2;
  plat::SeedRandom(77);
  u->Move();
  ASSERT_EQ(particles->Count(), 1);
  plat::ImageParticle* p = Newest(*particles);
  ASSERT_NE(p, nullptr);

  // The draws from here on must stay in this order, one statement each, because every value
  // depends on how many were taken before it.
  plat::SeedRandom(77);
  const double angle = plat::RandomFloat() * kTwoPi;
  const int32_t size = plat::Random(100);
  const int32_t vx = plat::Random(100);
  const int32_t vy = plat::Random(100);
  const int32_t spin = plat::Random(100);
  // The ranges 64 and 32 are the width and height of the "unit" picture, so the particle starts
  // somewhere on the unit.
  const int32_t x = plat::Random(64);
  const int32_t y = plat::Random(32);

  // A size draw of 49 gives 8 + 0.24 * 50 = 20 for both sides.
  const double s = 8 + 0.24 * (size + 1);
  EXPECT_FLOAT_EQ(p->angle, float(angle));
  EXPECT_FLOAT_EQ(p->size.x, float(s));
  EXPECT_FLOAT_EQ(p->size.y, float(s));
  // A draw of 50 means no movement; a draw of 0 gives -1.
  EXPECT_FLOAT_EQ(p->vel.x, float((vx - 50) * 0.02));
  EXPECT_FLOAT_EQ(p->vel.y, float((vy - 50) * 0.02));
  EXPECT_FLOAT_EQ(p->angularVel, float((spin - 50) * 0.002));
  EXPECT_FLOAT_EQ(p->pos.x, float(500 + x));
  EXPECT_FLOAT_EQ(p->pos.y, float(100 + y));
  EXPECT_EQ(p->life, 24);
  EXPECT_EQ(p->pattern, 15);
  EXPECT_EQ(p->z, 500);
  EXPECT_EQ(p->effect, 0x511);
  EXPECT_TRUE(p->fade);
  EXPECT_EQ(p->imageIndex, ParticleImage);
  const plat::Color corners[4] = {0xFFFFCCCC, 0xFFCC9999, 0xFFFF99AA, 0xFFDD9988};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->colors[i], corners[i]) << i;
}

TEST_F(AuditParticles, EmplacementBurstDrawsSpinAndVelocityAfterEachCreation) {
  TPlayerShip* ship = Emplacement();
  ship->ApplyEquipment();  // no armour table: no hit points
  ASSERT_LE(ship->HP, 0);
  plat::SeedRandom(901);
  ship->Move();
  ASSERT_TRUE(GameOver);
  ASSERT_EQ(particles->Count(), 24);

  plat::SeedRandom(901);
  // Each particle takes its angle, spin and circle point before the next one is made, so particle
  // i matches only if the draws of those before it did.
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    const double angle = plat::RandomFloat() * kTwoPi;
    const int32_t spin = plat::Random(5);
    const plat::Point2 v = CirclePoint(3);
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(i));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->angle, float(angle));
    // Spin draws 0, 2 and 4 give -0.02, 0 and 0.02.
    EXPECT_FLOAT_EQ(p->angularVel, float((spin - 2) * 0.01));
    EXPECT_FLOAT_EQ(p->vel.x, v.x);
    // The whole circle of velocities is shifted up by 3, while the acceleration of 0.1 points
    // down.
    EXPECT_FLOAT_EQ(p->vel.y, v.y - 3);
    EXPECT_FLOAT_EQ(p->accel.x, 0);
    EXPECT_FLOAT_EQ(p->accel.y, 0.1f);
    EXPECT_FLOAT_EQ(p->pos.x, 230);
    EXPECT_FLOAT_EQ(p->pos.y, 655);
    EXPECT_FLOAT_EQ(p->size.x, 64);
    EXPECT_FLOAT_EQ(p->size.y, 64);
    EXPECT_EQ(p->pattern, 10);
    EXPECT_EQ(p->life, 36);
    EXPECT_EQ(p->z, 500);
    EXPECT_EQ(p->effect, 0x511);
    EXPECT_TRUE(p->fade);
    const plat::Color corners[4] = {0xFF0000FF, 0xFFFFFFFF, 0xFF00FFFF, 0xFF00AAFF};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p->colors[c], corners[c]) << c;
  }
}

// Same draw order as the emplacement's burst, but with radius 2, no upward shift and no
// acceleration.
TEST_F(AuditParticles, DashBurstDrawsSpinAndVelocityAfterEachCreation) {
  TPlayerShip* ship = Emplacement();
  ship->X = 180;
  ship->Y = 620;
  plat::SeedRandom(333);
  ship->DashBurst();
  ASSERT_EQ(particles->Count(), 16);

  plat::SeedRandom(333);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const double angle = plat::RandomFloat() * kTwoPi;
    const int32_t spin = plat::Random(5);
    const plat::Point2 v = CirclePoint(2);
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(i));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->angle, float(angle));
    EXPECT_FLOAT_EQ(p->angularVel, float((spin - 2) * 0.01));
    EXPECT_FLOAT_EQ(p->vel.x, v.x);
    EXPECT_FLOAT_EQ(p->vel.y, v.y);
    EXPECT_FLOAT_EQ(p->accel.x, 0);
    EXPECT_FLOAT_EQ(p->accel.y, 0);
    // The burst starts at a fixed offset from the ship's corner: 180 + 50 = 230 and 620 + 35 =
    // 655.
    EXPECT_FLOAT_EQ(p->pos.x, 230);
    EXPECT_FLOAT_EQ(p->pos.y, 655);
    EXPECT_EQ(p->pattern, 2);
    EXPECT_EQ(p->life, 30);
    const plat::Color corners[4] = {0xFFFF0000, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFF0000};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p->colors[c], corners[c]) << c;
  }
}
