// Bonus pickups: placement, wearing down, collecting once, the rewards and their texts.
#include <gtest/gtest.h>

#include <vector>

#include "Bonus.h"
#include "Effects.h"
#include "Enemy.h"
#include "PlayerShip.h"
#include "ShotWorld.h"
#include "platform/Headless.h"

using shotworld::Dummy;

namespace {

// Sets up a mission with one picture for each bonus kind from 1 to 4 and an emplacement to receive
// the rewards. The tests make a bonus, wear it down, touch it or collect it directly, then read
// the result from the ship's counters, the recorded samples and the particle engine. Text and
// sparks normally share that engine, and the helpers tell them apart by type.
class BonusTest : public ShotWorld {
 protected:
  void SetUp() override {
    ShotWorld::SetUp();
    images.AddFromPicture(shotworld::Solid(32 * 4, 32), "b1", 32, 32);
    images.AddFromPicture(shotworld::Solid(32 * 2, 32), "b2", 32, 32);
    images.AddFromPicture(shotworld::Solid(32, 32), "b3", 32, 32);
    images.AddFromPicture(shotworld::Solid(32, 32), "b4", 32, 32);
    ship = new TPlayerShip(&player, {50, 500});
    PlayerShip = ship;
  }

  // The floating texts in the particle engine.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < particles->Count(); i++)
      if (auto* t = dynamic_cast<TText*>(particles->At(i))) out.push_back(t->Text);
    return out;
  }
  // Counts whatever is not a text, so it also holds when the texts go to another engine.
  int Sparks() const { return particles->Count() - int(Texts().size()); }

  TPlayerShip* ship = nullptr;
};

}  // namespace

TEST_F(BonusTest, CreationPlacesByTheDefaultPicture) {
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  // The corner is 500 - 16 / 2 = 492. Centring by the bonus's own 32 x 32 picture would give 484.
  EXPECT_FLOAT_EQ(b->X, 492);  // "strela" is 16 x 16, "b1" 32 x 32
  EXPECT_FLOAT_EQ(b->Y, 292);
  EXPECT_DOUBLE_EQ(b->HP, 70);
  EXPECT_EQ(b->RectCount, 1);
  EXPECT_EQ(b->Rects[1].left, 4);
  EXPECT_EQ(b->Rects[1].bottom, 44);
  EXPECT_EQ(b->PickupKind, 1);
  EXPECT_EQ(b->CollisionClass, 2);
  EXPECT_EQ(b->Image, images.Find("b1"));
  EXPECT_EQ(b->FrameCount, 4);
  EXPECT_EQ(b->FrameTime, 4);
  EXPECT_FLOAT_EQ(b->VX, -0.25f);
  EXPECT_FLOAT_EQ(b->VY, 0);
  // Kind 9 has no picture or reward of its own: it keeps the default picture, yet collecting it
  // still ends it.
  auto* odd = new TBonus(&enemies, {500, 300}, 9);
  EXPECT_EQ(odd->Image, images.Find("strela"));
  odd->Collect();
  EXPECT_TRUE(odd->Dead);
  EXPECT_TRUE(Texts().empty());  // pays nothing and shows no text
}

TEST_F(BonusTest, WornDownByHits) {
  struct {
    std::vector<double> hits;
    size_t collectedAt;  // 1-based; 0 never
  } cases[] = {{{20, 20, 20, 20}, 4}, {{69}, 1}, {{68}, 0}, {{30, 30, 9}, 3}};
  for (const auto& c : cases) {
    auto* b = new TBonus(&enemies, {500, 300}, 2);
    // The ship keeps its money from case to case, so only the difference counts.
    const int before = ship->PickupMoney;
    size_t collected = 0;
    for (size_t i = 0; i < c.hits.size(); i++) {
      b->Hit(c.hits[i]);
      // Keeps the number of the first hit that ended the bonus; later hits in the same case must
      // not change it.
      if (b->Dead && !collected) collected = i + 1;
    }
    EXPECT_EQ(collected, c.collectedAt);
    EXPECT_EQ(ship->PickupMoney - before, c.collectedAt ? 30 : 0);
    b->Free();
  }
}

