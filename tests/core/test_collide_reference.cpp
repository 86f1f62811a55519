// TManager::Collide against a literal form of the collision rule (every pair recomputes both
// objects' rectangles with plat::Round), over random scenes whose handlers veto, fly on, move,
// scale and kill. Both must call the same handlers in the same order with the same distances and
// impact points, and leave the same rectangles and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "Numbers.h"
#include "StubObject.h"

namespace {

using Log = StubObject::Log;

// A stub whose rectangles come either from the game's UpdateHitRects or from the literal
// formula of the rule.
struct RefObject : StubObject {
  RefObject(TManager* m, std::string name, float x, float y, Log* log, bool literal)
      : StubObject(m, std::move(name), x, y, log), literal(literal) {}
  void UpdateHitRects() override {
    if (!literal) return TPreObjekt::UpdateHitRects();
    for (int i = 1; i <= std::min(RectCount, MaxHitRects); ++i) {
      const plat::Rect& r = Rects[i];
      const double w = std::abs(double(r.right) - double(r.left));
      const double h = std::abs(double(r.bottom) - double(r.top));
      const double sw = w * Scale, sh = h * Scale;
      const double x0 = (w - sw) * 0.5 + r.left, y0 = (h - sh) * 0.5 + r.top;
      plat::Rect& out = WorldRects[i];
      if (!Mirrored)
        out = {plat::Round(x0), plat::Round(y0), plat::Round(x0 + sw), plat::Round(y0 + sh)};
      else
        out = {int32_t(uint32_t(ImageWidth()) - uint32_t(plat::Round(x0 + sw))), plat::Round(y0),
               int32_t(uint32_t(ImageWidth()) - uint32_t(plat::Round(x0))), plat::Round(y0 + sh)};
    }
  }
  bool literal;
};

int32_t Wrap(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}

// The rule written out step by step. Handlers in these scenes never free anything.
TPreObjekt* LiteralCollide(TManager& list, TPreObjekt* obj) {
  if (list.CollideCalls <= list.WarmUp) {
    ++list.CollideCalls;
    if (list.CollideCalls <= list.WarmUp) return nullptr;
  }
  double best = 99999.0;
  TPreObjekt* result = nullptr;
  for (TPreObjekt* m = list.First; m; m = m->Next) {
    if (m->Dead || m->Collided || m == obj) continue;
    const double dist =
        std::sqrt((double(obj->X) - double(m->X)) * (double(obj->X) - double(m->X)) +
                  (double(obj->Y) - double(m->Y)) * (double(obj->Y) - double(m->Y)));
    obj->UpdateHitRects();
    m->UpdateHitRects();
    bool overlap = false;
    for (int i = 1; i <= std::min(obj->RectCount, MaxHitRects) && !overlap; ++i)
      for (int j = 1; j <= std::min(m->RectCount, MaxHitRects) && !overlap; ++j) {
        const plat::Rect& a = obj->WorldRects[i];
        const plat::Rect& b = m->WorldRects[j];
        const int32_t ox = plat::Round(obj->X), oy = plat::Round(obj->Y);
        const int32_t mx = plat::Round(m->X), my = plat::Round(m->Y);
        const int32_t al = Wrap(a.left, ox), ar = Wrap(a.right, ox), at = Wrap(a.top, oy),
                      ab = Wrap(a.bottom, oy);
        const int32_t bl = Wrap(b.left, mx), br = Wrap(b.right, mx), bt = Wrap(b.top, my),
                      bb = Wrap(b.bottom, my);
        if (al < br && ar > bl && at < bb && ab > bt) {
          const float cx = float((double(std::max(al, bl)) + double(std::min(ar, br))) / 2.0);
          const float cy = float((double(std::max(at, bt)) + double(std::min(ab, bb))) / 2.0);
          obj->ImpactX = m->ImpactX = cx;
          obj->ImpactY = m->ImpactY = cy;
          overlap = true;
        }
      }
    if (!overlap) continue;
    bool allowObj = true, allowM = true;
    obj->CanCollide(m, plat::Trunc(dist), allowObj);
    m->CanCollide(obj, plat::Trunc(dist), allowM);
    if (dist < best) {
      best = dist;
      result = m;
    }
    if (allowObj && allowM) {
      obj->Collided = true;
      m->Collided = true;
      obj->OnCollide(m);
      m->OnCollide(obj);
      if (obj->Collided) break;
    }
  }
  return result;
}

// One random scene, built the same way for either side.
struct Scene {
  TManager list, testers;
  Log log;
  std::vector<RefObject*> all;
  TestImages images;
  plat::Image* image[3];

