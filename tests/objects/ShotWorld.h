// A small mission world for the sprite, shot, bonus and effect tests: the eight lists linked
// as in a mission, an image list without a device, a particle engine and sample recording.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Archive.h"
#include "Data.h"
#include "Fonts.h"
#include "Images.h"
#include "Numbers.h"
#include "ObjektManager.h"
#include "Particles.h"
#include "Picture.h"
#include "Sprite.h"
#include "Strela.h"
#include "platform/Headless.h"

namespace shotworld {

// A picture of one colour (R, G, B, A bytes).
using testutil::rgba::Solid;

// A unit that counts its hits.
class Dummy : public TObjekt {
 public:
  Dummy(TManager* m, plat::Point2 p, double hp = 100) : TObjekt(m, p) {
    HP = hp;
    MaxHP = int32_t(hp);
    CollisionClass = 2;
  }
  void Draw() override {}
  void Hit(double d) override {
    HP -= d;
    hits++;
    damage.push_back(d);
  }
  int hits = 0;
  std::vector<double> damage;
};

// Pen advance of every byte from the blank up in the fonts of Fonts().
constexpr int kFontAdvance = 8;
// Cell height of font n: the fonts differ in height, so a text's size shows which one measured it.
constexpr int FontHeight(int n) {
  return 10 + 2 * n;
}

// A font list without a device holding `count` fonts, numbered from 0.
inline std::unique_ptr<plat::FontList> Fonts(int count) {
  auto list = std::make_unique<plat::FontList>();
  for (int n = 0; n < count; ++n) {
    plat::FontRecord rec;
    rec.name = "font" + std::to_string(n);
    rec.height = FontHeight(n);
    rec.atlas = Solid(8, rec.height);
    for (int c = ' '; c <= 255; ++c) {
      rec.glyphs[c].width = 6;
      rec.glyphs[c].advance = kFontAdvance;
    }
    EXPECT_TRUE(list->AddFromRecord(rec));
  }
  return list;
}

// A list drawing with the headless device's canvas and images, on a fresh game state.
class HeadlessList : public testutil::HeadlessTest {
 protected:
  void SetUp() override {
    testutil::HeadlessTest::SetUp();
    ResetGameState();
    list.Canvas = canvas.get();
    list.Images = images.get();
  }
  void TearDown() override {
    list.Clear();
    ResetGameState();
    testutil::HeadlessTest::TearDown();
  }
  // The object drawn alone on a cleared screen, read back.
  plat::Picture DrawnAlone(TPreObjekt* o, plat::Color background = 0xFF000000) {
    device.Clear(background);
    o->Draw();
    device.EndScene();
    return Frame();
  }
  TManager list;
};

}  // namespace shotworld

class ShotWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    plat::SeedRandom(4242);
    ProjectileTypes.Fill(nullptr);
    images.AddFromPicture(shotworld::Solid(16, 16), "strela", 16, 16);
    particles = std::make_unique<plat::ParticleEngine>(nullptr, &images);
    GameParticles2 = particles.get();
    GameImages = &images;
    TManager* all[] = {&player,   &enemyShots, &enemies,    &prototypes,
                       &friendly, &neutral,    &background, &neutralShots};
    for (TManager* m : all) {
      m->Images = &images;
      m->Particles2 = particles.get();
      m->CollideCalls = m->WarmUp + 1;  // past the warm-up
    }
    PlayerObjects = &player;
    EnemyShots = &enemyShots;
    Enemies = &enemies;
    Prototypes = &prototypes;
    FriendlyUnits = &friendly;
    NeutralUnits = &neutral;
    BackgroundUnits = &background;
    NeutralShots = &neutralShots;
    player.ShotManager = &player;
    neutralShots.ShotManager = &neutralShots;
    enemyShots.ShotManager = &enemyShots;
    enemies.ShotManager = &enemyShots;
    background.ShotManager = &enemyShots;
    friendly.ShotManager = &player;
    neutral.ShotManager = &neutralShots;
    prototypes.ShotManager = &enemyShots;
    player.TargetManager = &enemies;
    enemyShots.TargetManager = &friendly;
    neutralShots.TargetManager = &enemies;
    SampleHook = [this](const std::string& name) { samples.push_back(name); };
  }

  void TearDown() override {
    SampleHook = nullptr;
    TManager* all[] = {&player,   &enemyShots, &enemies,    &prototypes,
                       &friendly, &neutral,    &background, &neutralShots};
    for (TManager* m : all) m->Clear();
    FlushGraveyard();
    particles->Clear();
    ProjectileTypes.Fill(nullptr);
    ResetGameState();
    PlayerObjects = EnemyShots = Enemies = Prototypes = nullptr;
    FriendlyUnits = NeutralUnits = BackgroundUnits = NeutralShots = nullptr;
  }

  // A projectile prototype of type n with a w x h picture of `patterns` patterns in a row.
  TStrela* MakeType(int n, int w = 16, int h = 16, int patterns = 1) {
    const std::string name = "projectile_" + std::to_string(n);
    images.AddFromPicture(shotworld::Solid(w * patterns, h), name, w, h);
    auto* p = new TStrela(&prototypes, {0, 0});
    p->Image = images.Find(name);
    p->Speed = p->MaxSpeed = 6;
    p->Grow = 9999;
    p->AngleAdds = -1;
    p->AddHitRect({0, 0, w, h});
    ProjectileTypes[n] = p;
    return p;
  }

  // A shot made directly in a list, standing still.
  TStrela* MakeShot(TManager& list, plat::Point2 at) {
    auto* s = new TStrela(&list, at);
    s->Speed = s->MaxSpeed = 0;
    s->Grow = 9999;
    s->AngleAdds = -1;
    s->Angle = 270;
    return s;
  }

  int Members(const TManager& m) const { return m.Count(); }

  plat::ImageList images;
  std::unique_ptr<plat::ParticleEngine> particles;
  TManager player, enemyShots, enemies, prototypes, friendly, neutral, background, neutralShots;
  std::vector<std::string> samples;
};
