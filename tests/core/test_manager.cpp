/*
 * Exercises TManager, a doubly linked list of game objects, through its collision search, its
 * purging and clearing, the search for the nearest object and the passes that scroll, move and
 * draw. Stub objects write each handler call into a shared log, and the tests compare that log
 * with the expected order. Freed objects leave the list at once but wait in a graveyard until
 * FlushGraveyard destroys them, which has no effect while a walk runs. The later tests rely on
 * this: they free members from inside handlers and check that the walk still finds the right
 * successor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "StubObject.h"

namespace {

using Log = StubObject::Log;
using Names = std::vector<std::string>;

// Collide gives null until its call counter has passed WarmUp. Setting the counter beyond it makes
// the very next call do a real search.
void Warm(TManager& l) {
  l.CollideCalls = l.WarmUp + 1;
}

// Destroying a TManager only detaches its members, so TearDown has to clear both lists itself. It
// does so while log still exists, because the stubs hold a pointer to it and note their own
// deletion there.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override {
    list.Clear();
    other.Clear();
    FlushGraveyard();
    ResetGameState();
  }
  // The new object appends itself to the list, so the order of the Make calls is the order of the
  // walk. A width of 0 leaves it without a rectangle, for tests that add their own.
  StubObject* Make(TManager& l, const std::string& name, float x, float y, int w = 10, int h = 10) {
    auto* o = new StubObject(&l, name, x, y, &log);
    if (w > 0) o->Box(w, h);
    return o;
  }
  Names Members(const TManager& l) {
    Names n;
    for (TPreObjekt* m = l.First; m; m = m->Next) n.push_back(StubObject::NameOf(m));
    return n;
  }
  TManager list, other;
  Log log;
};

// ---------------------------------------------------------------------------------------------
// Collide

TEST_F(ManagerTest, CollideWarmUp) {
  EXPECT_EQ(list.WarmUp, 2);
  EXPECT_EQ(list.CollideCalls, 1);
  auto* a = Make(list, "a", 0, 0);
  auto* obj = Make(other, "obj", 5, 5);
  // A marker value: the skipped call must not even store an impact point.
  a->ImpactX = -1;
  EXPECT_EQ(list.Collide(obj), nullptr);  // first call of the list's life: skipped
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(a->Collided);
  EXPECT_EQ(a->ImpactX, -1);
  EXPECT_EQ(list.CollideCalls, 2);
  EXPECT_EQ(list.Collide(obj), a);
  EXPECT_EQ(list.CollideCalls, 3);
  // The member has to be released, since Collide passes over members whose Collided flag is set.
  // The counter stays at 3 from here on: it stops once it is past WarmUp.
  obj->Collided = a->Collided = false;
  EXPECT_EQ(list.Collide(obj), a);
  EXPECT_EQ(list.CollideCalls, 3);
}

// Rectangles that merely share an edge do not meet. Positions are rounded to whole pixels first,
// with halves going to the even neighbour: 9.5 becomes 10, so the member's left edge touches the
// tested object's right edge at 10, while 8.5 becomes 8 and overlaps by two pixels.
TEST_F(ManagerTest, CollideOverlapTable) {
  struct Case {
    const char* what;
    float mx, my;
    int mw, mh;  // 0: no rectangle
    float ox;
    bool objHasRect;
    bool meets;
  } cases[] = {
      {"overlap", 5, 5, 10, 10, 0, true, true},
      {"shared right edge", 10, 0, 10, 10, 0, true, false},
      {"one pixel in", 9, 0, 10, 10, 0, true, true},
      {"shared bottom edge", 0, 10, 10, 10, 0, true, false},
      {"shared top edge", 0, -10, 10, 10, 0, true, false},
      {"shared left edge", -10, 0, 10, 10, 0, true, false},
      {"9.5 rounds to 10", 9.5f, 0, 10, 10, 0, true, false},
      {"10.5 rounds to 10", 10.5f, 0, 10, 10, 0, true, false},
      {"8.5 rounds to 8", 8.5f, 0, 10, 10, 0, true, true},
      {"9.49 rounds to 9", 9.49f, 0, 10, 10, 0, true, true},
      {"tested 0.5 rounds to 0", 10, 0, 10, 10, 0.5f, true, false},
      {"tested -1.5 rounds to -2", 8, 0, 10, 10, -1.5f, true, false},
      {"member without rectangles", 0, 0, 0, 0, 0, true, false},
      {"tested without rectangles", 0, 0, 10, 10, 0, false, false},
      {"far away", 500, 500, 10, 10, 0, true, false},
  };
  for (const auto& c : cases) {
    TManager l;
    Warm(l);
    Log lg;
    auto* m = new StubObject(&l, "m", c.mx, c.my, &lg);
    if (c.mw) m->Box(c.mw, c.mh);
    // The tested object needs no list of its own, so it can live on the stack.
    StubObject obj(nullptr, "obj", c.ox, 0, &lg);
    if (c.objHasRect) obj.Box(10, 10);
    TPreObjekt* r = l.Collide(&obj);
    EXPECT_EQ(r != nullptr, c.meets) << c.what;
    // One meeting makes two entries, since each side is told about the other.
    EXPECT_EQ(Meetings(lg).size(), c.meets ? 2u : 0u) << c.what;
    EXPECT_EQ(m->Collided, c.meets) << c.what;
    EXPECT_EQ(obj.Collided, c.meets) << c.what;
    // Frees m here; letting the list go out of scope would leave it allocated.
    l.Clear();
  }
}

// Of the six pairs only the last one overlaps, the second rectangle of obj with the third of m. A
// search that gave up early or compared only rectangles of equal index would miss it.
TEST_F(ManagerTest, CollideFindsTheOverlapInAnyRectanglePair) {
  Warm(list);
  auto* m = Make(list, "m", 25, 0, 0);
  m->AddHitRect({0, 20, 2, 22});
  m->AddHitRect({0, 40, 10, 50});
  m->AddHitRect({0, 0, 10, 10});
  StubObject obj(nullptr, "obj", 0, 0, &log);
  obj.AddHitRect({0, 0, 5, 5});
  obj.AddHitRect({20, 0, 30, 10});
  EXPECT_EQ(list.Collide(&obj), m);
  // The overlap of obj's second with m's third rectangle: (25, 0, 30, 10).
  EXPECT_FLOAT_EQ(obj.ImpactX, 27.5f);
  EXPECT_FLOAT_EQ(obj.ImpactY, 5);
}

// The point is the centre of the intersection and is the same for both objects. For the member at
// (6, 2) the intersection runs from 6 to 10 and from 2 to 10, so the point is (8, 6).
TEST_F(ManagerTest, CollideImpactPointOnBoth) {
  struct Case {
    float mx, my;
    float ix, iy;
  } cases[] = {
      {6, 2, 8, 6},        // intersection (6, 2, 10, 10)
      {5, 3, 7.5f, 6.5f},  // (5, 3, 10, 10): halves kept
      {-4, -8, 3, 1},      // (0, 0, 6, 2)
  };
  for (const auto& c : cases) {
    TManager l;
    Warm(l);
    auto* m = new StubObject(&l, "m", c.mx, c.my);
    m->Box(10, 10);
    m->veto = true;  // the point is stored even for a vetoed overlap
    StubObject obj(nullptr, "obj", 0, 0);
    obj.Box(10, 10);
    // A veto prevents the meeting but not the result: the overlapping member is still returned.
    EXPECT_EQ(l.Collide(&obj), m);
    EXPECT_FLOAT_EQ(obj.ImpactX, c.ix);
    EXPECT_FLOAT_EQ(obj.ImpactY, c.iy);
    EXPECT_FLOAT_EQ(m->ImpactX, c.ix);
    EXPECT_FLOAT_EQ(m->ImpactY, c.iy);
    l.Clear();
  }
}

// Both sides are asked before either is told, and the tested object comes first each time. Both
// CanCollide calls get the same truncated distance; rounding would give 6.
TEST_F(ManagerTest, CollideHandlerOrderAndDistance) {
  Warm(list);
  Make(list, "a", 3, 4.9f);  // distance 5.86..., truncated to 5
  StubObject obj(nullptr, "obj", 0, 0, &log);
  obj.Box(10, 10);
  list.Collide(&obj);
  EXPECT_EQ(log, (Names{"can obj>a 5", "can a>obj 5", "obj>a", "a>obj"}));
}

// The result is the nearest overlapping member seen before the search ends, which need not be the
// one that was met. If near comes first and vetoes, the search goes on and far is met, but near
// stays the result because 10 is less than 30.7. If far comes first and is accepted, the search
// ends there and near is never looked at.
TEST_F(ManagerTest, CollideVetoOrder) {
  struct Case {
    const char* what;
    bool nearFirst;
    bool nearVetoes, farVetoes, objVetoes;
    Names meetings;
    const char* result;
  } cases[] = {
      {"near first vetoes", true, true, false, false, {"obj>far", "far>obj"}, "near"},
      {"far first, near vetoes", false, true, false, false, {"obj>far", "far>obj"}, "far"},
      {"near first accepts", true, false, false, false, {"obj>near", "near>obj"}, "near"},
      {"far first accepts", false, false, false, false, {"obj>far", "far>obj"}, "far"},
      {"both veto", true, true, true, false, {}, "near"},
      {"tested object vetoes", false, false, false, true, {}, "near"},
  };
  for (const auto& c : cases) {
    TManager l;
    Warm(l);
    Log lg;
    StubObject* n = nullptr;
    StubObject* f = nullptr;
    // Creation is wrapped in lambdas because the order in which the two are built decides their
    // order in the list.
    auto makeNear = [&] { n = new StubObject(&l, "near", 10, 0, &lg); };
    auto makeFar = [&] { f = new StubObject(&l, "far", 30.7f, 0, &lg); };
    if (c.nearFirst) {
      makeNear();
      makeFar();
    } else {
      makeFar();
      makeNear();
    }
    n->Box(10, 10);
    f->Box(10, 10);
    n->veto = c.nearVetoes;
    f->veto = c.farVetoes;
    StubObject obj(nullptr, "obj", 0, 0, &lg);
    obj.Box(50, 50);
    obj.veto = c.objVetoes;
    TPreObjekt* r = l.Collide(&obj);
    EXPECT_EQ(Meetings(lg), c.meetings) << c.what;
    EXPECT_EQ(StubObject::NameOf(r), c.result) << c.what;
    // In these rows far comes first and nobody vetoes that meeting, so near must not even have
    // been asked.
    if (!c.nearFirst && !c.farVetoes && !c.objVetoes) {
      EXPECT_TRUE(Only(lg, "can near").empty()) << c.what << ": the search stopped at far";
    }
    l.Clear();
  }
}

TEST_F(ManagerTest, CollideEqualDistancesKeepTheEarlierMember) {
  Warm(list);
  auto* a = Make(list, "a", 0, 5);
  auto* b = Make(list, "b", 5, 0);
  // The vetoes keep the search going past a. Both members are at distance 5, and a later one
  // replaces the result only if it is strictly nearer.
  a->veto = b->veto = true;
  StubObject obj(nullptr, "obj", 0, 0);
  obj.Box(10, 10);
  EXPECT_EQ(list.Collide(&obj), a);
}

TEST_F(ManagerTest, CollideSearchGoesOnWhenTheHandlerClearsCollided) {
  Warm(list);
  Make(list, "a", 8, 0);
  Make(list, "b", 2, 0);
  Make(list, "c", 0, 6);
  Make(list, "far", 300, 0);
  StubObject obj(nullptr, "obj", 0, 0, &log);
  obj.Box(10, 10);
  // With flyOn the tested object's Collided flag is clear again after a meeting, and that flag is
  // what would end the search. So it meets a at 8, b at 2 and c at 6 in list order, and the result
  // is b.
  obj.flyOn = true;
  TPreObjekt* r = list.Collide(&obj);
  EXPECT_EQ(Meetings(log), (Names{"obj>a", "a>obj", "obj>b", "b>obj", "obj>c", "c>obj"}));
  EXPECT_EQ(StubObject::NameOf(r), "b");  // the nearest of those met
  EXPECT_FALSE(obj.Collided);
}

// The skipped members are all nearer than a, at distances 0, 1 and 2 against 3, so if one of them
// were not passed over it would become the result.
TEST_F(ManagerTest, CollideSkipsCollidedDeadAndSelf) {
  Warm(list);
  auto* done = Make(list, "done", 1, 0);
  auto* dead = Make(list, "dead", 2, 0);
  auto* obj = Make(list, "obj", 0, 0);  // the tested object is a member itself
  Make(list, "a", 3, 0);
  done->Collided = true;
  dead->Dead = true;
  obj->Collided = true;  // its own flags are not consulted
  obj->Dead = true;
  EXPECT_EQ(StubObject::NameOf(list.Collide(obj)), "a");
  EXPECT_EQ(Meetings(log), (Names{"obj>a", "a>obj"}));
}

// Converting NaN or -1e30 straight to an integer is undefined in C++, and so is signed overflow
// when an offset is added to an edge at the largest int. The test feeds in both so that a
// sanitizer build can catch them.
TEST_F(ManagerTest, CollideWithANaNPositionIsDefined) {
  Warm(list);
  Make(list, "a", 0, 0)->AddHitRect({-100, -100, 100, 100});
  StubObject obj(nullptr, "obj", std::nanf(""), -1e30f, &log);
  obj.AddHitRect({-5, -5, 5, 5});
  obj.AddHitRect({0, 0, 2147483647, 2147483647});
  list.Collide(&obj);  // no undefined behaviour; the result does not matter
  obj.DrawHitRects();
  SUCCEED();
}

// The list is warmed up so that the null results come from the empty list and the null argument,
// not from the warm-up.
TEST_F(ManagerTest, CollideOnAnEmptyListOrWithNothing) {
  Warm(list);
  StubObject obj(nullptr, "obj", 0, 0);
  obj.Box(10, 10);
  EXPECT_EQ(list.Collide(&obj), nullptr);
  EXPECT_EQ(list.Collide(nullptr), nullptr);
}

TEST_F(ManagerTest, CollideWithTestsEveryMemberInOrder) {
  // CollideWith runs Collide on the list it is given, so it is that list's counter that has to be
  // past the warm-up.
  Warm(other);
  Make(list, "p", 0, 0);
  Make(list, "q", 100, 0);
  Make(list, "r", 0, 0);
  Make(other, "x", 5, 0);
  Make(other, "y", 105, 0);
  list.CollideWith(&other);
  EXPECT_EQ(Meetings(log), (Names{"p>x", "x>p", "q>y", "y>q"}));  // x already collided for r
  list.CollideWith(nullptr);                                      // nothing
}

// ---------------------------------------------------------------------------------------------
// Purge, Clear, ClearExcept

TEST_F(ManagerTest, PurgeLifetimes) {
  // A LifeTime of 0 sets no limit. Otherwise the object survives as many passes as its LifeTime
  // and goes in the next: with 3 its Age is 1, 2 and 3 after the first passes and the fourth frees
  // it. A dead object goes in the first pass whatever its LifeTime.
  struct Case {
    int lifeTime;
    bool dead;
    int freedInPass;  // 0: never within 6 passes
  } cases[] = {{0, false, 0}, {1, false, 2}, {3, false, 4}, {0, true, 1}, {5, true, 1}};
  for (const auto& c : cases) {
    TManager l;
    int destroyed = 0;
    auto* o = new StubObject(&l, "o");
    o->LifeTime = c.lifeTime;
    o->Dead = c.dead;
    // The counter lives outside the object, so the loop can learn of the deletion without reading
    // freed memory.
    o->destroyed = &destroyed;
    int freedIn = 0;
    for (int pass = 1; pass <= 6 && !freedIn; ++pass) {
      l.Purge();
      FlushGraveyard();
      if (destroyed) {
        freedIn = pass;
      } else {
        EXPECT_EQ(o->Age, pass) << c.lifeTime;
      }
    }
    EXPECT_EQ(freedIn, c.freedInPass) << c.lifeTime << " dead " << c.dead;
    l.Clear();
  }
}

// The dead members cover the head of the list, two neighbours in a row and the tail, so each kind
// of unlinking takes place in one pass. With one survivor, First and Last must both point to it.
TEST_F(ManagerTest, PurgeFreesOnlyTheDeadAndKeepsOrder) {
  auto* a = Make(list, "a", 0, 0);
  auto* b = Make(list, "b", 0, 0);
  Make(list, "c", 0, 0);
  auto* d = Make(list, "d", 0, 0);
  a->Dead = true;
  b->Dead = true;
  d->Dead = true;
  list.Purge();
  FlushGraveyard();
  EXPECT_EQ(Members(list), (Names{"c"}));
  EXPECT_EQ(Only(log, "delete"), (Names{"delete a", "delete b", "delete d"}));
  EXPECT_EQ(list.First, list.Last);
}

TEST_F(ManagerTest, ClearFreesFromTheLast) {
  Make(list, "a", 0, 0);
  Make(list, "b", 0, 0);
  Make(list, "c", 0, 0);
  list.Clear();
  EXPECT_EQ(list.First, nullptr);
  EXPECT_EQ(list.Last, nullptr);
  EXPECT_EQ(Only(log, "delete"), (Names{"delete c", "delete b", "delete a"}));
  // With no walk running, Clear destroys the members at once and leaves nothing waiting.
  EXPECT_EQ(GraveyardSize(), 0);
}

// The others are freed from the last to the first, passing over the kept one, whose links on both
// sides must end up null. Stale links would break the walk once c is appended.
TEST_F(ManagerTest, ClearExceptKeepsOne) {
  Make(list, "a", 0, 0);
  auto* keep = Make(list, "keep", 0, 0);
  Make(list, "b", 0, 0);
  list.ClearExcept(keep);
  EXPECT_EQ(Only(log, "delete"), (Names{"delete b", "delete a"}));
  EXPECT_EQ(list.First, keep);
  EXPECT_EQ(list.Last, keep);
  EXPECT_EQ(keep->Prev, nullptr);
  EXPECT_EQ(keep->Next, nullptr);
  EXPECT_EQ(keep->Manager, &list);
  // The kept object goes on as a member.
  Make(list, "c", 0, 0);
  EXPECT_EQ(Members(list), (Names{"keep", "c"}));
}

// An object that belongs to another list protects nobody here, so this list is emptied. The
// foreign object stands between two neighbours so that any damage to its own list would show in
// their links.
TEST_F(ManagerTest, ClearExceptTable) {
  struct Case {
    const char* what;
    int keepIndex;  // -1 nil, -2 a member of another list
    Names left;
  } cases[] = {
      {"first", 0, {"m0"}},
      {"last", 2, {"m2"}},
      {"only", 0, {"m0"}},
      {"nil empties", -1, {}},
      {"foreign behaves like Clear", -2, {}},
  };
  for (const auto& c : cases) {
    TManager l, elsewhere;
    std::vector<StubObject*> m;
    // This row is picked by its label, so the text in the table has to stay "only".
    int count = std::string(c.what) == "only" ? 1 : 3;
    for (int i = 0; i < count; ++i) m.push_back(new StubObject(&l, "m" + std::to_string(i)));
    auto* e1 = new StubObject(&elsewhere, "e1");
    auto* foreign = new StubObject(&elsewhere, "foreign");
    auto* e2 = new StubObject(&elsewhere, "e2");
    TPreObjekt* keep = c.keepIndex >= 0    ? m[size_t(c.keepIndex)]
                       : c.keepIndex == -2 ? foreign
                                           : nullptr;
    l.ClearExcept(keep);
    EXPECT_EQ(Members(l), c.left) << c.what;
    if (!c.left.empty()) {
      EXPECT_EQ(l.First->Prev, nullptr);
      EXPECT_EQ(l.Last->Next, nullptr);
    } else {
      EXPECT_EQ(l.First, nullptr) << c.what;
      EXPECT_EQ(l.Last, nullptr) << c.what;
    }
    // The other list is untouched.
    EXPECT_EQ(Members(elsewhere), (Names{"e1", "foreign", "e2"})) << c.what;
    EXPECT_EQ(foreign->Prev, e1);
    EXPECT_EQ(foreign->Next, e2);
    l.Clear();
    elsewhere.Clear();
  }
}

// ---------------------------------------------------------------------------------------------
// FindNearest

TEST_F(ManagerTest, FindNearestExclusions) {
  TestImages images;
  // A member qualifies if part of it lies between x = 0 and 1024, it is not a ground unit and its
  // gap to the shot is below maxDist. Gaps run between facing edges, with widths taken from the
  // images. In the radius row they are 20 across and 40 down; neither exceeds the limit of 40, but
  // together they make 44.7. Unlike in Collide, dead members count.
  struct Case {
    const char* what;
    float x, y;
    int w;
    int ground;
    bool dead;
    double maxDist;
    bool found;
  } cases[] = {
      {"plain", 30, 10, 10, 0, false, 100, true},
      {"left edge at 1024", 1024, 10, 10, 0, false, 5000, false},
      {"left edge just inside", 1023.5f, 10, 10, 0, false, 5000, true},
      {"right edge at 0", -50, 10, 50, 0, false, 5000, false},
      {"right edge just inside", -49, 10, 50, 0, false, 5000, true},
      {"ground unit", 30, 10, 10, 1, false, 100, false},
      {"dead members count", 30, 10, 10, 0, true, 100, true},
      {"gap exactly MaxDist", 30, 10, 10, 0, false, 20, false},  // gap 10 - 30 = -20, rows level
      {"gap below MaxDist", 30, 10, 10, 0, false, 20.001, true},
      {"too far for the radius", 30, 50, 10, 0, false, 40, false},  // (-20, -40): 44.7
      {"beyond 99999", 200000, 10, 10, 0, false, 1e9, false},
  };
  for (const auto& c : cases) {
    TManager l;
    auto* m = new StubObject(&l, "m", c.x, c.y);
    m->Image = images.Make(c.w, 10);
    m->Ground = c.ground;
    m->Dead = c.dead;
    StubObject shot(nullptr, "shot", 0, 0);
    shot.Image = images.Make(10, 10);
    EXPECT_EQ(l.FindNearest(&shot, c.maxDist) != nullptr, c.found) << c.what;
    l.Clear();
  }
}

TEST_F(ManagerTest, FindNearestPicksTheSmallestGap) {
  TestImages images;
  plat::Image* img = images.Make(10, 10);
  // The sign of a gap only tells the side, so the sizes to compare are 40, 15, 5 and 5.
  auto* left = Make(list, "left", 50, 100);     // shot right of it: 100 - 60 = 40
  auto* right = Make(list, "right", 125, 100);  // 110 - 125 = -15
  auto* tie = Make(list, "tie", 85, 100);       // 100 - 95 = 5
  auto* tie2 = Make(list, "tie2", 115, 100);    // 110 - 115 = -5
  for (auto* o : {left, right, tie, tie2}) o->Image = img;
  StubObject shot(nullptr, "shot", 100, 100);
  shot.Image = img;
  EXPECT_EQ(list.FindNearest(&shot, 1000), tie);  // equal gaps: the earlier member
  EXPECT_EQ(TManager().FindNearest(&shot, 1000), nullptr);
}

// ---------------------------------------------------------------------------------------------
// ScrollAll, MoveAll, DrawAll, Count

TEST_F(ManagerTest, ScrollAllTable) {
  // The step is the map speed divided by 100, to the left: 150 gives -1.5, and a negative speed
  // moves objects to the right. ScrollStopped suppresses it. Dead, attached and out-of-world
  // members move along with the rest, and Y stays as it is.
  struct Case {
    int speed;
    bool stopped;
    float dx;
  } cases[] = {
      {150, false, -1.5f}, {150, true, 0}, {100, false, -1}, {0, false, 0}, {-50, false, 0.5f}};
  for (const auto& c : cases) {
    TManager l;
    CurrentMap.DefaultSpeed = c.speed;
    ScrollStopped = c.stopped;
    auto* plain = new StubObject(&l, "plain", 500, 7);
    auto* dead = new StubObject(&l, "dead", 500, 7);
    auto* att = new StubObject(&l, "att", 500, 7);
    auto* out = new StubObject(&l, "out", 500, 7);
    dead->Dead = true;
    att->Attached = true;
    out->OutOfWorld = true;
    l.ScrollAll();
    for (auto* o : {plain, dead, att, out}) {
      EXPECT_FLOAT_EQ(o->X, 500 + c.dx) << c.speed << " " << o->name;
      EXPECT_FLOAT_EQ(o->Y, 7);
    }
    l.Clear();
  }
  ScrollStopped = false;
}

TEST_F(ManagerTest, MoveAllMovesDeadAndAppended) {
  auto* a = Make(list, "a", 0, 0);
  auto* b = Make(list, "b", 0, 0);
  b->Dead = true;
  // The new member is appended while the walk is at a, and the same pass must still reach it.
  a->onMove = [this](StubObject&) { Make(list, "shot", 0, 0); };
  a->VX = 1;
  list.MoveAll();
  EXPECT_EQ(Only(log, "move"), (Names{"move a", "move b", "move shot"}));
  EXPECT_FLOAT_EQ(a->X, 1);
}

TEST_F(ManagerTest, DrawAllSkipsDeadAttachedAndOutOfWorld) {
  Make(list, "plain", 0, 0);
  Make(list, "dead", 0, 0)->Dead = true;
  Make(list, "att", 0, 0)->Attached = true;
  Make(list, "out", 0, 0)->OutOfWorld = true;
  list.DrawAll();
  EXPECT_EQ(log, (Names{"draw plain"}));
  log.clear();
  ShowHitRects = true;
  list.DrawAll();
  // The rectangles have a looser rule than the pictures: attached and out-of-world members show
  // theirs, and only the dead one shows nothing.
  EXPECT_EQ(log, (Names{"draw plain", "rects plain", "rects att", "rects out"}));
}

TEST_F(ManagerTest, CountAndContains) {
  EXPECT_EQ(list.Count(), 0);
  auto* a = Make(list, "a", 0, 0);
  Make(list, "b", 0, 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Contains(a));
  EXPECT_FALSE(other.Contains(a));
  EXPECT_FALSE(list.Contains(nullptr));
}

// Members outlive their list. Their Manager pointer has to be cleared, or the later Free would
// reach into a list that no longer exists.
TEST_F(ManagerTest, DestroyingAListDetachesItsMembers) {
  auto l = std::make_unique<TManager>();
  auto* a = new StubObject(l.get(), "a");
  l.reset();
  EXPECT_EQ(a->Manager, nullptr);
  a->Free();
  FlushGraveyard();
}

// ---------------------------------------------------------------------------------------------
// Members freed by handlers while a walk visits the list

enum class Pass { Move, Draw, Collide, CollideWith };

// Five members a to e are walked and c, the third, does the freeing. Members before c have been
// visited by then, so freeing them changes nothing in visited, while those freed after c must drop
// out.
struct FreeCase {
  const char* what;
  std::vector<std::string> freed;  // freed by c's handler, in this order
  bool append;                     // c's handler then appends "f"
  Names visited;
};

// Short descriptions in the test listing.
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.what; }
// The names are indexed by the value of the enum, so they must stay in the order of Pass.
void PrintTo(Pass p, std::ostream* os) {
  static const char* const names[] = {"move", "draw", "collide", "collide-with"};
  *os << names[int(p)];
}

// In the row with c, d and e freed and f appended, nothing is left after c when f joins behind b.
// The walk must still find f, although it was at a member that is no longer in the list.
const FreeCase kFreeCases[] = {
    {"itself", {"c"}, false, {"a", "b", "c", "d", "e"}},
    {"the next", {"d"}, false, {"a", "b", "c", "e"}},
    {"the previous", {"b"}, false, {"a", "b", "c", "d", "e"}},
    {"itself then the next", {"c", "d"}, false, {"a", "b", "c", "e"}},
    {"the next then itself", {"d", "c"}, false, {"a", "b", "c", "e"}},
    {"several", {"b", "d", "c", "e"}, false, {"a", "b", "c"}},
    {"everyone", {"a", "b", "c", "d", "e"}, false, {"a", "b", "c"}},
    {"everything after it, then a new one", {"c", "d", "e"}, true, {"a", "b", "c", "f"}},
    {"the next, then a new one", {"d"}, true, {"a", "b", "c", "e", "f"}},
};

// Each test is one kind of walk combined with one row of the table, so the same freeing rules are
// checked for all four walks.
class FreeDuringWalk : public ::testing::TestWithParam<std::tuple<Pass, FreeCase>> {
 protected:
  void TearDown() override {
    list.Clear();
    tested.Clear();
    FlushGraveyard();
    ResetGameState();
  }
  TManager list, tested;
  Log log;
};

TEST_P(FreeDuringWalk, WalkGoesOnWithTheRightSuccessor) {
  ResetGameState();
  const auto& [pass, c] = GetParam();
  std::map<std::string, StubObject*> byName;
  for (const char* n : {"a", "b", "c", "d", "e"}) {
    auto* o = new StubObject(&list, n, 0, 0, &log);
    o->Box(10, 10);
    // Without this a member would stay Collided after its first meeting.
    o->flyOn = true;
    byName[n] = o;
  }
  int destroyed = 0;
  for (auto& [n, o] : byName) o->destroyed = &destroyed;
  // c is a structured binding, which a C++17 lambda cannot capture by reference, so the case is
  // copied into the lambda.
  auto act = [&, c = c](StubObject&) {
    for (const auto& n : c.freed) byName[n]->Free();
    FlushGraveyard();  // no effect while a walk runs
    if (c.append) {
      auto* f = new StubObject(&list, "f", 0, 0, &log);
      f->Box(10, 10);
      f->flyOn = true;
    }
  };
  StubObject* c3 = byName["c"];
  Names visited;
  // Each branch installs the action on c, runs its walk and rebuilds the visiting order from the
  // log by cutting off the prefix, five characters for "move ".
  switch (pass) {
    case Pass::Move:
      c3->onMove = act;
      list.MoveAll();
      for (const auto& s : Only(log, "move ")) visited.push_back(s.substr(5));
      break;
    case Pass::Draw:
      // Turned on so that the draw pass has a second step after the handler, in which it must not
      // touch a freed member.
      ShowHitRects = true;
      c3->onDraw = act;
      list.DrawAll();
      for (const auto& s : Only(log, "draw ")) visited.push_back(s.substr(5));
      // A member freed by its own draw is not asked for its rectangles.
      if (std::find(c.freed.begin(), c.freed.end(), "c") != c.freed.end()) {
        EXPECT_TRUE(Only(log, "rects c").empty());
      }
      break;
    case Pass::Collide: {
      Warm(list);
      c3->onCollide = [act](StubObject& self, TPreObjekt*) { act(self); };
      StubObject obj(nullptr, "obj", 0, 0, &log);
      obj.Box(10, 10);
      // Lets the search go on after each meeting, so that it reaches the whole list.
      obj.flyOn = true;
      list.Collide(&obj);
      for (const auto& s : Only(log, "obj>")) visited.push_back(s.substr(4));
      break;
    }
    case Pass::CollideWith: {
      // The list walked is the first side; each of its members meets "x".
      Warm(tested);
      auto* x = new StubObject(&tested, "x", 0, 0, &log);
      x->Box(10, 10);
      x->flyOn = true;
      c3->onCollide = [act](StubObject& self, TPreObjekt*) { act(self); };
      list.CollideWith(&tested);
      // Here c is the tested side, so its handler runs before x is told about it. The entry for c
      // appears even when c has just freed itself, which works because c is not destroyed until
      // the walk is over.
      for (const auto& s : Only(log, "x>")) visited.push_back(s.substr(2));
      break;
    }
  }
  EXPECT_EQ(visited, c.visited) << c.what;
  EXPECT_EQ(destroyed, 0) << "nothing destroyed during the walk";
  // Each freed member waits there exactly once, whatever the order of the calls.
  EXPECT_EQ(GraveyardSize(), int(c.freed.size()));
  FlushGraveyard();
  EXPECT_EQ(destroyed, int(c.freed.size()));
  // The list holds exactly the members not freed, correctly linked both ways.
  Names left;
  // Following prev checks the backward links as well. Comparing it with Last at the end also
  // covers an emptied list, where both are null.
  TPreObjekt* prev = nullptr;
  for (TPreObjekt* m = list.First; m; m = m->Next) {
    EXPECT_EQ(m->Prev, prev);
    left.push_back(StubObject::NameOf(m));
    prev = m;
  }
  EXPECT_EQ(list.Last, prev);
  Names expectLeft;
  for (const char* n : {"a", "b", "c", "d", "e"})
    if (std::find(c.freed.begin(), c.freed.end(), n) == c.freed.end()) expectLeft.push_back(n);
  if (c.append) expectLeft.push_back("f");
  EXPECT_EQ(left, expectLeft) << c.what;
}

// Four walks with nine rows make 36 tests.
INSTANTIATE_TEST_SUITE_P(AllPasses, FreeDuringWalk,
                         ::testing::Combine(::testing::Values(Pass::Move, Pass::Draw, Pass::Collide,
                                                              Pass::CollideWith),
                                            ::testing::ValuesIn(kFreeCases)));

TEST_F(ManagerTest, TestedObjectFreedByItsOwnHandlerStopsTheSearch) {
  Warm(list);
  Make(list, "a", 1, 0);
  Make(list, "b", 2, 0);
  auto* obj = Make(other, "obj", 0, 0);
  // With flyOn the meeting itself would not end the search, so it is the freeing that keeps b from
  // being met. The member a is still told and is still the result.
  obj->flyOn = true;
  obj->onCollide = [](StubObject& self, TPreObjekt*) { self.Free(); };
  TPreObjekt* r = list.Collide(obj);
  EXPECT_EQ(Meetings(log), (Names{"obj>a", "a>obj"}));
  EXPECT_EQ(StubObject::NameOf(r), "a");
  FlushGraveyard();
}

TEST_F(ManagerTest, CollideReportsNoMemberThatWasFreed) {
  Warm(list);
  auto* a = Make(list, "a", 1, 0);
  a->onCollide = [](StubObject& self, TPreObjekt*) { self.Free(); };
  StubObject obj(nullptr, "obj", 0, 0, &log);
  obj.Box(10, 10);
  // The meeting did take place, but returning a would hand out a pointer that the next
  // FlushGraveyard leaves dangling.
  EXPECT_EQ(list.Collide(&obj), nullptr);
  FlushGraveyard();
}

TEST_F(ManagerTest, AFreedObjectIsNotTested) {
  Warm(list);
  Make(list, "a", 0, 0);
  auto* obj = Make(other, "obj", 0, 0);
  // The object is still in memory until the flush, so the call can look at it, but it counts as
  // gone and no handler may run.
  obj->Free();
  EXPECT_EQ(list.Collide(obj), nullptr);
  EXPECT_TRUE(Meetings(log).empty());
  FlushGraveyard();
}

// The walk must end after b without reaching c. In contrast to a Clear outside a walk, the three
// members stay in the graveyard, since the walk is still standing on one of them.
TEST_F(ManagerTest, ClearInsideAWalkIsSafe) {
  Make(list, "a", 0, 0);
  auto* b = Make(list, "b", 0, 0);
  Make(list, "c", 0, 0);
  b->onMove = [this](StubObject&) { list.Clear(); };
  list.MoveAll();
  EXPECT_EQ(Only(log, "move"), (Names{"move a", "move b"}));
  EXPECT_EQ(GraveyardSize(), 3) << "destroyed only once the walk is over";
  FlushGraveyard();
  EXPECT_EQ(list.First, nullptr);
}

}  // namespace
