// The mouse cursor: sensitivity, clamping, button edges and its two pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "Data.h"
#include "Mys.h"
#include "platform/Headless.h"

TEST(MysTest, Creation) {
  TMys m;
  EXPECT_DOUBLE_EQ(m.Sensitivity, 1.5);
  EXPECT_DOUBLE_EQ(m.X, 300);
  EXPECT_DOUBLE_EQ(m.Y, 300);
  EXPECT_EQ(m.Mode, 1);
  EXPECT_FALSE(m.Hover || m.LeftPressed || m.RightPressed || m.LeftHeld);
}

// Motion is multiplied by the sensitivity of 1.5 and then limited to 0..1024 by 0..768, both ends
// included. From 300, a move of 10 gives 315; from 1020 it would give 1035 and stops at 1024.
TEST(MysTest, MotionIsScaledAndClamped) {
  struct {
    double x, y, dx, dy;
    double wantX, wantY;
  } cases[] = {
      {300, 300, 10, -4, 315, 294}, {1020, 5, 10, -10, 1024, 0},  {1, 767, -2, 2, 0, 768},
      {0, 0, 0, 0, 0, 0},           {1024, 768, 0, 0, 1024, 768}, {500, 500, -1e9, 1e9, 0, 768},
  };
  for (const auto& c : cases) {
    TMys m;
    m.X = c.x;
    m.Y = c.y;
    m.Update(false, false, c.dx, c.dy, false, false);
    EXPECT_DOUBLE_EQ(m.X, c.wantX) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(m.Y, c.wantY) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
  }
  // NaN fails every ordered comparison, so a plain clamp would let it through and the cursor would
  // stay lost. Here it ends at 0.
  TMys nan;
  nan.Update(false, false, std::nan(""), std::nan(""), false, false);
  EXPECT_DOUBLE_EQ(nan.X, 0);
  EXPECT_DOUBLE_EQ(nan.Y, 0);
}

// A pressed flag lasts one tick, while LeftHeld stays until the left button goes up. A right
// release leaves it alone. When press and release arrive together, the press is still reported but
// nothing is held afterwards.
TEST(MysTest, ButtonEdges) {
  struct Reading {
    bool leftDown, rightDown, leftUp, rightUp;
    bool pressed, rightPressed, held;
  };
  // Press and release in one reading; then press, three ticks, release.
  const Reading script[] = {
      {true, false, true, false, true, false, false},
      {false, false, false, false, false, false, false},
      {true, true, false, false, true, true, true},
      {false, false, false, false, false, false, true},
      {false, false, false, true, false, false, true},
      {false, false, true, false, false, false, false},
      {false, false, false, false, false, false, false},
  };
  // One cursor runs through the whole script, because the held state carries over from row to row.
  TMys m;
  int tick = 0;
  for (const auto& r : script) {
    // Set again before each Update to show that Update clears it. Whatever is under the cursor has
    // to raise it anew each tick.
    m.Hover = true;
    m.Update(r.leftDown, r.rightDown, 0, 0, r.leftUp, r.rightUp);
    EXPECT_EQ(m.LeftPressed, r.pressed) << "tick " << tick;
    EXPECT_EQ(m.RightPressed, r.rightPressed) << "tick " << tick;
    EXPECT_EQ(m.LeftHeld, r.held) << "tick " << tick;
    EXPECT_FALSE(m.Hover);
    tick++;
  }
}

namespace {

class MysDraw : public testutil::HeadlessTest {
 protected:
  void SetUp() override {
    testutil::HeadlessTest::SetUp();
    ResetGameState();
    GameCanvas = canvas.get();
    GameImages = images.get();
    plat::Picture cross = testutil::Solid(32, 32, 0xFF0000FF);  // red
    Add(cross, 32, 32, "zamerovac");
    plat::Picture arrow = testutil::Solid(20, 10, 0xFF00FF00);  // pattern 0 green
    testutil::Paint(arrow, 10, 0, 10, 10, 0xFFFF0000);          // pattern 1 blue
    Add(arrow, 10, 10, "cursor");
  }
  // The globals are reset before the base class tears down the canvas and images they point to.
  void TearDown() override {
    ResetGameState();
    testutil::HeadlessTest::TearDown();
  }
  void DrawCursor(TMys& m) {
    device.Clear(0xFF000000);
    m.Draw();
    device.EndScene();
  }
};

}  // namespace

// The 32-pixel picture is centred on the cursor: x runs from 100 - 16 = 84 to 115 and y from 184
// to 215. The two black pixels lie just outside.
TEST_F(MysDraw, CrosshairInAMission) {
  TMys m;
  m.Mode = 3;
  m.X = 100;
  m.Y = 200;
  DrawCursor(m);
  const plat::Picture f = Frame();
  EXPECT_TRUE(testutil::Near(testutil::At(f, 84, 184), 0xFF0000FF));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 115, 215), 0xFF0000FF));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 83, 184), 0xFF000000));
  EXPECT_TRUE(testutil::Near(testutil::At(f, 116, 216), 0xFF000000));
}

// The arrow is not centred. Its left column is at X and its top row one pixel above Y, so it
// covers 400 to 409 and 299 to 308.
TEST_F(MysDraw, ArrowPatternFollowsHover) {
  TMys m;
  m.X = 400;
  m.Y = 300;
  DrawCursor(m);
  EXPECT_TRUE(testutil::Near(Pixel(400, 299), 0xFF00FF00));
  EXPECT_TRUE(testutil::Near(Pixel(409, 308), 0xFF00FF00));
  EXPECT_TRUE(testutil::Near(Pixel(400, 309), 0xFF000000));
  m.Hover = true;
  DrawCursor(m);
  EXPECT_TRUE(testutil::Near(Pixel(400, 299), 0xFFFF0000));
  // An Update without any input drops Hover, which brings back pattern 0.
  m.Update(false, false, 0, 0, false, false);
  DrawCursor(m);
  EXPECT_TRUE(testutil::Near(Pixel(400, 299), 0xFF00FF00));
}

TEST_F(MysDraw, MissingPicturesDrawNothing) {
  images->Clear();
  TMys m;
  m.Mode = 3;
  DrawCursor(m);
  m.Mode = 1;
  DrawCursor(m);
  EXPECT_TRUE(testutil::Near(Pixel(300, 300), 0xFF000000));
  // With no image list at all, Draw merely has to return.
  GameImages = nullptr;
  m.Draw();
}
