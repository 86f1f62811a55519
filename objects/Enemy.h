// Units: the unit base with its movement modes, ramming and death, the weapon bursts, and the
// shooting unit with tints, turrets, stop line, sprite layers and drawing.
#pragma once
#include <cstdint>
#include <string>

#include "Data.h"
#include "ObjektManager.h"
#include "Sprite.h"

namespace plat {
class Image;
}

class TTurret;

inline constexpr int MaxSpriteLayers = 8;
inline constexpr int MaxTurretMounts = 8;

// One extra animated layer drawn over a unit's hull.
struct RSpriteLayer {
  int32_t Frame = 0;
  int32_t FrameCount = 0;
  int32_t FrameTime = 0;  // the pattern changes every FrameTime + 1 ticks
  int32_t FrameTimer = 0;
  bool FrameBack = false;
  bool FrameRepeat = false;  // ping-pong instead of wrapping
  int32_t DrawFx = 0;
  plat::Image* Image = nullptr;
  int32_t PosX = 0;  // offset from the unit's top-left corner (unmirrored)
  int32_t PosY = 0;
};

// A turret mount of a unit or of the emplacement. The turret is a member of the owner's list;
// when a turret put in by TTurretMounts::Attach is destroyed, Turret here becomes nullptr.
struct RTurretMount {
  int32_t PosX = 0;
  int32_t PosY = 0;
  bool Behind = false;  // drawn before the hull
  TTurret* Turret = nullptr;
};

// Mounts 1..8. Binds each turret to its mount so that the owner and the turret may be destroyed
// in either order; the owner's destruction frees the turrets still mounted.
struct TTurretMounts {
  Table1<RTurretMount, MaxTurretMounts> Items;

  RTurretMount& operator[](int i) { return Items[i]; }
  const RTurretMount& operator[](int i) const { return Items[i]; }
  // Puts the turret into mount i (nothing when i is outside 1..8).
  void Attach(int i, TTurret* turret);
  // Frees the turrets of mounts 1..count and empties those mounts.
  void FreeTurrets(int count);
  // Forgets every turret without freeing it (the turrets then belong to no mount).
  void Detach();
  TTurretMounts() = default;
  TTurretMounts(const TTurretMounts&) = delete;
  TTurretMounts& operator=(const TTurretMounts&) = delete;
  ~TTurretMounts();
};

class TEnemy : public TObjekt {
 public:
  TEnemy(TManager* manager, const plat::Point2& position);

  int32_t Score = 0;
  std::string DestroySound;
  int32_t MoveMode = 0;
  int32_t MoveParam1 = 0;
  int32_t MoveParam2 = 0;
  int32_t MoveParam3 = 0;
  bool Descending = false;
  float AccelX = 0;
  float AccelY = 0;
  float MaxVX = 0;
  float MaxVY = 0;
  bool HasTiltImages = false;
  int32_t HitFlash = 0;
  plat::Image* BuyIcon = nullptr;
  plat::Image* NoBuyIcon = nullptr;
  int32_t LayerCount = 0;
  Table1<RSpriteLayer, MaxSpriteLayers> Layers;

  void CanCollide(TPreObjekt* Other, int32_t Distance, bool& Allow) override;
  void OnCollide(TPreObjekt* Other) override;
  void Move() override;
  void Hit(double Damage) override;

  // Applies the movement mode to the velocity.
  void UpdateMovement();
  // One tick of the burst cycle of every weapon slot.
  void FireWeapons();

 private:
  void ApproachTarget(bool snap);
  void AccelerateLeft();
  void VerticalPatrol();
  void FireSlot(const RWeapon& w);
  bool dying_ = false;  // the death sequence has started
};

class TShootingEnemy : public TEnemy {
 public:
  TShootingEnemy(TManager* manager, const plat::Point2& position);
  ~TShootingEnemy() override;

  int32_t BossStopX = 0;  // 0 or less: no stop line
  bool BossReached = false;
  bool AimAtMouse = false;
  std::string Name;
  TTurretMounts Turrets;

  void Move() override;
  void Draw() override;
  void OnDestroyed() override;

  // Creates the turret of mount n (1..8).
  void AddTurret(int32_t n);

 private:
  void EmitFrost();
  void PlaceTurrets();
  void Bob();
  void AnimateLayers();
  void DrawHull();
  void DrawTurrets(bool behind);
  void DrawMarkers();
  void DrawDebugNumbers();
};
