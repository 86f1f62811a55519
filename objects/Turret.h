// A rotating gun mounted on a unit or on the emplacement: placed, tinted and drawn by its
// owner, turning toward its target and firing its single weapon by itself.
#pragma once
#include "Enemy.h"

class TTurret : public TShootingEnemy {
 public:
  TTurret(TManager* manager, const plat::Point2& position);
  ~TTurret() override;

  // Aim and fire.
  void Move() override;
  // The owner draws the turret (DrawTurret).
  void Draw() override {}

  // Top-left corner at p; the muzzle follows the barrel's last angle.
  void SetPosition(const plat::Point2& p);
  void DrawTurret();

  // The mount holding this turret, nullptr when none (kept by TTurretMounts).
  RTurretMount* Mount = nullptr;
};
