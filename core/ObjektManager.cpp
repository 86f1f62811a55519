#include "ObjektManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Canvas.h"
#include "Images.h"
#include "Numbers.h"

TManager* PlayerObjects = nullptr;
TManager* EnemyShots = nullptr;
TManager* Enemies = nullptr;
TManager* Prototypes = nullptr;
TManager* FriendlyUnits = nullptr;
TManager* NeutralUnits = nullptr;
TManager* BackgroundUnits = nullptr;
TManager* NeutralShots = nullptr;
TPreObjekt* BottomZone = nullptr;

namespace {

// Integer sums and differences of rectangle edges wrap instead of overflowing (a position that
// went NaN rounds to a fixed extreme value).
using plat::Add32;
using plat::Sub32;

constexpr int32_t Mul32(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) * uint32_t(b));
}

// plat::Round without the library call, for the collision pass: adding and taking away 1.5 * 2^52
// rounds in the current rounding mode (ties to even), as nearbyint does, for |v| below 2^51.
// Values outside the 32-bit range and NaN go to plat::Round for its fixed result.
inline int32_t RoundFast(double v) {
  if (std::fabs(v) < 2147483648.0) {
    constexpr double shift = 6755399441055744.0;
    const double r = (v + shift) - shift;  // needs strict IEEE arithmetic (no -ffast-math)
    if (r < 2147483648.0) return int32_t(r);
  }
  return plat::Round(v);
}

// An exact integer as plat::Round gives it: outside the 32-bit range the fixed invalid value.
inline int32_t Fit32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : INT32_MIN;
}

// Freed objects wait here until no walk can reach them.
std::vector<TPreObjekt*>& Graveyard() {
  static std::vector<TPreObjekt*> g;
  return g;
}

// Walks running over any list; the graveyard is not emptied while one runs.
int activeWalks = 0;

}  // namespace

void FlushGraveyard() {
  if (activeWalks > 0) return;
  auto& g = Graveyard();
  // A destructor may free further objects; those are destroyed in the same call.
  while (!g.empty()) {
    std::vector<TPreObjekt*> batch;
    batch.swap(g);
    for (TPreObjekt* o : batch) delete o;
  }
}

int GraveyardSize() {
  return int(Graveyard().size());
}

// ---------------------------------------------------------------------------------------------
// TPreObjekt

TPreObjekt::TPreObjekt(TManager* manager, const plat::Point2& position)
    : Manager(manager), X(position.x), Y(position.y) {
  if (Manager) Manager->Add(this);
}

TPreObjekt::~TPreObjekt() {
  if (!freed_) Unlink();
}

void TPreObjekt::Unlink() {
  if (BottomZone == this) BottomZone = nullptr;
  if (Manager) {
    Manager->OnUnlink(this);
    Manager->Remove(this);
  }
  if (Prev) Prev->Next = Next;
  if (Next) Next->Prev = Prev;
}

void TPreObjekt::Free() {
  if (freed_) return;
  Unlink();
  freed_ = true;
  Graveyard().push_back(this);
}