  Scene(uint32_t seed, bool literal) {
    image[0] = nullptr;
    image[1] = images.Make(40, 8);
    image[2] = images.Make(7, 3);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    static const double scales[] = {1.0, 1.0, 0.5, 0.3, 1.5, 2.25, 0.0};
    auto make = [&](TManager& l, const std::string& name) {
      // Quarter pixels give ties in the rounding of positions.
      const float x = float(pick(480)) / 4, y = float(pick(320)) / 4;
      auto* o = new RefObject(&l, name, x, y, &log, literal);
      const int rects = pick(4);
      for (int i = 0; i < rects; ++i) {
        const int l0 = pick(30) - 10, t0 = pick(30) - 10;
        // Some rectangles are given right to left or bottom to top.
        o->AddHitRect({l0, t0, l0 + pick(40) - 8, t0 + pick(30) - 6});
      }
      o->Scale = scales[pick(7)];
      o->Mirrored = pick(3) == 0;
      o->Image = image[pick(3)];
      o->veto = pick(5) == 0;
      o->flyOn = pick(3) == 0;
      const int effect = pick(6);
      o->onCollide = [effect](StubObject& self, TPreObjekt* other) {
        self.Note("impact " + std::to_string(self.ImpactX) + "," + std::to_string(self.ImpactY));
        if (effect == 1) self.X += 3.5f;     // pushed away
        if (effect == 2) self.Scale *= 0.5;  // shrinks
        if (effect == 3) other->Dead = true;
        if (effect == 4) self.Mirrored = !self.Mirrored;
      };
      all.push_back(o);
    };
    const int members = 10 + pick(40);
    for (int i = 0; i < members; ++i) make(list, "m" + std::to_string(i));
    const int tested = 5 + pick(20);
    for (int i = 0; i < tested; ++i) make(testers, "t" + std::to_string(i));
    list.CollideCalls = pick(2) ? 1 : list.WarmUp + 1;
  }
  ~Scene() {
    list.Clear();
    testers.Clear();
    FlushGraveyard();
  }

  // Every tester against the list, twice (the second round meets Collided members); the
  // results go into the log.
  template <class F>
  void Run(F collide) {
    for (int round = 0; round < 2; ++round)
      for (TPreObjekt* t = testers.First; t; t = t->Next) {
        TPreObjekt* r = collide(list, t);
        log.push_back("result " + StubObject::NameOf(t) + " " + (r ? StubObject::NameOf(r) : "-"));
      }
    for (RefObject* o : all) {
      std::string s = "state " + o->name + (o->Collided ? " c" : " -") + (o->Dead ? " d" : " -");
      for (int i = 1; i <= o->RectCount; ++i) {
        const plat::Rect& r = o->WorldRects[i];
        s += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom);
      }
      log.push_back(s);
    }
  }
};

TEST(CollideReference, RandomScenesMatchTheLiteralRule) {
  ResetGameState();
  int meetings = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Scene game(seed, false), literal(seed, true);
    game.Run([](TManager& l, TPreObjekt* o) { return l.Collide(o); });
    literal.Run([](TManager& l, TPreObjekt* o) { return LiteralCollide(l, o); });
    ASSERT_EQ(game.log, literal.log) << "seed " << seed;
    meetings += int(Meetings(game.log).size());
  }
  // The scenes must actually collide for the comparison to mean anything.
  EXPECT_GT(meetings, 1000);
  ResetGameState();
}

}  // namespace
