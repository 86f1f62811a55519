/*
 * Drives the particle engine step by step and checks both the numbers in the particles and the
 * pixels they leave. Each Update moves the particles, raises their age and frees those that have
 * reached their life; Render draws them. The image tests use a strip of four coloured patterns, so
 * a pixel's colour tells which pattern was drawn or which particle lies on top. The engine owns
 * what is added, and the raw pointer from Add is valid only until the particle is freed.
 */
#include <cmath>

#include "Headless.h"
#include "Numbers.h"
#include "Particles.h"

using namespace plat;
using testutil::At;
using testutil::Near;
using testutil::Paint;
using testutil::Solid;

namespace {

constexpr Color kBlack = 0xFF000000, kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000,
                kWhite = 0xFFFFFFFF;

class ParticlesTest : public testutil::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Four 8 x 8 patterns: red, green, blue, white.
    Picture pic = Solid(32, 8, kRed);
    Paint(pic, 8, 0, 8, 8, kGreen);
    Paint(pic, 16, 0, 8, 8, kBlue);
    Paint(pic, 24, 0, 8, 8, kWhite);
    Add(pic, 8, 8, "strip");
    engine = std::make_unique<ParticleEngine>(canvas.get(), images.get());
  }
  void TearDown() override {
    // The engine was built on the base class's canvas and images, so it goes before the base tears
    // down.
    engine.reset();
    HeadlessTest::TearDown();
  }
  ImageParticle* NewImageParticle(float x, float y, int life) {
    auto p = std::make_unique<ImageParticle>();
    p->engine = engine.get();
    p->SetImage(0);
    // A new ImageParticle has a random angle; 0 keeps the drawn pixels predictable.
    p->angle = 0;
    p->pos = {x, y};
    p->life = life;
    return engine->Add(std::move(p));
  }
  std::unique_ptr<ParticleEngine> engine;
};

// Counts destructions, which is how the tests see when the engine frees a particle. The counter
// must outlive the particle.
struct Counted : Particle {
  explicit Counted(int* freed) : freed_(freed) {}
  ~Counted() override { ++*freed_; }
  int* freed_;
};

TEST_F(ParticlesTest, MovesVelocityThenPositionAndFreesAtLife) {
  int freed = 0;
  auto* p = engine->Add(std::make_unique<Counted>(&freed));
  p->pos = {10, 20};
  p->vel = {1, -2};
  // One step gives vel = (1 + 0.5, -2 + 1) = (1.5, -1), then pos = (10 + 1.5, 20 - 1) = (11.5,
  // 19). Using the old velocity would give (11, 18).
  p->accel = {0.5f, 1};
  p->life = 3;
  engine->Update();
  EXPECT_FLOAT_EQ(p->vel.x, 1.5f);
  EXPECT_FLOAT_EQ(p->vel.y, -1);
  EXPECT_FLOAT_EQ(p->pos.x, 11.5f);  // the new velocity moves it
  EXPECT_FLOAT_EQ(p->pos.y, 19);
  EXPECT_EQ(p->age, 1);
  engine->Update();
  EXPECT_EQ(engine->Count(), 1);
  EXPECT_EQ(freed, 0);
  engine->Update();  // age reaches life
  EXPECT_EQ(engine->Count(), 0);
  EXPECT_EQ(freed, 1);

  auto* none = engine->Add(std::make_unique<Counted>(&freed));
  none->life = 0;
  engine->Update();
  EXPECT_EQ(engine->Count(), 0);
  EXPECT_EQ(freed, 2);
  engine->Add(std::make_unique<Counted>(&freed))->life = 100;
  engine->Clear();
  EXPECT_EQ(freed, 3);
}

TEST_F(ParticlesTest, ImageParticleDefaults) {
  SeedRandom(42);
  double expected = RandomFloat() * 2 * 3.14159265358979;
  // Seeding again with the same value makes the constructor's draw equal the one just taken, so
  // the random angle can be predicted.
  SeedRandom(42);
  ImageParticle p;
  EXPECT_NEAR(p.angle, expected, 1e-5);
  EXPECT_EQ(p.effect, fxBlendMul);
  for (Color c : p.colors) EXPECT_EQ(c, 0xFFFFFFFFu);
  EXPECT_FALSE(p.fade);
  p.engine = engine.get();
  p.SetImage(0);
  EXPECT_FLOAT_EQ(p.size.x, 8);
  EXPECT_FLOAT_EQ(p.origin.x, 4);
  p.size = {3, 3};
  p.SetImage(0);  // only the first image sets the size
  EXPECT_FLOAT_EQ(p.size.x, 3);
  p.growth = {1, 2};
  p.angularVel = 0.25f;
  float a0 = p.angle;
  p.Move();
  EXPECT_FLOAT_EQ(p.size.x, 4);
  EXPECT_FLOAT_EQ(p.size.y, 5);
  // Move keeps the origin at half the grown size: 5 / 2 = 2.5.
  EXPECT_FLOAT_EQ(p.origin.y, 2.5f);
  EXPECT_FLOAT_EQ(p.angle, a0 + 0.25f);
}