void TPreObjekt::DrawHitRects() {
  if (!Manager || !Manager->Canvas) return;
  static constexpr plat::Color colors[4] = {0xAAFF00FF, 0xAA0099FF, 0xAAFF00FF, 0xAAFF99FF};
  int32_t ox = plat::Round(X);
  int32_t oy = plat::Round(double(ViewOffsetY) + double(Y));
  for (int i = 1; i <= std::min(RectCount, MaxHitRects); ++i) {
    const plat::Rect& r = WorldRects[i];
    float left = float(Add32(ox, r.left));
    float top = float(Add32(oy, r.top));
    float w = float(Sub32(r.right, r.left));
    float h = float(Sub32(r.bottom, r.top));
    plat::Point2 corners[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    Manager->Canvas->FillQuad(corners, colors, plat::fxBlend);
  }
}

void TPreObjekt::CanCollide(TPreObjekt*, int32_t, bool&) {}

void TPreObjekt::OnCollide(TPreObjekt*) {}

void TPreObjekt::Move() {
  double f = 1.0;
  if (FreezeAmount > 0) f = (120.0 - std::min(FreezeAmount, 120)) / 120.0;
  if (Mirrored)
    X = float(double(X) - double(VX) * f);
  else
    X = float(double(X) + double(VX) * f);
  Y = float(double(Y) + double(VY) * f);
  Collided = false;
  if (X > 2048 || X < -512 || Y > 768 || Y < -256) OutOfWorld = true;
}

void TPreObjekt::UpdateHitRects() {
  const int n = std::min(RectCount, MaxHitRects);
  const int32_t iw = Mirrored ? ImageWidth() : 0;
  for (int i = 1; i <= n; ++i) {
    const plat::Rect& r = Rects[i];
    int64_t w = std::abs(int64_t(r.right) - int64_t(r.left));
    int64_t h = std::abs(int64_t(r.bottom) - int64_t(r.top));
    int32_t left, top, right, bottom;
    if (Scale == 1.0) {
      // Unscaled: the same edges as the general formula, without rounding.
      left = r.left;
      top = r.top;
      right = Fit32(r.left + w);
      bottom = Fit32(r.top + h);
    } else {
      double sw = w * Scale;
      double sh = h * Scale;
      double x0 = (w - sw) * 0.5 + r.left;
      double y0 = (h - sh) * 0.5 + r.top;
      left = RoundFast(x0);
      top = RoundFast(y0);
      right = RoundFast(x0 + sw);
      bottom = RoundFast(y0 + sh);
    }
    plat::Rect& out = WorldRects[i];
    if (!Mirrored)
      out = {left, top, right, bottom};
    else
      out = {Sub32(iw, right), top, Sub32(iw, left), bottom};
  }
}

void TPreObjekt::Hit(double) {}

void TPreObjekt::AddHitRect(const plat::Rect& r) {
  if (RectCount >= MaxHitRects) return;
  ++RectCount;
  Rects[RectCount] = r;
}

int32_t TPreObjekt::ImageWidth() const {
  return Image ? Image->VisibleWidth() : 0;
}

int32_t TPreObjekt::ImageHeight() const {
  return Image ? Image->VisibleHeight() : 0;
}

plat::Point2 TPreObjekt::CenterPoint() const {
  return {float(double(X) + ImageWidth() / 2.0), float(double(Y) + ImageHeight() / 2.0)};
}

void TPreObjekt::RandomVelocity(int32_t A, int32_t B, plat::Point2& V, double Speed) {
  // Angles come from the type files: 32-bit sums and differences wrap.
  const int32_t spread = plat::Random(Sub32(B, A));
  const int32_t degrees = Sub32(Add32(A, spread), 90);
  const double a = degrees * std::numbers::pi / 180.0;
  V = {float(std::cos(a) * Speed), float(std::sin(a) * Speed)};
}

void TPreObjekt::RandomCirclePoint(plat::Point2& P, double R) {
  const int32_t drawY = plat::Random(plat::Round(R * 1000 * 2));
  const float y = float(drawY / 1000.0 - R);
  const int32_t drawSign = plat::Random(2);
  const int32_t s = 1 - 2 * drawSign;
  // The stored y may lie a hair beyond R; the root then stays 0 instead of NaN.
  const double rest = std::max(0.0, R * R - double(y) * double(y));
  P = {float(s * std::sqrt(rest)), y};
}

int32_t TPreObjekt::SpreadAngle(int32_t I, int32_t N, int32_t Start) {
  if (N == 0) return Start;
  return Add32(Start, Mul32(I, 360 / N));
}

int32_t TPreObjekt::SpreadAngleRange(int32_t I, int32_t N, int32_t A, int32_t B) {
  if (N == 0) return A;
  // The absolute value of the wrapped difference; INT32_MIN stays itself, as in 32 bits.
  const int32_t d = Sub32(B, A);
  const int32_t span = d < 0 ? Sub32(0, d) : d;
  const int32_t step = N == -1 ? Sub32(0, span) : span / N;
  return Add32(A, Mul32(I, step));
}

// ---------------------------------------------------------------------------------------------
// TManager

// One running walk over a list. When the member being visited is freed, the walk resumes at the
// successor it had then (kept up to date while further members are freed or appended).
struct TManager::Walk {
  TPreObjekt* current = nullptr;
  TPreObjekt* resume = nullptr;
  bool currentGone = false;
  Walk* outer = nullptr;
};

template <class F>
void TManager::Walk_(F&& visit) {
  Walk w;
  w.outer = walks_;
  walks_ = &w;
  ++activeWalks;
  struct Pop {
    TManager* m;
    Walk* w;
    ~Pop() {
      m->walks_ = w->outer;
      --activeWalks;
    }
  } pop{this, &w};
  TPreObjekt* m = First;
  while (m) {
    w.current = m;
    w.currentGone = false;
    if (!visit(m)) return;
    m = w.currentGone ? w.resume : m->Next;
  }
}

void TManager::OnUnlink(TPreObjekt* Obj) {
  for (Walk* w = walks_; w; w = w->outer) {
    if (w->current == Obj && !w->currentGone) {
      w->currentGone = true;
      w->resume = Obj->Next;
    } else if (w->currentGone && w->resume == Obj) {
      w->resume = Obj->Next;
    }
  }
}

TManager::TManager() = default;

TManager::~TManager() {
  TPreObjekt* m = First;
  while (m) {
    TPreObjekt* next = m->Next;
    m->Manager = nullptr;
    m = next;
  }
}

void TManager::Add(TPreObjekt* Obj) {
  if (!Obj) return;
  if (!First) {
    Obj->Prev = nullptr;
    Obj->Next = nullptr;
    First = Obj;
    Last = Obj;
  } else {
    Obj->Next = nullptr;
    Obj->Prev = Last;
    Last->Next = Obj;
    Last = Obj;
  }
  ++size_;
  // A walk whose visited member is gone and that had nothing left to visit goes on here.
  for (Walk* w = walks_; w; w = w->outer)
    if (w->currentGone && !w->resume) w->resume = Obj;
}

void TManager::Remove(TPreObjekt* Obj) {
  if (Obj == Last) Last = Obj->Prev;
  if (Obj == First) First = Obj->Next;
  --size_;
}

int32_t TManager::Count() const {
  int32_t n = 0;
  for (TPreObjekt* m = First; m; m = m->Next) ++n;
  return n;
}

bool TManager::Contains(const TPreObjekt* Obj) const {
  if (!Obj) return false;
  for (TPreObjekt* m = First; m; m = m->Next)
    if (m == Obj) return true;
  return false;
}

TPreObjekt* TManager::FindNearest(TPreObjekt* Shot, double MaxDist) {
  if (!Shot) return nullptr;
  double best = 99999.0;
  TPreObjekt* result = nullptr;
  const double sx = Shot->X, sy = Shot->Y;
  const double sw = Shot->ImageWidth(), sh = Shot->ImageHeight();
  for (TPreObjekt* m = First; m; m = m->Next) {
    const double mx = m->X, my = m->Y;
    const double mw = m->ImageWidth(), mh = m->ImageHeight();
    const double dx = sx < mx ? (sx + sw) - mx : sx - (mx + mw);
    const double dy = sy < my ? (sy + sh) - my : sy - (my + mh);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < best && d < MaxDist && mx < 1024 && mx + mw > 0 && m->Ground == 0) {
      best = d;
      result = m;
    }
  }
  return result;
}

