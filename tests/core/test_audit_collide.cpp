// Collide works out the tested object's rectangles once and again only after handlers ran. A
// member's own handlers (its CanCollide when it vetoes, its OnCollide) can move, scale, mirror or
// re-shape the tested object; the members after it must then meet the object where it is now.
#include <gtest/gtest.h>

#include <algorithm>

#include "StubObject.h"

namespace {

using Names = std::vector<std::string>;

// What the member's handler does to the tested object.
enum class Change { Move, Scale, Mirror, AddRect, Image };

struct Case {
  const char* what;
  Change change;
  bool inCanCollide;  // the change comes from a veto (CanCollide) instead of OnCollide
  bool meetsSecond;   // whether the second member must collide afterwards
};

// Tested object at (0, 0) with a 10 x 10 box; member "first" at (5, 0) overlaps it; member
// "second" at (30, 0) overlaps it only after the first member's handler changed it.
TEST(AuditCollide, AMemberHandlerThatChangesTheTestedObjectIsSeenByTheNextMember) {
  const Case cases[] = {
      {"moved onto the second", Change::Move, false, true},
      {"moved onto the second by a veto", Change::Move, true, true},
      {"scaled up to reach the second", Change::Scale, false, true},
      {"scaled up by a veto", Change::Scale, true, true},
      {"mirrored toward the second", Change::Mirror, false, true},
      {"given a long rectangle", Change::AddRect, false, true},
      {"given a wider image (mirrored rectangle moves)", Change::Image, true, true},
  };
  TestImages images;
  plat::Image* narrow = images.Make(10, 10);
  plat::Image* wide = images.Make(60, 10);
  for (const Case& c : cases) {
    ResetGameState();
    TManager list;
    list.CollideCalls = list.WarmUp + 1;
    StubObject::Log log;
    auto* first = new StubObject(&list, "first", 5, 0, &log);
    first->Box(10, 10);
    auto* second = new StubObject(&list, "second", 30, 0, &log);
    second->Box(10, 10);
    StubObject obj(nullptr, "obj", 0, 0, &log);
    obj.flyOn = true;  // keeps searching after a collision
    obj.Image = narrow;
    if (c.change == Change::Mirror) {
      // Mirrored about a 50 pixel wide image the box (0,0,10,10) lies at 40..50.
      obj.Image = images.Make(50, 10);
      obj.AddHitRect({0, 0, 10, 10});
      second->X = 42;
    } else if (c.change == Change::Image) {
      // Mirrored, the box (0,0,10,10) lies at W-10..W: a wider image moves it right.
      obj.AddHitRect({0, 0, 10, 10});
      obj.Mirrored = true;
      second->X = 52;
    } else {
      obj.Box(10, 10);
    }
    auto change = [&](StubObject&, TPreObjekt*) {
      switch (c.change) {
        case Change::Move:
          obj.X = 25;
          break;
        case Change::Scale:
          obj.Scale = 8;
          break;  // 10 x 8 = 80 wide about the centre
        case Change::Mirror:
          obj.Mirrored = true;
          break;
        case Change::AddRect:
          obj.AddHitRect({0, 0, 40, 10});
          break;
        case Change::Image:
          obj.Image = wide;
          break;
      }
    };
    if (c.inCanCollide) {
      first->veto = true;
      first->onCanCollide = change;
    } else {
      first->onCollide = change;
    }
    // Before the change the second member is out of reach.
    {
      StubObject probe(nullptr, "probe", obj.X, obj.Y);
      for (int i = 1; i <= obj.RectCount; ++i) probe.AddHitRect(obj.Rects[i]);
      probe.Image = obj.Image;
      probe.Mirrored = obj.Mirrored;
      TManager only;
      only.CollideCalls = only.WarmUp + 1;
      auto* s2 = new StubObject(&only, "second", second->X, second->Y);
      s2->Box(10, 10);
      EXPECT_EQ(only.Collide(&probe), nullptr) << c.what << ": the scene is wrong";
      only.Clear();
    }
    list.Collide(&obj);
    const Names met = Meetings(log);
    const bool metSecond = std::find(met.begin(), met.end(), "obj>second") != met.end();
    EXPECT_EQ(metSecond, c.meetsSecond) << c.what;
    list.Clear();
    FlushGraveyard();
  }
  ResetGameState();
}

// The other way round: a member's handler moves the tested object away, so the next member,
// which overlapped the old place, is not met.
TEST(AuditCollide, ATestedObjectMovedAwayByAMemberMeetsNothingMore) {
  for (bool veto : {false, true}) {
    ResetGameState();
    TManager list;
    list.CollideCalls = list.WarmUp + 1;
    StubObject::Log log;
    auto* first = new StubObject(&list, "first", 5, 0, &log);
    first->Box(10, 10);
    auto* second = new StubObject(&list, "second", 2, 2, &log);
    second->Box(10, 10);
    StubObject obj(nullptr, "obj", 0, 0, &log);
    obj.Box(10, 10);
    obj.flyOn = true;
    auto away = [&](StubObject&, TPreObjekt*) { obj.Y = 500; };
    first->veto = veto;
    (veto ? first->onCanCollide : first->onCollide) = away;
    TPreObjekt* r = list.Collide(&obj);
    EXPECT_TRUE(Only(log, "can second").empty()) << (veto ? "veto" : "collide");
    EXPECT_EQ(r, first);
    EXPECT_TRUE(second->ImpactX == 0 && second->ImpactY == 0);
    list.Clear();
    FlushGraveyard();
  }
  ResetGameState();
}

}  // namespace
