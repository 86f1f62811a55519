/*
 * Pins down how the base object links, moves, scales its hit rectangles and dies. An object built
 * with a list is appended to it. Free unlinks it at once but only parks it in the graveyard, and
 * FlushGraveyard destroys it later, so tests on lifetime check the links first and the destruction
 * count after the flush. Movement and rectangle tests mostly use stack objects without a list. The
 * later tests check the static angle and random helpers, then read back the debug rectangles from
 * a headless renderer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Numbers.h"
#include "StubObject.h"

namespace {

class PreObjektTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override {
    // Tests may leave heap objects in the list. It is emptied before the flush, so whatever Clear
    // sends to the graveyard is destroyed before the global state is reset.
    list.Clear();
    FlushGraveyard();
    ResetGameState();
  }
  TManager list;
  StubObject::Log log;
};

TEST_F(PreObjektTest, CreateSetsStartValuesAndAppends) {
  auto* a = new StubObject(&list, "a", 3.5f, -2);
  auto* b = new StubObject(&list, "b");
  EXPECT_EQ(a->Manager, &list);
  EXPECT_FLOAT_EQ(a->X, 3.5f);
  EXPECT_FLOAT_EQ(a->Y, -2);
  EXPECT_EQ(a->VX, 0);
  EXPECT_EQ(a->VY, 0);
  EXPECT_FALSE(a->Dead);
  EXPECT_FALSE(a->Collided);
  EXPECT_EQ(a->RectCount, 0);
  EXPECT_EQ(a->CollideDeath, 0);
  EXPECT_EQ(a->LifeTime, 0);
  EXPECT_EQ(a->Age, 0);
  EXPECT_DOUBLE_EQ(a->Scale, 1.0);
  EXPECT_EQ(a->Image, nullptr);
  EXPECT_EQ(list.First, a);
  EXPECT_EQ(list.Last, b);
  EXPECT_EQ(a->Prev, nullptr);
  EXPECT_EQ(a->Next, b);
  EXPECT_EQ(b->Prev, a);
  EXPECT_EQ(b->Next, nullptr);
}

TEST_F(PreObjektTest, WithoutAListNothingIsLinked) {
  auto* o = new StubObject(nullptr, "o");
  EXPECT_EQ(o->Manager, nullptr);
  EXPECT_EQ(o->Prev, nullptr);
  EXPECT_EQ(o->Next, nullptr);
  o->Free();
  EXPECT_EQ(GraveyardSize(), 1);
  FlushGraveyard();
  EXPECT_EQ(GraveyardSize(), 0);
}

// The step is scaled by 1 - freeze / 120, held between 0 and 1. With freeze 30 the factor is 0.75,
// so VX 4 and VY 2 move the object by 3 and 1.5; 500 stops it and -5 leaves full speed. Mirroring
// flips the X step only.
TEST_F(PreObjektTest, MoveWithFreezing) {
  struct Case {
    int freeze;
    bool mirrored;
    float dx, dy;
  } cases[] = {
      {0, false, 4, 2},   {30, false, 3, 1.5f}, {60, false, 2, 1}, {120, false, 0, 0},
      {500, false, 0, 0}, {-5, false, 4, 2},    {0, true, -4, 2},  {60, true, -2, 1},
  };
  for (const auto& c : cases) {
    StubObject o(nullptr, "o", 100, 100);
    o.VX = 4;
    o.VY = 2;
    o.FreezeAmount = c.freeze;
    o.Mirrored = c.mirrored;
    // Set beforehand so the check below proves that Move clears it, even when a full freeze keeps
    // the object in place.
    o.Collided = true;
    o.Move();
    EXPECT_FLOAT_EQ(o.X, 100 + c.dx) << c.freeze << " " << c.mirrored;
    EXPECT_FLOAT_EQ(o.Y, 100 + c.dy) << c.freeze << " " << c.mirrored;
    EXPECT_FALSE(o.Collided) << c.freeze;
  }
}

TEST_F(PreObjektTest, MirroredMovesAgainstVX) {
  StubObject o(nullptr, "o", 50, 0);
  o.VX = 2;
  o.Mirrored = true;
  o.Move();
  EXPECT_FLOAT_EQ(o.X, 48);
}

// The limits themselves still count as inside: X from -512 to 2048 and Y from -256 to 768. The
// velocity starts at 0, so Move tests exactly the position given here.
TEST_F(PreObjektTest, WorldBox) {
  struct Case {
    float x, y;
    bool out;
  } cases[] = {
      {2048, 0, false},   {2048.5f, 0, true}, {-512, 0, false},
      {-512.5f, 0, true}, {0, 768, false},    {0, 768.5f, true},
      {0, -256, false},   {0, -256.5f, true}, {100, 100, false},
  };
  for (const auto& c : cases) {
    StubObject o(nullptr, "o", c.x, c.y);
    o.Move();
    EXPECT_EQ(o.OutOfWorld, c.out) << c.x << "," << c.y;
  }
}

// The flag latches: bringing X back from 3000 to 100 does not reset it.
TEST_F(PreObjektTest, OutOfWorldIsNeverCleared) {
  StubObject o(nullptr, "o", 3000, 0);
  o.Move();
  EXPECT_TRUE(o.OutOfWorld);
  o.X = 100;
  o.Move();
  EXPECT_TRUE(o.OutOfWorld);
}

TEST_F(PreObjektTest, UpdateHitRectsScaleAndMirror) {
  TestImages images;
  plat::Image* wide = images.Make(100, 10);
  struct Case {
    plat::Rect in;
    double scale;
    bool mirrored;
    plat::Image* image;
    plat::Rect out;
  } cases[] = {
      {{10, 20, 30, 60}, 0.5, false, nullptr, {15, 30, 25, 50}},
      {{10, 20, 30, 60}, 0.5, true, wide, {75, 30, 85, 50}},
      {{0, 0, 5, 5}, 1.0, false, nullptr, {0, 0, 5, 5}},
      {{0, 0, 5, 5}, 0.3, false, nullptr, {2, 2, 3, 3}},  // 1.75 -> 2, 3.25 -> 3
      {{10, 20, 30, 60}, 1.0, true, wide, {70, 20, 90, 60}},
      {{10, 20, 30, 60}, 1.0, true, nullptr, {-30, 20, -10, 60}},  // no image: width 0
      {{0, 0, 10, 10}, 2.0, false, nullptr, {-5, -5, 15, 15}},
      {{0, 0, 5, 5}, 0.5, false, nullptr, {1, 1, 4, 4}},        // 1.25 -> 1, 3.75 -> 4
      {{0, 0, 3, 3}, 1.0 / 3.0, false, nullptr, {1, 1, 2, 2}},  // 1.0 and 2.0
  };
  // Scaling works around the rectangle's centre: 10..30 at 0.5 loses 5 on each side and gives
  // 15..25. Mirroring then reflects it in the image width, 100 - 25 = 75 and 100 - 15 = 85,
  // swapping the edges so left stays below right. The object's position 7.6, 3 appears in no
  // result, so WorldRects stay relative to the object.
  for (const auto& c : cases) {
    StubObject o(nullptr, "o", 7.6f, 3);
    o.Scale = c.scale;
    o.Mirrored = c.mirrored;
    o.Image = c.image;
    o.AddHitRect(c.in);
    o.UpdateHitRects();
    const plat::Rect& r = o.WorldRects[1];
    EXPECT_EQ(r.left, c.out.left) << c.scale << " " << c.mirrored;
    EXPECT_EQ(r.top, c.out.top) << c.scale << " " << c.mirrored;
    EXPECT_EQ(r.right, c.out.right) << c.scale << " " << c.mirrored;
    EXPECT_EQ(r.bottom, c.out.bottom) << c.scale << " " << c.mirrored;
  }
}

TEST_F(PreObjektTest, UpdateHitRectsRoundsTiesToEven) {
  // w = 1, Scale 0: x0 = 0.5 + L. L = 0 gives 0.5 -> 0; L = 1 gives 1.5 -> 2.
  StubObject o(nullptr, "o");
  o.Scale = 0;
  o.AddHitRect({0, 0, 1, 1});
  o.AddHitRect({1, 1, 2, 2});
  o.UpdateHitRects();
  // Both ties are needed: rounding half up would turn 0.5 into 1, and truncating would turn 1.5
  // into 1.
  EXPECT_EQ(o.WorldRects[1].left, 0);
  EXPECT_EQ(o.WorldRects[1].right, 0);
  EXPECT_EQ(o.WorldRects[2].left, 2);
  EXPECT_EQ(o.WorldRects[2].top, 2);
}

TEST_F(PreObjektTest, UpdateHitRectsLeavesEntriesAboveTheCount) {
  StubObject o(nullptr, "o");
  // Slot 2 is filled by hand while RectCount is only 1. Entries above the count keep stale data,
  // so readers have to stop at RectCount.
  o.WorldRects[2] = {1, 2, 3, 4};
  o.AddHitRect({0, 0, 10, 10});
  o.UpdateHitRects();
  EXPECT_EQ(o.WorldRects[2].right, 3);
}

TEST_F(PreObjektTest, UpdateHitRectsWithNaNScaleIsDefined) {
  StubObject o(nullptr, "o");
  o.Scale = std::nan("");
  o.AddHitRect({0, 0, 10, 10});
  o.UpdateHitRects();  // rounding helpers give a fixed value
  EXPECT_EQ(o.WorldRects[1].left, plat::Round(std::nan("")));
  o.Mirrored = true;
  o.UpdateHitRects();  // no signed overflow either
  o.Scale = 1e30;
  // Mirrored is still set, so the huge scale takes the reflecting path too. There is no value to
  // compare; the call only has to finish.
  o.UpdateHitRects();
  SUCCEED();
}

// Slots run from 1 to 5. Rectangle i starts at i, so finding 5 in slot 5 shows that the sixth call
// did not overwrite the fifth.
TEST_F(PreObjektTest, AddHitRectIgnoresASixth) {
  StubObject o(nullptr, "o");
  for (int i = 1; i <= 6; ++i) o.AddHitRect({i, i, i + 1, i + 1});
  EXPECT_EQ(o.RectCount, 5);
  EXPECT_EQ(o.Rects[5].left, 5);
  o.UpdateHitRects();
  EXPECT_EQ(o.WorldRects[5].left, 5);
}

TEST_F(PreObjektTest, CenterPoint) {
  TestImages images;
  StubObject o(nullptr, "o", 10, 20);
  EXPECT_FLOAT_EQ(o.CenterPoint().x, 10);
  EXPECT_FLOAT_EQ(o.CenterPoint().y, 20);
  o.Image = images.Make(101, 50);
  // 10 + 101 / 2 = 60.5: the half pixel of an odd width is kept. Without an image the centre is
  // the position itself.
  EXPECT_FLOAT_EQ(o.CenterPoint().x, 60.5f);
  EXPECT_FLOAT_EQ(o.CenterPoint().y, 45);
}

TEST_F(PreObjektTest, FreeUnlinks) {
  int destroyed = 0;
  // Only member.
  auto* only = new StubObject(&list, "only");
  only->destroyed = &destroyed;
  only->Free();
  EXPECT_EQ(list.First, nullptr);
  EXPECT_EQ(list.Last, nullptr);
  EXPECT_EQ(destroyed, 0) << "destroyed only at the safe point";
  FlushGraveyard();
  EXPECT_EQ(destroyed, 1);

  // Middle, first and last members.
  auto* a = new StubObject(&list, "a");
  auto* b = new StubObject(&list, "b");
  auto* c = new StubObject(&list, "c");
  auto* d = new StubObject(&list, "d");
  b->Free();
  EXPECT_EQ(a->Next, c);
  EXPECT_EQ(c->Prev, a);
  a->Free();
  EXPECT_EQ(list.First, c);
  EXPECT_EQ(c->Prev, nullptr);
  d->Free();
  EXPECT_EQ(list.Last, c);
  EXPECT_EQ(c->Next, nullptr);
  d->Free();  // twice is harmless
  // b, a and d are waiting. The second Free of d adds no entry, and d is still valid memory at
  // that call because nothing has been flushed since.
  EXPECT_EQ(GraveyardSize(), 3);
  EXPECT_EQ(list.Count(), 1);
  FlushGraveyard();
}

// A direct delete bypasses Free and the graveyard, so the destructor has to repair the neighbours'
// links and the list ends itself.
TEST_F(PreObjektTest, DeletingUnlinksToo) {
  auto* a = new StubObject(&list, "a");
  auto* b = new StubObject(&list, "b");
  delete a;
  EXPECT_EQ(list.First, b);
  EXPECT_EQ(b->Prev, nullptr);
}

TEST_F(PreObjektTest, FreeingTheBottomZoneClearsIt) {
  auto* z = new StubObject(&list, "z");
  BottomZone = z;
  list.Clear();
  // The global pointer is already null before TearDown flushes, so it does not dangle once the
  // object is gone.
  EXPECT_EQ(BottomZone, nullptr);
}

TEST_F(PreObjektTest, FlushDestroysObjectsFreedByDestructors) {
  int destroyed = 0;
  auto* a = new StubObject(&list, "a");
  auto* b = new StubObject(&list, "b");
  a->destroyed = &destroyed;
  b->destroyed = &destroyed;
  struct Owner : StubObject {
    using StubObject::StubObject;
    // Frees another object in the middle of a flush, so the graveyard grows while it is being
    // emptied. turret must be set before the owner is destroyed.
    ~Owner() override { turret->Free(); }
    TPreObjekt* turret = nullptr;
  };
  auto* owner = new Owner(&list, "owner");
  owner->turret = b;
  owner->destroyed = &destroyed;
  a->Free();
  owner->Free();
  FlushGraveyard();
  // Only a and owner were in the graveyard when the flush began; b joined from owner's destructor.
  // A flush limited to the starting count would leave b behind, with 2 destroyed and 1 waiting.
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(GraveyardSize(), 0);
  EXPECT_EQ(list.First, nullptr);
}

// The result is start + index * range / count in whole degrees, with a full circle as the range of
// SpreadAngle: 10 + 2 * 360 / 8 = 100, and 360 / 7 becomes 51. In the range form 200 + 1 * 100 / 4
// = 225. The end of the range is not reached, since the last index is count - 1.
TEST(GeometryTest, SpreadAngles) {
  EXPECT_EQ(TPreObjekt::SpreadAngle(2, 8, 10), 100);
  EXPECT_EQ(TPreObjekt::SpreadAngle(1, 7, 0), 51);
  EXPECT_EQ(TPreObjekt::SpreadAngle(0, 1, 33), 33);
  EXPECT_EQ(TPreObjekt::SpreadAngleRange(1, 4, 200, 100), 225);
  EXPECT_EQ(TPreObjekt::SpreadAngleRange(2, 3, 0, 90), 60);
  // A count of 0 never divides by zero.
  EXPECT_EQ(TPreObjekt::SpreadAngle(3, 0, 10), 10);
  EXPECT_EQ(TPreObjekt::SpreadAngleRange(3, 0, 20, 90), 20);
}

// Angle 0 points up, which is negative Y, and angles grow clockwise, so 90 is right. When the
// second bound lies below the first, as in 90 and 10, the first is used.
TEST(GeometryTest, RandomVelocityDirections) {
  struct Case {
    int a, b;
    float vx, vy;
  } cases[] = {
      {0, 0, 0, -5}, {90, 90, 5, 0}, {180, 180, 0, 5}, {270, 270, -5, 0}, {90, 10, 5, 0},
  };
  for (const auto& c : cases) {
    plat::Point2 v;
    TPreObjekt::RandomVelocity(c.a, c.b, v, 5);
    EXPECT_NEAR(v.x, c.vx, 1e-5) << c.a;
    EXPECT_NEAR(v.y, c.vy, 1e-5) << c.a;
  }
}

TEST(GeometryTest, RandomVelocityStaysInItsRange) {
  plat::SeedRandom(7);
  for (int i = 0; i < 200; ++i) {
    plat::Point2 v;
    TPreObjekt::RandomVelocity(90, 180, v, 2);  // between right and down
    EXPECT_NEAR(std::hypot(v.x, v.y), 2, 1e-5);
    EXPECT_GE(v.x, -1e-5);
    EXPECT_GE(v.y, -1e-5);
    // 180 itself is never drawn (Random(90) < 90).
    EXPECT_GT(v.x, 1e-4);
  }
}

TEST(GeometryTest, RandomCirclePoint) {
  plat::Point2 p{9, 9};
  TPreObjekt::RandomCirclePoint(p, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  plat::SeedRandom(11);
  for (double r : {0.1, 1.0, 7.3, 50.0}) {
    for (int i = 0; i < 300; ++i) {
      TPreObjekt::RandomCirclePoint(p, r);
      ASSERT_FALSE(std::isnan(p.x)) << r;
      // The small slack is needed because y is a Single: -0.1 is stored slightly below the double
      // -0.1. The upper bound stays strict, as y = r is not drawn.
      EXPECT_GE(p.y, -r - 1e-6);
      EXPECT_LT(p.y, r);
      EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-4 * std::max(1.0, r));
    }
  }
}

TEST(GeometryTest, RandomCirclePointAtTheBottomEdgeIsNotNaN) {
  // With R = 0.1 the draw 0 gives y = -0.1 stored as a Single, a hair beyond R.
  plat::SeedRandom(3);
  bool sawBottom = false;
  for (int i = 0; i < 5000; ++i) {
    plat::Point2 p;
    TPreObjekt::RandomCirclePoint(p, 0.1);
    ASSERT_FALSE(std::isnan(p.x)) << i;
    if (p.y == float(-0.1)) sawBottom = true;
  }
  // Without this check the NaN test could pass without meeting the edge value. The fixed seed
  // makes the draws repeatable.
  EXPECT_TRUE(sawBottom);
}

}  // namespace

// The debug rectangles drawn by the real renderer, headless, read back.
#include "platform/Headless.h"

namespace {

class HitRectDrawTest : public testutil::HeadlessTest {
 protected:
  void TearDown() override {
    ResetGameState();
    testutil::HeadlessTest::TearDown();
  }
};

TEST_F(HitRectDrawTest, TranslucentQuadsAtTheRoundedPosition) {
  using testutil::At;
  using testutil::Near;
  const plat::Color black = plat::MakeColor(0, 0, 0);
  // Corner colours $AAFF00FF, $AA0099FF, $AAFF00FF, $AAFF99FF at alpha $AA over black.
  const plat::Color tl = plat::MakeColor(170, 0, 170), tr = plat::MakeColor(170, 102, 0),
                    bl = plat::MakeColor(170, 102, 170);
  for (int offset : {0, 5}) {
    SCOPED_TRACE(offset);
    ViewOffsetY = offset;
    // Declared before the object, so the object is destroyed first and unlinks from a list that
    // still exists.
    TManager list;
    list.Canvas = canvas.get();
    StubObject o(&list, "o", 10.6f, 20.4f);  // drawn at (11, 20)
    o.AddHitRect({0, 0, 100, 50});
    o.UpdateHitRects();
    device.Clear(black);
    // The qualified call runs the base class drawing whatever StubObject does with this method.
    o.TPreObjekt::DrawHitRects();
    plat::Picture f = Frame();
    const int top = 20 + offset;
    // Alpha $AA over black scales each channel by 170 / 255, so $FF becomes 170 and $99 becomes
    // 102. Samples sit just inside the corners, where blending has shifted the colour only
    // slightly, hence the tolerance of 12. Outside, the quad covers X 11 to 110 and 50 rows from
    // top, so the pixels beyond must be exactly black.
    EXPECT_TRUE(Near(At(f, 12, top + 1), tl, 12));
    EXPECT_TRUE(Near(At(f, 109, top + 1), tr, 12));
    EXPECT_TRUE(Near(At(f, 109, top + 48), tl, 12));
    EXPECT_TRUE(Near(At(f, 12, top + 48), bl, 12));
    EXPECT_TRUE(Near(At(f, 10, top + 25), black, 0));
    EXPECT_TRUE(Near(At(f, 111, top + 25), black, 0));
    EXPECT_TRUE(Near(At(f, 50, top - 1), black, 0));
    EXPECT_TRUE(Near(At(f, 50, top + 50), black, 0));
  }
}

// Covers both ways to lack a canvas: a list whose Canvas was not set, and an object without a
// list.
TEST_F(HitRectDrawTest, NothingWithoutACanvas) {
  TManager list;
  StubObject o(&list, "o", 0, 0);
  o.AddHitRect({0, 0, 10, 10});
  o.UpdateHitRects();
  o.TPreObjekt::DrawHitRects();  // no canvas: nothing drawn, no crash
  StubObject loose(nullptr, "loose", 0, 0);
  loose.TPreObjekt::DrawHitRects();
  SUCCEED();
}

}  // namespace