TEST_F(BonusTest, CollectedOnceWithTextSparksAndSound) {
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  // The first hit already takes 80 from 70 and collects. The second hit, the contact and the
  // direct call must then add no money, text, sparks or sound.
  b->Hit(80);
  b->Hit(80);
  b->OnCollide(new Dummy(&friendly, {0, 0}, 200));
  b->Collect();
  EXPECT_EQ(ship->PickupMoney, 20);
  EXPECT_EQ(Texts(), std::vector<std::string>{"+ 20$"});
  EXPECT_EQ(Sparks(), 12);
  EXPECT_EQ(samples, std::vector<std::string>{"bonus.wav"});
}

TEST_F(BonusTest, SparksLookAndFly) {
  auto* b = new TBonus(&enemies, {500, 300}, 4);
  b->Collect();
  ASSERT_EQ(Sparks(), 12);
  for (int i = 0; i < particles->Count(); i++) {
    auto* p = dynamic_cast<plat::ImageParticle*>(particles->At(i));
    // The bonus's text lies in the same engine and is no image particle, so it is passed over.
    if (!p) continue;
    EXPECT_EQ(p->z, 500);
    EXPECT_EQ(p->pattern, 7);
    EXPECT_FLOAT_EQ(p->size.x, 48);
    EXPECT_EQ(p->effect, 0x511);
    EXPECT_EQ(p->colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(p->colors[1], 0xFF00FFFFu);
    EXPECT_EQ(p->colors[2], 0xFF00FFFFu);
    EXPECT_EQ(p->colors[3], 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(p->angularVel, 0.1f);
    // The bounds fit steps of 0.05 from the lowest value: -2 + 79 * 0.05 = 1.95 and -5 + 79 * 0.05
    // = -1.05. The small tolerance absorbs float rounding.
    EXPECT_GE(p->vel.x, -2.0f);
    EXPECT_LE(p->vel.x, 1.95f + 1e-5f);
    EXPECT_GE(p->vel.y, -5.0f);
    EXPECT_LE(p->vel.y, -1.05f + 1e-5f);
    EXPECT_EQ(p->life, 32);
    EXPECT_TRUE(p->fade);
    EXPECT_FLOAT_EQ(p->pos.x, b->X + 5);
    EXPECT_FLOAT_EQ(p->pos.y, b->Y + 34);
  }
}

TEST_F(BonusTest, ReinforcementTouchingABonus) {
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  auto* unit = new Dummy(&friendly, {0, 0}, 200);
  b->OnCollide(unit);
  // The unit pays with the bonus's remaining hit points, 200 - 70 = 130. The second contact finds
  // the bonus dead and costs nothing.
  EXPECT_DOUBLE_EQ(unit->HP, 130);
  EXPECT_TRUE(b->Dead);
  b->OnCollide(unit);
  EXPECT_DOUBLE_EQ(unit->HP, 130);
  EXPECT_EQ(ship->PickupMoney, 20);
  // A shot's contact does nothing in the bonus's own handler.
  auto* b2 = new TBonus(&enemies, {500, 300}, 1);
  TStrela* s = MakeShot(player, {0, 0});
  b2->OnCollide(s);
  EXPECT_FALSE(b2->Dead);
  EXPECT_DOUBLE_EQ(b2->HP, 70);
}

TEST_F(BonusTest, ShotFinishingABonusInTheCollisionPass) {
  auto* b = new TBonus(&enemies, {500, 300}, 2);
  // With 15 left, the shot's damage of 20 is enough. The shot's rectangle spans 510 to 526 across
  // and 310 to 326 down, over the bonus, whose corner is at (492, 292).
  b->HP = 15;
  TStrela* s = MakeShot(player, {510, 310});
  s->AddHitRect({0, 0, 16, 16});
  s->Damage = 20;
  player.CollideWith(&enemies);
  EXPECT_TRUE(s->Dead);
  EXPECT_TRUE(b->Dead);
  EXPECT_EQ(ship->PickupMoney, 30);
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Sparks(), 12);
}

TEST_F(BonusTest, TextsInBothLanguages) {
  // The accented letter is a single byte in the expected text, and the escape ends there because
  // the r after it is no hex digit.
  struct {
    int kind, language;
    std::string text;
  } cases[] = {
      {1, 1, "+ 20$"},        {1, 2, "+ 20$"},       {2, 2, "+ 30$"},      {3, 1, "+10% lik\xE9ru"},
      {3, 2, "+10% Kelvast"}, {4, 1, "+60 energie"}, {4, 2, "+60 energy"},
  };
  for (const auto& c : cases) {
    // Drops the previous case's text and sparks, so that exactly one text is expected.
    particles->Clear();
    Language = c.language;
    auto* b = new TBonus(&enemies, {500, 300}, c.kind);
    b->Collect();
    EXPECT_EQ(Texts(), std::vector<std::string>{c.text}) << c.kind << "/" << c.language;
    b->Free();
  }
}

TEST_F(BonusTest, TextIsCentredOnTheRoundedCornerInFontOneCyan) {
  auto fonts = shotworld::Fonts(4);
  GameFonts = fonts.get();
  Language = 2;
  // The text goes to the upper engine of the bonus's list, the sparks to GameParticles2.
  plat::ParticleEngine upper(nullptr, &images);
  enemies.Particles2 = &upper;
  // Puts the list's engine back even when an ASSERT leaves the test early. It is declared after
  // the local engine, so it is destroyed first and the list never keeps a pointer to a destroyed
  // engine.
  struct Restore {
    TManager& list;
    plat::ParticleEngine* engine;
    ~Restore() { list.Particles2 = engine; }
  } restore{enemies, particles.get()};
  struct {
    int kind;
    const char* text;
  } cases[] = {{1, "+ 20$"}, {2, "+ 30$"}, {3, "+10% Kelvast"}, {4, "+60 energy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    upper.Clear();
    particles->Clear();
    // Corner (492.3, 292.8), rounded (492, 293).
    auto* b = new TBonus(&enemies, {500.3f, 300.8f}, c.kind);
    b->Collect();
    ASSERT_EQ(upper.Count(), 1);
    auto* t = dynamic_cast<TText*>(upper.At(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text, c.text);
    EXPECT_EQ(t->FontIndex, 1);
    EXPECT_EQ(t->Font, (*fonts)[1]);
    EXPECT_DOUBLE_EQ(t->FontScale, 1.0);
    EXPECT_EQ(t->Color, 0xFFFFFF00u);
    // Font 1 is 12 high and 8 per byte.
    const float w = float(std::string(c.text).size()) * shotworld::kFontAdvance;
    // Five bytes of "+ 20$" are 40 wide, so the text starts at 492 - 20 = 472. Its top is half the
    // font's height above the corner, 293 - 6 = 287.
    EXPECT_FLOAT_EQ(t->pos.x, 492 - w / 2);
    EXPECT_FLOAT_EQ(t->pos.y, 293 - 6);
    EXPECT_EQ(Sparks(), 12);
    b->Free();
  }
}

TEST_F(BonusTest, SpecialEnergy) {
  ship->SpecialEnergy = 5;
  (new TBonus(&enemies, {500, 300}, 4))->Collect();
  EXPECT_EQ(ship->SpecialEnergy, 65);
}

TEST_F(BonusTest, LiqueurHealCapsAtMaximum) {
  struct {
    double hp;
    // From 50 the unit gains 5; from 95 it stops at its maximum of 100, and a full unit stays
    // there.
    double expected;
  } cases[] = {{50, 55}, {95, 100}, {100, 100}};
  for (const auto& c : cases) {
    auto* unit = new TShootingEnemy(&friendly, {100, 100});
    unit->MaxHP = 100;
    unit->HP = c.hp;
    LiqueurUnit = unit;
    (new TBonus(&enemies, {500, 300}, 3))->Collect();
    EXPECT_NEAR(unit->HP, c.expected, 1e-9);
    unit->Free();
  }
}

TEST_F(BonusTest, LiqueurUnitGoneHealsNothingButStillShows) {
  auto* unit = new TShootingEnemy(&friendly, {100, 100});
  unit->MaxHP = 100;
  unit->HP = 50;
  LiqueurUnit = unit;
  unit->Free();  // freed, destroyed at the next safe point
  auto* b = new TBonus(&enemies, {500, 300}, 3);
  b->Collect();
  // The freed unit can still be read here because it is destroyed only by the flush below; this
  // check must stay before it.
  EXPECT_DOUBLE_EQ(unit->HP, 50);
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Sparks(), 12);
  EXPECT_EQ(samples.size(), 1u);
  FlushGraveyard();
  EXPECT_EQ(LiqueurUnit, nullptr);

  // The same after a mission end clears the lists.
  auto* other = new TShootingEnemy(&friendly, {100, 100});
  LiqueurUnit = other;
  // Clearing the list must reset the pointer at once, without a flush.
  friendly.Clear();
  EXPECT_EQ(LiqueurUnit, nullptr);
  particles->Clear();
  (new TBonus(&enemies, {500, 300}, 3))->Collect();
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(BonusTest, WithoutACanvasDrawsNothingAndDriftsLeft) {
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  GameCanvas = nullptr;
  b->Draw();
  b->Move();
  // One move adds the horizontal speed: 492 - 0.25 = 491.75.
  EXPECT_FLOAT_EQ(b->X, 491.75f);
}

namespace {

// Bonuses drawn by the headless renderer and read back.
class BonusDraw : public shotworld::HeadlessList {
 protected:
  void SetUp() override {
    HeadlessList::SetUp();
    // These globals are set after the base set-up, which resets the game state. The bonus finds
    // its pictures through them, including "strela", by which it is placed.
    GameCanvas = canvas.get();
    GameImages = images.get();
    Add(testutil::Solid(16, 16, 0xFFFFFFFF), 16, 16, "strela");
    // "b1": four 32 x 32 patterns of four colours.
    plat::Picture pic = testutil::Solid(128, 32, kPattern[0]);
    // Starts at 1 because the whole picture already has the first pattern's colour.
    for (int k = 1; k < 4; ++k) testutil::Paint(pic, 32 * k, 0, 32, 32, kPattern[k]);
    Add(pic, 32, 32, "b1");
  }
  static constexpr plat::Color kPattern[4] = {0xFF0000C8, 0xFF00C800, 0xFFC80000, 0xFF00C8C8};
  static constexpr plat::Color kGrey = 0xFF3C3C3C;
};

}  // namespace

TEST_F(BonusDraw, DrawsItsFrameAtItsCorner) {
  auto* b = new TBonus(&list, {500, 300}, 1);
  ASSERT_EQ(b->Image, images->Find("b1"));
  b->Frame = 2;
  // Passed unrounded: the canvas puts 100.7 on column 101 and 200.5 on row 201, where a
  // truncated corner would start at column 100 and one rounded to even at row 200.
  b->X = 100.7f;
  b->Y = 190.5f;
  // The view offset is added to the bonus's Y when drawing: 190.5 + 10 = 200.5.
  ViewOffsetY = 10;
  // Blending shows the pattern as it is on grey, adding would lighten it.
  const plat::Picture f = DrawnAlone(b, kGrey);
  // The frame covers columns 101 to 132 and rows 201 to 232. Three probes lie inside, at two
  // opposite corners and the middle; the other four lie one pixel outside each side and must stay
  // grey.
  struct {
    int x, y;
    plat::Color c;
  } probes[] = {{101, 201, kPattern[2]}, {132, 232, kPattern[2]}, {116, 216, kPattern[2]},
                {100, 216, kGrey},       {133, 216, kGrey},       {116, 200, kGrey},
                {116, 233, kGrey}};
  for (const auto& p : probes)
    EXPECT_TRUE(testutil::Near(testutil::At(f, p.x, p.y), p.c)) << p.x << "," << p.y;
}