TEST_F(ParticlesTest, PatternFollowsTheAge) {
  ImageParticle* p = NewImageParticle(50, 50, 8);
  p->pattern = -1;
  const Color byPattern[4] = {kRed, kGreen, kBlue, kWhite};
  for (int age = 0; age < 8; ++age) {
    SCOPED_TRACE(age);
    device.Clear(kBlack);
    engine->Render();
    // Four patterns over a life of 8 last two steps each: age 3 gives 3 * 4 / 8 = 1, green.
    EXPECT_TRUE(Near(Pixel(50, 50), byPattern[age * 4 / 8], 0));
    engine->Update();
  }
  EXPECT_EQ(engine->Count(), 0);

  // No life at all: drawn with the first pattern, no division by zero.
  ImageParticle* q = NewImageParticle(50, 50, 0);
  q->pattern = -1;
  device.Clear(kBlack);
  engine->Render();
  EXPECT_TRUE(Near(Pixel(50, 50), kRed, 0));
  q->life = -5;
  q->fade = true;
  // Move is called directly because Update would free a particle with no life left before Render
  // could draw it.
  q->Move();
  engine->Render();
}

TEST_F(ParticlesTest, FadeTakesTheAlphaOfTheRemainingLife) {
  ImageParticle* p = NewImageParticle(50, 50, 4);
  p->fade = true;
  p->colors[0] = 0xFF123456;
  // 255 times the remaining share of life, cut to a whole number: 3/4 gives 191.25, so 191, then
  // 127.5 and 63.75.
  const int alphas[] = {191, 127, 63};
  for (int a : alphas) {
    engine->Update();
    for (Color c : p->colors) EXPECT_EQ(int(ColorA(c)), a);
  }
  EXPECT_EQ(p->colors[0] & 0xFFFFFF, 0x123456u);
}

TEST_F(ParticlesTest, DrawnTurnedAboutTheOriginAtThePosition) {
  ImageParticle* p = NewImageParticle(100, 100, 10);
  p->pattern = 0;
  p->size = {16, 8};
  p->origin = {8, 4};
  p->angle = 3.14159265f / 2;  // a quarter turn clockwise: 8 wide, 16 tall
  device.Clear(kBlack);
  engine->Render();
  Picture f = Frame();
  // The turned box covers x from 96 to 104 and y from 92 to 108. Unturned, it would cover x from
  // 92 to 108, and (95, 100) would be red.
  EXPECT_TRUE(Near(At(f, 100, 93), kRed, 0));
  EXPECT_TRUE(Near(At(f, 100, 106), kRed, 0));
  EXPECT_TRUE(Near(At(f, 97, 100), kRed, 0));
  EXPECT_TRUE(Near(At(f, 95, 100), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 100, 109), kBlack, 0));
}

TEST_F(ParticlesTest, DrawnInZOrder) {
  // Added top first: the higher Z must still lie on top; equal Z keep creation order.
  ImageParticle* high = NewImageParticle(50, 50, 10);
  high->z = 500;
  high->pattern = 1;  // green
  ImageParticle* low = NewImageParticle(52, 52, 10);
  low->z = 100;
  low->pattern = 0;  // red
  ImageParticle* first = NewImageParticle(150, 150, 10);
  first->z = 7;
  first->pattern = 2;  // blue
  ImageParticle* second = NewImageParticle(152, 152, 10);
  second->z = 7;
  second->pattern = 3;  // white
  device.Clear(kBlack);
  engine->Render();
  Picture f = Frame();
  // Each particle reaches 4 pixels either side of its position, so (51, 51) and (151, 151) lie in
  // both of a pair, while (147, 147) lies in the blue one alone.
  EXPECT_TRUE(Near(At(f, 51, 51), kGreen, 0));
  EXPECT_TRUE(Near(At(f, 151, 151), kWhite, 0));
  EXPECT_TRUE(Near(At(f, 147, 147), kBlue, 0));
}

}  // namespace
