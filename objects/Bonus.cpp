/*
 * Runs a pickup from its placement to its reward. Contact and damage both drain HP, and once less
 * than 2 is left control passes to Collect, which pays by PickupKind, sets Dead and plays the
 * effects. Dead is the guard all three share, so later contacts or hits change nothing. The global
 * LiqueurUnit is read through LiveLiqueurUnit, so a healing pickup skips a unit that is null or
 * freed.
 */
#include "Bonus.h"

#include <algorithm>
#include <memory>

#include "Canvas.h"
#include "Effects.h"
#include "Enemy.h"
#include "Images.h"
#include "Numbers.h"
#include "Particles.h"
#include "PlayerShip.h"

TPreObjekt* LiveLiqueurUnit() {
  TPreObjekt* unit = LiqueurUnit;
  if (unit && !unit->IsFreed()) return unit;
  return nullptr;
}

void ForgetLiqueurUnit(const TPreObjekt* obj) {
  // Only addresses are compared, so obj is never dereferenced here.
  if (LiqueurUnit && static_cast<const TPreObjekt*>(LiqueurUnit) == obj) LiqueurUnit = nullptr;
}

TBonus::TBonus(TManager* manager, const plat::Point2& position, int32_t kind)
    : TObjekt(manager, position) {
  HP = 70;
  // Placed by the size of the default picture.
  const int w = Image ? Image->PatternWidth() : 0;
  const int h = Image ? Image->PatternHeight() : 0;
  X = float(double(position.x) - w / 2);
  Y = float(double(position.y) - h / 2);
  AddHitRect({4, 4, 44, 44});
  PickupKind = kind;
  CollisionClass = 2;
  const char* name = nullptr;
  switch (kind) {
    case 1:
      name = "b1";
      break;
    case 2:
      name = "b2";
      break;
    case 3:
      name = "b3";
      break;
    case 4:
      name = "b4";
      break;
    default:
      break;
  }
  // A kind outside 1 to 4 keeps the default picture, and Collect then pays nothing and shows no
  // text.
  if (name) Image = GameImages ? GameImages->Find(name) : nullptr;
  FrameCount = Image ? Image->PatternCount() : 0;
  FrameTime = 4;
  Frame = 0;
  VX = -0.25f;
  VY = 0;
}

void TBonus::CanCollide(TPreObjekt*, int32_t, bool& Allow) {
  Allow = true;
}

void TBonus::OnCollide(TPreObjekt* Other) {
  if (Dead) return;
  if (Other->CollisionClass == 2) {
    // Both sides lose the smaller HP: a fresh bonus of 70 meeting a body of 30 keeps 40, while a
    // body of 200 takes 70 and the bonus is collected.
    const double d = std::min(Other->HP, HP);
    // A body left below zero neither wears the bonus down nor is healed by it.
    if (!(d < 0)) {
      HP -= d;
      Other->Hit(d);
    }
  }
  if (HP < 2) Collect();
}

void TBonus::Hit(double Damage) {
  if (Dead) return;
  HP -= Damage;
  // Damage from any source collects the bonus too, so shooting it down still pays.
  if (HP < 2) Collect();
}

void TBonus::Collect() {
  if (Dead) return;
  const bool czech = Language == 1;
  const char* text = nullptr;
  switch (PickupKind) {
    case 1:
      text = "+ 20$";
      if (PlayerShip) PlayerShip->AddPickupMoney(20);
      break;
    case 2:
      text = "+ 30$";
      if (PlayerShip) PlayerShip->AddPickupMoney(30);
      break;
    case 3:
      // The gain is a tenth of the current HP, capped at MaxHP: with a maximum of 100, 50 becomes
      // 55 and 95 becomes 100.
      text = czech ? "+10% lik\xE9ru" : "+10% Kelvast";
      // A unit already gone heals nothing.
      if (TPreObjekt* unit = LiveLiqueurUnit())
        unit->HP = std::min(double(unit->MaxHP), unit->HP * 1.1);
      break;
    case 4:
      text = czech ? "+60 energie" : "+60 energy";
      if (PlayerShip) PlayerShip->AddSpecialEnergy(60);
      break;
    default:
      break;
  }
  if (text && Manager && Manager->Particles2)
    TText::Create(Manager->Particles2, text, 1, plat::Round(X), plat::Round(Y), 1.0, 0xFFFFFF00);

  Dead = true;

  if (GameParticles2) {
    for (int i = 0; i < 12; i++) {
      auto p = std::make_unique<plat::ImageParticle>();
      p->engine = GameParticles2;
      p->z = 500;
      p->SetImage(ParticleImage);
      p->pattern = 7;
      p->size = {48, 48};
      p->origin = {24, 24};
      p->effect = 0x511;
      p->colors[0] = 0xFFFFFFFF;
      p->colors[1] = 0xFF00FFFF;
      p->colors[2] = 0xFF00FFFF;
      p->colors[3] = 0xFFFFFFFF;
      p->angularVel = 0.1f;
      const int32_t rx = plat::Random(80);
      const int32_t ry = plat::Random(80);
      // Subtracting 3 shifts the burst towards smaller Y: draws of 40 and 40 give velocity (0,
      // -3).
      p->vel = {float((rx - 40) * 0.05), float((ry - 40) * 0.05 - 3)};
      p->accel = {0, 0};
      p->life = 32;
      p->fade = true;
      p->pos = {float(double(X) + 5), float(double(Y) + ViewOffsetY + 34)};
      GameParticles2->AddParticle(std::move(p));
    }
  }

  PlayGameSample("bonus.wav");
}

void TBonus::Draw() {
  if (GameCanvas) GameCanvas->Draw(Image, Frame, X, float(double(Y) + ViewOffsetY), 0x210);
}
