// The base of every mission object and the object list that moves, scrolls, collides, purges
// and draws its members.
#pragma once
#include <cstdint>

#include "Data.h"
#include "Types.h"

namespace plat {
class Image;
}

inline constexpr int MaxHitRects = 5;

class TManager;

// Base of every object that lives in a mission. Made by a subclass constructor, which appends it
// to its list. Free() (never delete) removes it: it is unlinked at once and destroyed later, at a
// safe point (FlushGraveyard), so a walk over a list never touches freed memory.
class TPreObjekt {
 public:
  TPreObjekt(TManager* manager, const plat::Point2& position);
  virtual ~TPreObjekt();
  TPreObjekt(const TPreObjekt&) = delete;
  TPreObjekt& operator=(const TPreObjekt&) = delete;

  int32_t Age = 0;
  int32_t LifeTime = 0;  // 0 = unlimited
  TManager* Manager = nullptr;
  TPreObjekt* Prev = nullptr;
  TPreObjekt* Next = nullptr;
  bool Dead = false;
  bool Exploded = false;
  int32_t Phase = 0;
  int32_t Kind = 0;
  double HP = 0;
  int32_t MaxHP = 0;
  int32_t Ground = 0;
  bool Asteroid = false;
  bool Attached = false;
  int32_t TurretCount = 0;
  bool OutOfWorld = false;
  int32_t FreezeAmount = 0;
  float X = 0;
  float Y = 0;
  float VX = 0;
  float VY = 0;
  int32_t CollisionClass = 0;  // 0 none, 1 shot, 2 body, 3 pickup
  int32_t CollideDeath = 0;
  bool Collided = false;
  Table1<plat::Rect, MaxHitRects> WorldRects;
  Table1<plat::Rect, MaxHitRects> Rects;
  int32_t RectCount = 0;
  float ImpactX = 0;
  float ImpactY = 0;
  plat::Image* Image = nullptr;
  double Scale = 1.0;
  int32_t BonusKind = 0;
  bool BountyTarget = false;
  bool Mirrored = false;

  // Virtual operations, in this order.
  virtual void DrawHitRects();
  virtual void CanCollide(TPreObjekt* Other, int32_t Distance, bool& Allow);
  virtual void OnCollide(TPreObjekt* Other);
  virtual void Move();
  virtual void Draw() = 0;
  // Works out WorldRects from the object's own fields alone. Collide relies on that: it works
  // out the tested object's rectangles again only after handlers have run.
  virtual void UpdateHitRects();
  virtual void Hit(double Damage);

  // Unlink from the list now and destroy at the next FlushGraveyard. Safe to call twice and from
  // inside any handler of any pass.
  void Free();
  bool IsFreed() const { return freed_; }

  // A sixth rectangle is ignored.
  void AddHitRect(const plat::Rect& r);
  // Visible pattern width and height of Image (0 without an image).
  int32_t ImageWidth() const;
  int32_t ImageHeight() const;
  plat::Point2 CenterPoint() const;

  static void RandomVelocity(int32_t A, int32_t B, plat::Point2& V, double Speed);
  static void RandomCirclePoint(plat::Point2& P, double R);
  static int32_t SpreadAngle(int32_t I, int32_t N, int32_t Start);
  static int32_t SpreadAngleRange(int32_t I, int32_t N, int32_t A, int32_t B);

 private:
  void Unlink();
  bool freed_ = false;
};

// An object list: a doubly linked list of members that it owns.
class TManager {
 public:
  TManager();
  virtual ~TManager();  // frees nothing; members left are detached from the list
  TManager(const TManager&) = delete;
  TManager& operator=(const TManager&) = delete;

  int32_t WarmUp = 2;
  int32_t CollideCalls = 1;
  TPreObjekt* First = nullptr;
  TPreObjekt* Last = nullptr;
  plat::ParticleEngine* Particles2 = nullptr;
  plat::Canvas* Canvas = nullptr;
  plat::ImageList* Images = nullptr;
  TManager* ShotManager = nullptr;
  TManager* TargetManager = nullptr;

  virtual void Add(TPreObjekt* Obj);
  void Remove(TPreObjekt* Obj);
  int32_t Count() const;
  // The number of members without a walk: kept by Add and Remove.
  int32_t Size() const { return size_; }
  bool Contains(const TPreObjekt* Obj) const;
  TPreObjekt* FindNearest(TPreObjekt* Shot, double MaxDist);
  TPreObjekt* Collide(TPreObjekt* Obj);
  void CollideWith(TManager* Other);
  void DrawAll();
  void Clear();
  void ClearExcept(TPreObjekt* Keep);
  void ScrollAll();
  void MoveAll();
  void Purge();

 private:
  friend class TPreObjekt;
  struct Walk;
  template <class F>
  void Walk_(F&& visit);
  void OnUnlink(TPreObjekt* Obj);
  Walk* walks_ = nullptr;
  int32_t size_ = 0;
};

// Destroy every object freed since the last call. Does nothing while a walk over any list runs.
void FlushGraveyard();
// Objects freed and not yet destroyed.
int GraveyardSize();

// The eight object lists (created and linked by the shell at start-up) and the bottom zone, a
// member of NeutralUnits while a mission runs (cleared when it is freed).
extern TManager* PlayerObjects;
extern TManager* EnemyShots;
extern TManager* Enemies;
extern TManager* Prototypes;
extern TManager* FriendlyUnits;
extern TManager* NeutralUnits;
extern TManager* BackgroundUnits;
extern TManager* NeutralShots;
extern TPreObjekt* BottomZone;
