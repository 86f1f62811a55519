// The sprite object: construction and its draws, the animation, the turn.
#include <gtest/gtest.h>

#include <vector>

#include "ShotWorld.h"

using shotworld::Dummy;

using SpriteTest = ShotWorld;

// Drawing both numbers first and then reseeding makes the constructor consume the same values,
// which pins its order: Random(100) for the angle, then Random(2) for the direction. A draw of 37
// must give Angle 0.37. A swapped or additional draw ahead of these breaks the match.
TEST_F(SpriteTest, CreationSetsDefaultsAndDrawsAngleThenDirection) {
  for (uint32_t seed : {1u, 2u, 77u, 1234u}) {
    plat::SeedRandom(seed);
    const int32_t angleDraw = plat::Random(100);
    const int32_t dirDraw = plat::Random(2);
    plat::SeedRandom(seed);
    auto& d = *new Dummy(&enemies, {10, 20});
    EXPECT_EQ(d.Image, images.Find("strela"));
    EXPECT_EQ(d.DrawFx, 0x211);
    EXPECT_EQ(d.Color, 0xFFFFFFFFu);
    EXPECT_EQ(d.FrameCount, 1);
    EXPECT_EQ(d.FrameTime, 1);
    EXPECT_EQ(d.Frame, 0);
    EXPECT_EQ(d.FrameTimer, 0);
    EXPECT_DOUBLE_EQ(d.Angle, angleDraw / 100.0);
    EXPECT_EQ(d.Backwards, dirDraw == 1);
    EXPECT_FALSE(d.PatternRepeat);
    EXPECT_EQ(d.WeaponCount, 0);
    EXPECT_FALSE(d.FriendlyShots);
    EXPECT_EQ(enemies.Last, &d);
    d.Free();
  }
}

TEST_F(SpriteTest, NoStrelaImageLeavesTheImageEmpty) {
  TManager bare;  // no image list
  auto* d = new Dummy(&bare, {0, 0});
  EXPECT_EQ(d->Image, nullptr);
  d->Move();  // animation without an image
  bare.Clear();
}

// The frames are counted from Frame 0 with the default FrameTime of 1, so each Move is due one
// step.
struct AnimCase {
  int frameCount;
  bool repeat;
  bool backwards;
  std::vector<int> frames;  // after each Move
};

// Without PatternRepeat the frame wraps: 3 patterns give 1, 2, 0. With it the direction flips at
// the ends instead: 1, 2, 1, 0, 1. A single repeating pattern swings between 0 and -1, or 0 and 1
// when it starts backwards.
TEST_F(SpriteTest, AnimationSequences) {
  const AnimCase cases[] = {
      {3, false, false, {1, 2, 0, 1, 2}},
      {3, false, true, {2, 1, 0, 2}},
      {3, true, false, {1, 2, 1, 0, 1, 2, 1}},
      {2, true, false, {1, 0, 1, 0}},
      {1, true, false, {-1, 0, -1, 0}},
      {1, true, true, {1, 0, 1, 0}},
      {1, false, false, {0, 0, 0}},
      {1, false, true, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto& d = *new Dummy(&enemies, {100, 100});
    d.FrameCount = c.frameCount;
    d.PatternRepeat = c.repeat;
    d.Backwards = c.backwards;
    d.Frame = 0;
    std::vector<int> got;
    for (size_t i = 0; i < c.frames.size(); i++) {
      d.Move();
      got.push_back(d.Frame);
    }
    EXPECT_EQ(got, c.frames) << "count " << c.frameCount << " repeat " << c.repeat << " backwards "
                             << c.backwards;
    d.Free();
  }
}

// With FrameTime 4 the frame changes on the fourth Move and then on the eighth. Zero and negative
// times act like 1, a step on each Move.
TEST_F(SpriteTest, FrameTimeSetsTicksPerPattern) {
  struct {
    int frameTime;
    std::vector<int> frames;
  } cases[] = {
      {4, {0, 0, 0, 1, 1, 1, 1, 2, 2}},
      {1, {1, 2, 3, 4}},
      {0, {1, 2, 3, 4}},
      {-3, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    auto& d = *new Dummy(&enemies, {100, 100});
    d.FrameCount = 10;
    d.Backwards = false;
    d.FrameTime = c.frameTime;
    std::vector<int> got;
    for (size_t i = 0; i < c.frames.size(); i++) {
      d.Move();
      got.push_back(d.Frame);
    }
    EXPECT_EQ(got, c.frames) << "frame time " << c.frameTime;
    d.Free();
  }
}

// Two turning Moves take the angle from 1.5 to 2.0 and the position from (100, 100) to (104, 98),
// because the first Move ran before VX and VY were set.
TEST_F(SpriteTest, MoveTurnsByAngularVelocityAndMovesThePosition) {
  auto& d = *new Dummy(&enemies, {100, 100});
  d.Angle = 1.5;
  d.AngularVelocity = 0;
  d.Move();
  EXPECT_DOUBLE_EQ(d.Angle, 1.5);
  d.AngularVelocity = 0.25;
  d.VX = 2;
  d.VY = -1;
  d.Move();
  d.Move();
  EXPECT_DOUBLE_EQ(d.Angle, 2.0);
  EXPECT_FLOAT_EQ(d.X, 104);
  EXPECT_FLOAT_EQ(d.Y, 98);
}

TEST_F(SpriteTest, OnDestroyedDoesNothingInTheBase) {
  auto& d = *new Dummy(&enemies, {1, 2});
  d.OnDestroyed();
  EXPECT_FALSE(d.Dead);
  EXPECT_FLOAT_EQ(d.X, 1);
}
