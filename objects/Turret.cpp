/*
 * Aims a gun at the ship or the mouse, one limited step at a time, and fires its single weapon.
 * Move turns Angle, in radians, and hands it in degrees to the weapon before firing. SetPosition
 * reads those degrees to place the muzzle, and the next Move aims from that muzzle point.
 */
#include "Turret.h"

#include <cmath>
#include <numbers>

#include "Canvas.h"
#include "Images.h"
#include "Mys.h"
#include "Numbers.h"
#include "PlayerShip.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

TTurret::TTurret(TManager* manager, const plat::Point2& position)
    : TShootingEnemy(manager, position) {
  Image = manager && manager->Images ? manager->Images->Find("turret") : nullptr;
  DrawFx = 0x211;
  MaxHP = 200;
  HP = 200;
  CollisionClass = 0;
  WeaponCount = 1;
  RWeapon w;
  w.X = 5;
  w.Y = 5;
  w.Kind = 5;
  w.Direction = 0;
  w.Angle = 0;
  w.AngleRand = 0;
  w.ShotsInRow = 3;
  w.ReloadTime = 5;
  w.RowReloadTime = 30;
  Weapons[1] = w;
  AngularVelocity = 0.06;
  MinAngle = 0;
  MaxAngle = kPi / 2;
  Angle = (MinAngle + MaxAngle) / 2;
  AngleLimited = false;
  MirrorMinAngle = 0;
  MirrorMaxAngle = 0;
}

TTurret::~TTurret() {
  // The mount may already hold another turret, so its pointer is cleared only while it still
  // points here.
  if (Mount && Mount->Turret == this) Mount->Turret = nullptr;
  Mount = nullptr;
}

void TTurret::Move() {
  if (FreezeAmount >= MaxHP) return;
  const double lo = Mirrored ? MirrorMinAngle : MinAngle;
  const double hi = Mirrored ? MirrorMaxAngle : MaxAngle;

  bool haveTarget = false;
  double tx = 0, ty = 0;
  if (AimAtMouse) {
    if (MouseCursor) {
      tx = MouseCursor->X;
      // DrawTurret adds ViewOffsetY on the way to the screen, so it comes off the mouse position
      // here.
      ty = MouseCursor->Y - ViewOffsetY;
      haveTarget = true;
    }
  } else if (PlayerShip) {
    tx = double(PlayerShip->X) + 55;
    ty = double(PlayerShip->Y) + 33;
    haveTarget = true;
  }

  if (haveTarget) {
    const RWeapon& w = Weapons[1];
    const double dx = w.MuzzleX + double(X) - tx;
    const double dy = w.MuzzleY + double(Y) - ty;
    double want = std::atan2(dy, dx) - kPi / 2 + 2 * kPi;
    if (AngularVelocity > 360) {
      Angle = want;
    } else {
      // Takes the equivalent angle nearest to the current one, so the gun goes the short way: with
      // Angle 0.1 and want 6.2, want becomes about -0.08 and the gun turns back.
      if (std::fabs(want - 2 * kPi - Angle) < std::fabs(want - Angle)) want -= 2 * kPi;
      if (std::fabs(want + 2 * kPi - Angle) < std::fabs(want - Angle)) want += 2 * kPi;
      const double e = Angle - want;
      // An error within one step is left alone, or the barrel would swing to and fro across the
      // target.
      if (std::fabs(e) > std::fabs(AngularVelocity)) {
        if (e > 0) {
          if (!(AngleLimited && Angle - AngularVelocity < lo)) Angle -= AngularVelocity;
        } else {
          if (!(AngleLimited && Angle + AngularVelocity > hi)) Angle += AngularVelocity;
        }
      }
    }
  }

  Weapons[1].Angle = Angle * (180 / kPi);
  FireWeapons();
}

void TTurret::SetPosition(const plat::Point2& p) {
  X = p.x;
  Y = p.y;
  RWeapon& w = Weapons[1];
  // At 90 degrees theta is 0 and the offset is just mirrored through the centre: with an image 40
  // wide and w.X 5, ax is 15 and MuzzleX 35.
  const float theta = float(w.Angle * (kPi / 180) - kPi / 2);
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const int32_t cx = ImageWidth() / 2;
  const int32_t cy = ImageHeight() / 2;
  // Offsets from the type file: the differences are taken in floating point.
  const float ax = float(double(cx) - w.X);
  const float ay = float(double(cy) - w.Y);
  w.MuzzleX = plat::Round(cx + (ax * c - ay * s));
  w.MuzzleY = plat::Round(cy + (ay * c + ax * s));
}

void TTurret::DrawTurret() {
  plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
  if (!canvas || !Image) return;
  const float x = float(double(X) + ImageWidth() / 2);
  const float y = float(double(Y) + ImageHeight() / 2 + ViewOffsetY);
  const float angle = float(Angle + kPi / 2);
  if (Mirrored)
    canvas->DrawRotMirror(Image, Frame, x, y, angle, 1.0f, Color, DrawFx);
  else
    canvas->DrawRot(Image, Frame, x, y, angle, 1.0f, Color, DrawFx);
}