TPreObjekt* TManager::Collide(TPreObjekt* Obj) {
  if (CollideCalls <= WarmUp) {
    ++CollideCalls;
    if (CollideCalls <= WarmUp) return nullptr;
  }
  if (!Obj || Obj->IsFreed()) return nullptr;
  double best = 99999.0;
  TPreObjekt* result = nullptr;
  // The tested object's rectangles, placed at its rounded position. They are worked out again
  // only after handlers ran, since nothing else can change the object during the walk.
  plat::Rect placed[MaxHitRects];
  int on = 0;
  bool placedValid = false;
  Walk_([&](TPreObjekt* m) {
    if (m->Dead || m->Collided || m == Obj) return true;
    // The distance is taken from the positions before the rectangles are updated; the root is
    // only needed once the rectangles overlap.
    const double ddx = double(Obj->X) - double(m->X);
    const double ddy = double(Obj->Y) - double(m->Y);
    if (!placedValid) {
      Obj->UpdateHitRects();
      const int32_t ox = RoundFast(Obj->X), oy = RoundFast(Obj->Y);
      on = std::clamp(Obj->RectCount, 0, MaxHitRects);
      for (int i = 0; i < on; ++i) {
        const plat::Rect& r = Obj->WorldRects[i + 1];
        placed[i] = {Add32(r.left, ox), Add32(r.top, oy), Add32(r.right, ox), Add32(r.bottom, oy)};
      }
      placedValid = true;
    }
    m->UpdateHitRects();
    const int32_t mx = RoundFast(m->X), my = RoundFast(m->Y);
    const int mn = std::clamp(m->RectCount, 0, MaxHitRects);
    bool overlap = false;
    for (int i = 0; i < on && !overlap; ++i) {
      const plat::Rect& a = placed[i];
      for (int j = 1; j <= mn; ++j) {
        const plat::Rect& rb = m->WorldRects[j];
        const int32_t bl = Add32(rb.left, mx), br = Add32(rb.right, mx);
        const int32_t bt = Add32(rb.top, my), bb = Add32(rb.bottom, my);
        if (a.left < br && a.right > bl && a.top < bb && a.bottom > bt) {
          const int32_t il = std::max(a.left, bl), it = std::max(a.top, bt);
          const int32_t ir = std::min(a.right, br), ib = std::min(a.bottom, bb);
          const float cx = float((double(il) + double(ir)) / 2.0);
          const float cy = float((double(it) + double(ib)) / 2.0);
          Obj->ImpactX = cx;
          Obj->ImpactY = cy;
          m->ImpactX = cx;
          m->ImpactY = cy;
          overlap = true;
          break;
        }
      }
    }
    if (!overlap) return true;
    placedValid = false;  // the handlers below may move, scale or mirror the object
    const double dist = std::sqrt(ddx * ddx + ddy * ddy);
    bool allowObj = true, allowM = true;
    const int32_t d = plat::Trunc(dist);
    Obj->CanCollide(m, d, allowObj);
    m->CanCollide(Obj, d, allowM);
    if (dist < best) {
      best = dist;
      result = m;
    }
    if (allowObj && allowM) {
      Obj->Collided = true;
      m->Collided = true;
      Obj->OnCollide(m);
      m->OnCollide(Obj);
      if (Obj->Collided || Obj->IsFreed()) return false;
    } else if (Obj->IsFreed()) {
      return false;
    }
    return true;
  });
  // A member freed by the handlers is no longer in any list: nothing to report.
  if (result && result->IsFreed()) return nullptr;
  return result;
}

