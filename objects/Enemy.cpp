/*
 * Runs a unit's life from steering to death. In each tick Move tints the unit, places its turrets,
 * then steers, fires and animates layers, unless a full freeze ends the tick early. Steering sets
 * a velocity according to MoveMode before the base class moves the object. Damage enters through
 * Hit, whose first lethal blow starts the death sequence: OnDestroyed frees turrets and fires
 * death shots, then bonus, score and debris follow. Turret and mount point at each other, so both
 * links must change together.
 */
#include "Enemy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Bonus.h"
#include "BuySlots.h"
#include "Effects.h"
#include "Images.h"
#include "Numbers.h"
#include "Particles.h"
#include "PlayerShip.h"
#include "Strela.h"
#include "Turret.h"

namespace {

void FloatingText(TManager* list, const std::string& text, int32_t x, int32_t y,
                  plat::Color colour) {
  if (!list || !list->Particles2) return;
  TText::Create(list->Particles2, text, 3, x, y, 1.0, colour);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Turret mounts

void TTurretMounts::Attach(int i, TTurret* turret) {
  RTurretMount* m = Items.At(i);
  if (!m) return;
  if (m->Turret && m->Turret != turret) {
    // Cut the old turret's link before freeing it: a destroyed turret empties the mount it points
    // to, and by then this mount may hold the new one.
    m->Turret->Mount = nullptr;
    m->Turret->Free();
  }
  m->Turret = turret;
  if (turret) {
    // A turret sits in one mount at a time, so moving it here empties its former mount.
    if (turret->Mount && turret->Mount != m) turret->Mount->Turret = nullptr;
    turret->Mount = m;
  }
}

void TTurretMounts::FreeTurrets(int count) {
  // Mounts above count keep their turrets, and a count over 8 is cut to the table size.
  for (int i = 1; i <= std::min(count, MaxTurretMounts); ++i) {
    RTurretMount& m = Items[i];
    TTurret* t = m.Turret;
    m.Turret = nullptr;
    if (t) {
      t->Mount = nullptr;
      t->Free();
    }
  }
}

void TTurretMounts::Detach() {
  for (RTurretMount& m : Items.items) {
    if (m.Turret) m.Turret->Mount = nullptr;
    m.Turret = nullptr;
  }
}

TTurretMounts::~TTurretMounts() {
  FreeTurrets(MaxTurretMounts);
}

// ---------------------------------------------------------------------------------------------
// TEnemy

TEnemy::TEnemy(TManager* manager, const plat::Point2& position) : TObjekt(manager, position) {
  AccelX = 0.02f;
  AccelY = 0.02f;
  MaxVX = 1.0f;
  MaxVY = 1.0f;
  VX = 0;
  VY = 0;
  Mirrored = false;
  Friendly = false;
  CollisionClass = 2;
}

void TEnemy::CanCollide(TPreObjekt*, int32_t, bool& Allow) {
  Allow = true;
}

void TEnemy::OnCollide(TPreObjekt* Other) {
  if (!Other) return;
  // A rammer deals its fixed CollideDeath and takes 1000 itself; this branch comes first, so the
  // exchange below does not apply as well.
  if (CollideDeath > 0 && Other->CollisionClass == 2) {
    Other->Hit(CollideDeath);
    Hit(1000);
  } else if (CollisionClass == 2 && Other->CollisionClass == 2) {
    // Both sides lose the smaller HP: 30 against 100 leaves 0 and 70. The value is copied before
    // the first Hit, because Hit changes the HP it was read from.
    const double d = std::min(HP, Other->HP);
    // A partner left below zero by an earlier contact: no negative damage, no healing.
    if (d < 0) return;
    Hit(d);
    Other->Hit(d);
  }
}

void TEnemy::Move() {
  UpdateMovement();
  TObjekt::Move();
}

void TEnemy::Hit(double Damage) {
  if (Damage > 0.2) HitFlash = 10;
  if (Dead || dying_) return;
  // HP is kept a whole number after each hit: from 10, damage 0.7 leaves 9, while 0.3 rounds back
  // to 10.
  HP = plat::Round(HP - Damage);
  if (HP > 0) return;

  // The death sequence runs once, even when a death shot hits this unit again.
  dying_ = true;
  OnDestroyed();
  PlayGameSample(DestroySound);

  BonusKind = 0;
  // One roll in three gives a bonus, and its kind 1 to 4 comes from a second draw, so each kind
  // has a chance of 1 in 12.
  const int32_t roll = plat::Random(3);
  if (roll == 1) {
    const int32_t kind = plat::Random(4);
    BonusKind = kind + 1;
  }
  // Cleared after the draws, so friendly and neutral units consume the same random numbers as
  // others.
  if (Friendly || Neutral) BonusKind = 0;
  if (BonusKind > 0 && Manager) new TBonus(Manager, CenterPoint(), BonusKind);

  Dead = true;
  if (PlayerShip) PlayerShip->AddKillScore(Score);
  if (Score >= 1000)
    FloatingText(Manager, std::to_string(Score), plat::Round(X), plat::Round(Y), 0xFF00FF00);
  if (BountyTarget && PlayerShip && PlayerShip->Upgrades[4]) {
    PlayerShip->AddBounty(200);
    FloatingText(Manager, "BOUNTY 200", plat::Round(X), plat::Round(Y + 20), 0xFF0000FF);
  }
  const plat::Point2 centre = CenterPoint();
  for (int i = 0; i < 20; ++i) {
    const int32_t redStep = plat::Random(2);
    const int32_t greenStep = plat::Random(2);
    // The low byte becomes 176 or 198 and the next one 132 or 154, giving four possible shades;
    // the alpha byte stays 0 because the particle's fade supplies it.
    const plat::Color colour =
        plat::Color(22 * (8 + redStep)) | (plat::Color(22 * (6 + greenStep)) << 8);
    if (GameParticles2) TFragment_pixel::Create(GameParticles2, centre, colour);
  }
}

void TEnemy::AccelerateLeft() {
  VX -= AccelX;
  // The test uses the magnitude, so a speed over the limit to the right also becomes -MaxVX.
  if (std::fabs(VX) > MaxVX) VX = -MaxVX;
}

void TEnemy::VerticalPatrol() {
  if (Descending) {
    VY += AccelY;
    if (VY > MaxVY) VY = MaxVY;
  } else {
    VY -= AccelY;
    if (VY < -MaxVY) VY = -MaxVY;
  }
}

// Steers left and up or down so that both axes arrive together. k is the time the slower axis
// needs at full speed, and each axis is limited to its distance divided by k. With distances 100
// and 50 and both maxima 1, k is 100 and the limits are 1 and 0.5. Callers use it while X >=
// MoveParam1, which is why VX only accelerates left.
void TEnemy::ApproachTarget(bool snap) {
  const double dx = std::fabs(double(MoveParam1) - double(X));
  const double dy = std::fabs(double(MoveParam2) - double(Y));
  // A zero maximum would divide by zero below; the replacement stays in the unit for later ticks.
  if (MaxVX == 0) MaxVX = 0.1f;
  if (MaxVY == 0) MaxVY = 0.1f;
  const double k = std::max(dx / double(MaxVX), dy / double(MaxVY));
  // Both distances 0: there is no limit to compare with in this tick.
  const bool limited = k != 0;
  const double limX = limited ? std::fabs(dx / k) : 0;
  const double limY = limited ? std::fabs(dy / k) : 0;

  VX -= AccelX;
  if (limited && std::fabs(double(VX)) > limX) VX = float(-limX);
  if (double(MoveParam2) < double(Y)) {
    VY -= AccelY;
    if (limited && std::fabs(double(VY)) > limY) VY = float(-limY);
  } else {
    VY += AccelY;
    if (limited && std::fabs(double(VY)) > limY) VY = float(limY);
  }
  // Within less than 1 of the target height the unit is put exactly on it, which ends the swinging
  // around the line.
  if (snap && NearlyEqual(Y, MoveParam2)) {
    Y = float(MoveParam2);
    VY = 0;
  }
}

void TEnemy::UpdateMovement() {
  switch (MoveMode) {
    case 0:
      // A unit that is already faster than MaxVX keeps its speed; AccelerateLeft would clamp it.
      if (std::fabs(VX) <= MaxVX) AccelerateLeft();
      break;
    case 1:
    case 2:
      // Modes 1 and 2 differ only in snapping to the target height. Once past MoveParam1 the unit
      // flies on to the left.
      if (X >= MoveParam1)
        ApproachTarget(MoveMode == 1);
      else
        AccelerateLeft();
      break;
    case 3:
    case 4:
      // Modes 3 and 4 approach in the same way, then brake to a horizontal stop beyond MoveParam1.
      if (X >= MoveParam1) {
        ApproachTarget(true);
        break;
      }
      VX += AccelX;
      if (VX > 0) VX = 0;
      if (MoveMode == 4) {
        // Mode 4 turns round at MoveParam2 plus or minus MoveParam3: 300 and 50 give a patrol
        // between 250 and 350.
        if (double(Y) > double(MoveParam2) + MoveParam3) Descending = false;
        if (double(Y) < double(MoveParam2) - MoveParam3) Descending = true;
        VerticalPatrol();
      }
      break;
    case 5: {
      if (std::fabs(VX) <= MaxVX) AccelerateLeft();
      // Mode 5 patrols between the two parameters while flying left; taking max and min lets them
      // be given in either order.
      const int32_t hi = std::max(MoveParam1, MoveParam2);
      const int32_t lo = std::min(MoveParam1, MoveParam2);
      if (Y > hi) Descending = false;
      if (Y < lo) Descending = true;
      VerticalPatrol();
      break;
    }
    case 6:
      if (std::fabs(VX) <= MaxVX) AccelerateLeft();
      // Mode 6 chases the player's height, and without a player it keeps its vertical speed.
      if (PlayerShip) {
        if (Y > PlayerShip->Y) {
          VY -= AccelY;
          if (VY < -MaxVY) VY = -MaxVY;
        } else {
          VY += AccelY;
          if (VY > MaxVY) VY = MaxVY;
        }
      }
      break;
    case 7:
      // Mode 7 accelerates without any speed limit.
      VX += AccelX;
      VY += AccelY;
      break;
    default:
      break;
  }
}

// For a mirrored unit directions 1 and 2 swap. A free unit also reflects its angle and muzzle:
// angle 30 becomes 330, and muzzle 10 on a 64 wide image becomes 54. An attached one keeps both as
// given.
void TEnemy::FireSlot(const RWeapon& w) {
  if (!Mirrored) {
    Fire(w.Kind, w.Direction, w.Angle, w.AngleRand, TPoint{w.MuzzleX, w.MuzzleY});
    return;
  }
  int32_t d = w.Direction;
  if (d == 1)
    d = 2;
  else if (d == 2)
    d = 1;
  if (Attached)
    Fire(w.Kind, d, w.Angle, w.AngleRand, TPoint{w.MuzzleX, w.MuzzleY});
  else
    Fire(w.Kind, d, 360 - w.Angle, w.AngleRand,
         TPoint{plat::Sub32(ImageWidth(), w.MuzzleX), w.MuzzleY});
}

void TEnemy::FireWeapons() {
  const int32_t count = std::min(WeaponCount, MaxWeapons);
  for (int32_t i = 1; i <= count; ++i) {
    // To the right of 1024 neither timer advances, so a unit enters the screen with its burst
    // cycle where it stood.
    if (X > 1024) continue;
    RWeapon& w = Weapons[i];
    if (w.InRow) {
      // From 500000 upwards the reload timer stands still. Below that, the strict comparison makes
      // a shot due every ReloadTime + 1 ticks.
      if (w.ReloadTime < 500000) ++w.ReloadTimer;
      if (w.ReloadTimer > w.ReloadTime) {
        w.ReloadTimer = 0;
        if (ProjectilePrototype(w.Kind)) {
          const RWeapon shot = w;
          FireSlot(shot);
        }
        // The shot counts even when its kind has no prototype, so the burst still ends. The
        // equality test means a ShotsInRow of 0 is not met when counting up from 1, and such a
        // slot never pauses.
        ++w.ShotsFired;
        if (w.ShotsFired == w.ShotsInRow) {
          w.ShotsFired = 0;
          w.PauseTimer = 0;
          w.InRow = false;
        }
      }
    } else {
      ++w.PauseTimer;
      if (w.PauseTimer > w.RowReloadTime) {
        w.PauseTimer = 0;
        w.InRow = true;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TShootingEnemy

TShootingEnemy::TShootingEnemy(TManager* manager, const plat::Point2& position)
    : TEnemy(manager, position) {
  FriendlyShots = false;
  Color = 0xFFFFFFFF;
  FreezeAmount = 0;
  // A random offset keeps units of the same kind from bobbing in step.
  const int32_t phase = plat::Random(400);
  Phase = phase;
}

TShootingEnemy::~TShootingEnemy() {
  ForgetLiqueurUnit(this);
}

void TShootingEnemy::EmitFrost() {
  plat::ParticleEngine* engine = GameParticles2;
  if (!engine) return;
  // The particle draws its angle when it is made; the frost's own draws follow.
  auto made = std::make_unique<plat::ImageParticle>();
  made->z = 500;
  auto* frost = engine->Add(std::move(made));
  const int32_t sizeDraw = plat::Random(100);
  // Sizes run from 8.24 for a draw of 0 to 32 for a draw of 99.
  const double s = 8 + 0.24 * (sizeDraw + 1);
  const int32_t vxDraw = plat::Random(100);
  const int32_t vyDraw = plat::Random(100);
  const int32_t spinDraw = plat::Random(100);
  const int32_t xDraw = plat::Random(ImageWidth());
  const int32_t yDraw = plat::Random(ImageHeight());

  frost->SetImage(ParticleImage);
  frost->pattern = 15;
  frost->size = {float(s), float(s)};
  frost->origin = {float(s / 2), float(s / 2)};
  frost->vel = {float((vxDraw - 50) * 0.02), float((vyDraw - 50) * 0.02)};
  frost->angularVel = float((spinDraw - 50) * 0.002);
  frost->effect = 0x511;
  frost->fade = true;
  frost->pos = {float(double(X) + xDraw), float(double(Y) + ViewOffsetY + yDraw)};
  frost->life = 24;
  frost->colors[0] = 0xFFFFCCCC;
  frost->colors[1] = 0xFFCC9999;
  frost->colors[2] = 0xFFFF99AA;
  frost->colors[3] = 0xFFDD9988;
}

// Hands the hull's flash, freeze, tint and mirroring to its turrets and moves them along. When
// mirrored, PosX counts from the right edge: a 100 wide hull, a 20 wide turret and PosX 10 put the
// turret at X + 70.
void TShootingEnemy::PlaceTurrets() {
  const int32_t count = std::min(TurretCount, MaxTurretMounts);
  for (int32_t i = 1; i <= count; ++i) {
    RTurretMount& m = Turrets[i];
    TTurret* t = m.Turret;
    if (!t) continue;
    t->HitFlash = HitFlash;
    t->FreezeAmount = FreezeAmount;
    t->Color = Color;
    t->Mirrored = Mirrored;
    if (Mirrored)
      t->SetPosition(
          {float(double(X) + ImageWidth() - m.PosX - t->ImageWidth()), float(double(Y) + m.PosY)});
    else
      t->SetPosition({float(double(X) + m.PosX), float(double(Y) + m.PosY)});
  }
}

void TShootingEnemy::Bob() {
  if (Kind == 9) {
    // The argument changes every 7 ticks for kind 9 and every 50 for kind 10, and the division
    // keeps VY within a third of a pixel either way.
    const int32_t n = ((FrameCounter + Phase) / 7) % 360;
    VY = float(std::sin(double(n)) / 3);
  } else if (Kind == 10) {
    const int32_t m = ((FrameCounter + Phase) / 50) % 360;
    VX = 0;
    VY = float(std::sin(double(m)) / 3);
  }
}

void TShootingEnemy::AnimateLayers() {
  const int32_t count = std::min(LayerCount, MaxSpriteLayers);
  for (int32_t i = 1; i <= count; ++i) {
    RSpriteLayer& l = Layers[i];
    ++l.FrameTimer;
    if (l.FrameTimer <= l.FrameTime) continue;
    l.FrameTimer = 0;
    // With FrameRepeat the step past an end is taken back by 2, so end frames are not shown twice:
    // three frames run 0, 1, 2, 1, 0, 1. Without it the frame wraps to the other end.
    if (l.FrameBack) {
      --l.Frame;
      if (l.Frame < 0) {
        if (l.FrameRepeat) {
          l.FrameBack = false;
          l.Frame += 2;
        } else {
          l.Frame = l.FrameCount - 1;
        }
      }
    } else {
      ++l.Frame;
      if (l.Frame >= l.FrameCount) {
        if (l.FrameRepeat) {
          l.FrameBack = true;
          l.Frame -= 2;
        } else {
          l.Frame = 0;
        }
      }
    }
  }
}

void TShootingEnemy::Move() {
  Collided = false;

  // Freeze outranks the hit flash and clears it. With MaxHP 100, a freeze of 25 gives a share of
  // 0.25 and lowers two colour bytes to 191.
  if (FreezeAmount > 0) {
    const int32_t f = std::min(FreezeAmount, MaxHP);
    // Without hit points to compare with, any freeze is a full one.
    const double share = MaxHP > 0 ? double(f) / MaxHP : 1.0;
    const int32_t c = std::clamp(plat::Round(255 - share * 255), 0, 255);
    Color = 0xFFFF0000u | (plat::Color(c) << 8) | plat::Color(c);
    --FreezeAmount;
    HitFlash = 0;
  } else if (HitFlash > 0) {
    // The tint weakens as HitFlash counts down: at 8 the two upper colour bytes are 85, at 4 they
    // are 170.
    const int32_t c = std::clamp(plat::Round(255 - HitFlash / 12.0 * 255), 0, 255);
    Color = 0xFF0000FFu | (plat::Color(c) << 16) | (plat::Color(c) << 8);
    --HitFlash;
  } else {
    Color = 0xFFFFFFFF;
  }

  // Done before the freeze return below, so the turrets of a frozen unit still receive its tint.
  PlaceTurrets();

  // At or above MaxHP the unit is frozen solid: it neither moves, fires nor animates, and gives
  // off frost on every second frame.
  if (FreezeAmount >= MaxHP && FreezeAmount > 0) {
    if (FrameCounter % 2 == 0) EmitFrost();
    return;
  }

  Bob();
  TEnemy::Move();
  // The first Bob sets the velocity the movement starts from; this one restores it after the
  // movement mode has altered it.
  Bob();

  // Crossing the stop line halts the scrolling; OnDestroyed releases it again when this unit dies.
  if (BossStopX > 0 && X < BossStopX) {
    BossReached = true;
    ScrollStopped = true;
  }

  const int32_t weapons = std::min(WeaponCount, MaxWeapons);
  // Muzzles return to each slot's own position before firing, so a change made to them does not
  // last beyond a tick.
  for (int32_t i = 1; i <= weapons; ++i) {
    Weapons[i].MuzzleX = Weapons[i].X;
    Weapons[i].MuzzleY = Weapons[i].Y;
  }
  FireWeapons();
  AnimateLayers();
}

// Replaces whatever turret mount n held. TurretCount is not raised here, and placing and drawing
// stop at that count.
void TShootingEnemy::AddTurret(int32_t n) {
  if (Attached || !Manager) return;
  if (!Table1<RTurretMount, MaxTurretMounts>::InRange(n)) return;
  auto* t = new TTurret(Manager, {0, 0});
  Turrets.Attach(n, t);
  Turrets[n].PosX = 0;
  Turrets[n].PosY = 0;
  const std::string name = (Image ? Image->Name() : std::string()) + "_turret" + std::to_string(n);
  t->Image = Manager->Images ? Manager->Images->Find(name) : nullptr;
  t->Attached = true;
  t->AimAtMouse = AimAtMouse;
  t->Mirrored = Mirrored;
}

void TShootingEnemy::OnDestroyed() {
  BossStopX = 0;
  // Only a unit that reached its own stop line lets the scrolling resume.
  if (BossReached) ScrollStopped = false;
  Turrets.FreeTurrets(TurretCount);
  TurretCount = 0;

  // Death shots of a kind without a prototype are skipped.
  if (ProjectilePrototype(ExplodeKind)) {
    const TPoint offset{ImageWidth() / 2, ImageHeight() / 2};
    // A burst stops once its list is full: the rest would make no shot.
    for (int32_t i = 1; i <= ExplodeCount && TakesShot(ExplodeKind, Trash); ++i) {
      int32_t angle;
      if (Randomize) {
        const int32_t draw = plat::Random(360);
        angle = draw;
      } else {
        angle = SpreadAngle(i, ExplodeCount, 0);
      }
      // FriendlyShots is switched on for the death shot of a Trash unit and reset straight after
      // it.
      FriendlyShots = Trash;
      Fire(ExplodeKind, 0, angle, 5, offset);
      FriendlyShots = false;
    }
  }
  if (DefeatDeath) GameOver = true;
}