void TManager::CollideWith(TManager* Other) {
  if (!Other) return;
  Walk_([&](TPreObjekt* m) {
    Other->Collide(m);
    return true;
  });
}

void TManager::DrawAll() {
  Walk_([&](TPreObjekt* m) {
    if (m->Dead) return true;
    if (!m->Attached && !m->OutOfWorld) m->Draw();
    if (ShowHitRects && !m->IsFreed()) m->DrawHitRects();
    return true;
  });
}

void TManager::Clear() {
  TPreObjekt* m = Last;
  while (m) {
    TPreObjekt* prev = m->Prev;
    m->Free();
    m = prev;
  }
  First = nullptr;
  Last = nullptr;
  FlushGraveyard();
}

void TManager::ClearExcept(TPreObjekt* Keep) {
  if (!Contains(Keep)) {
    Clear();
    return;
  }
  TPreObjekt* m = Last;
  First = Keep;
  Last = Keep;
  while (m) {
    TPreObjekt* prev = m->Prev;
    if (m != Keep) m->Free();
    m = prev;
  }
  Keep->Prev = nullptr;
  Keep->Next = nullptr;
  First = Keep;
  Last = Keep;
  FlushGraveyard();
}

void TManager::ScrollAll() {
  if (ScrollStopped) return;
  const double step = CurrentMap.DefaultSpeed / 100.0;
  for (TPreObjekt* m = First; m; m = m->Next) m->X = float(double(m->X) - step);
}

void TManager::MoveAll() {
  Walk_([](TPreObjekt* m) {
    m->Move();
    return true;
  });
}

void TManager::Purge() {
  Walk_([](TPreObjekt* m) {
    ++m->Age;
    if (m->LifeTime != 0 && m->LifeTime < m->Age) m->Dead = true;
    if (m->Dead) m->Free();
    return true;
  });
}
