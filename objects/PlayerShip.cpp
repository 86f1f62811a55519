/*
 * Runs the player's gun emplacement. ApplyEquipment turns the chosen equipment records into limits
 * and fills the gauges, Move refills energy, shield and rockets tick by tick, and the fire methods
 * spend energy and rockets. Shots leave from turrets that CreateTurrets copies from the unit type
 * ShipTypes[1], so that type must be loaded before the ship is built. When HP runs out, Move calls
 * Destroyed, which sets GameOver and frees the turrets; after that the fire methods find no mount
 * to shoot from.
 */
#include "PlayerShip.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Canvas.h"
#include "Images.h"
#include "Numbers.h"
#include "Particles.h"
#include "Strela.h"
#include "Texts.h"
#include "Turret.h"

// ---------------------------------------------------------------------------------------------
// Equipment records

namespace {

template <class T, int N>
const T& Record(const Table1<T, N>& table, int32_t count, int32_t i) {
  static const T missing{};
  // An index outside the loaded records or the table yields a shared default record, so callers
  // can read fields without checking. The count is tested as well as N because slots above it hold
  // no loaded record.
  if (i < 1 || i > count || i > N) return missing;
  return table[i];
}

// One particle of the emplacement's bursts, in the upper particle layer.
plat::ImageParticle* BurstParticle(int32_t pattern, const plat::Color (&colours)[4], int32_t life,
                                   float x, float y) {
  plat::ParticleEngine* engine = GameParticles2;
  if (!engine) return nullptr;
  auto p = std::make_unique<plat::ImageParticle>();
  p->z = 500;
  // The engine owns the particle from here on; the returned pointer is for setting its motion.
  auto* particle = engine->Add(std::move(p));
  particle->SetImage(ParticleImage);
  particle->pattern = pattern;
  particle->size = {64, 64};
  particle->origin = {32, 32};
  particle->effect = 0x511;
  for (int i = 0; i < 4; ++i) particle->colors[i] = colours[i];
  particle->life = life;
  particle->fade = true;
  particle->pos = {x, y};
  return particle;
}

}  // namespace

const partPancir& ArmorRecord(int32_t i) {
  return Record(ArmorTypes, ArmorTypesCount, i);
}
const partStit& ShieldRecord(int32_t i) {
  return Record(ShieldTypes, ShieldTypesCount, i);
}
const partMotor& EngineRecord(int32_t i) {
  return Record(EngineTypes, EngineTypesCount, i);
}
const partGenerator& GeneratorRecord(int32_t i) {
  return Record(GeneratorTypes, GeneratorTypesCount, i);
}
const partZbran& PrimaryRecord(int32_t i) {
  return Record(PrimaryTypes, PrimaryTypesCount, i);
}
const partSekundarni& SecondaryRecord(int32_t i) {
  return Record(SecondaryTypes, SecondaryTypesCount, i);
}

TStrela* ProjectilePrototype(int32_t Kind) {
  return ProjectileTypes.Get(Kind);
}

// ---------------------------------------------------------------------------------------------
// TPlayerShip

TPlayerShip::TPlayerShip(TManager* manager, const plat::Point2& position)
    : TObjekt(manager, position) {
  Image = manager && manager->Images ? manager->Images->Find("SPECIAL_PlayerShip") : nullptr;
  DrawFx = 0x210;
  // Must follow the image lookup, since turret pictures are found by the hull image's name.
  CreateTurrets();
}

TPlayerShip::~TPlayerShip() {
  // Cleared only when it points here, so deleting an old ship does not drop a newer one.
  if (PlayerShip == this) PlayerShip = nullptr;
}

void TPlayerShip::CreateTurrets() {
  // Turrets still mounted from an earlier call go first.
  Turrets.FreeTurrets(MaxTurretMounts);
  const TShootingEnemy* proto = ShipTypes[1];
  // Without the prototype the count is 0, which also keeps the loop below from reading proto.
  TurretCount = proto ? std::clamp(proto->TurretCount, 0, MaxTurretMounts) : 0;
  if (!Manager) TurretCount = 0;
  const std::string stem = Image ? Image->Name() : std::string();
  for (int32_t i = 1; i <= TurretCount; ++i) {
    const RTurretMount& src = proto->Turrets[i];
    RTurretMount& m = Turrets[i];
    m.PosX = src.PosX;
    m.PosY = src.PosY;
    m.Behind = src.Behind;
    auto* t = new TTurret(Manager, {0, 0});
    Turrets.Attach(i, t);
    t->Image =
        Manager->Images ? Manager->Images->Find(stem + "_turret" + std::to_string(i)) : nullptr;
    t->Attached = true;
    t->AimAtMouse = true;
    t->Mirrored = false;
    // The prototype's mount may be empty; the new turret then keeps its own default limits and
    // weapon.
    if (const TTurret* pt = src.Turret) {
      t->MinAngle = pt->MinAngle;
      t->MaxAngle = pt->MaxAngle;
      t->MirrorMinAngle = pt->MirrorMinAngle;
      t->MirrorMaxAngle = pt->MirrorMaxAngle;
      t->AngularVelocity = pt->AngularVelocity;
      t->AngleLimited = pt->AngleLimited;
      t->Weapons[1] = pt->Weapons[1];
    }
    // The turret starts in the middle of its range: limits 20 and 100 give 60.
    t->Angle = (t->MinAngle + t->MaxAngle) / 2;
  }
}

void TPlayerShip::ApplyEquipment() {
  // These kinds follow from the upgrades and must be set before the generator and rocket records
  // are looked up below.
  Generator = Upgrades[1] ? 2 : 1;
  SecondaryKind = Upgrades[2] ? 2 : 1;
  PrimaryKind = Upgrades[3] ? 2 : 1;

  MaxHP = ArmorRecord(Armor).MaxArmor;
  HP = MaxHP;

  const partStit& shield = ShieldRecord(Shield);
  MaxShield = shield.MaxShield;
  ShieldValue = MaxShield;
  // The recharge is a percentage of capacity per 60 ticks: capacity 200 and recharge 6 give 0.2
  // per tick. Energy uses the same formula.
  ShieldRegen = MaxShield / 100.0 * shield.ShieldRecharge / 60;

  LastBuyFrame = 0;

  const partMotor& engine = EngineRecord(Engine);
  EngineAccel = engine.Accel;
  EngineSpeed = engine.Speed;

  const partGenerator& generator = GeneratorRecord(Generator);
  MaxEnergy = generator.MaxEnergy;
  Energy = MaxEnergy;
  EnergyRegen = MaxEnergy / 100.0 * generator.EnergyRecharge / 60;

  Rockets = SecondaryRecord(SecondaryKind).MaxLoad;
  DrawFx = 0x210;
  GameOver = false;
  GameOverFade = 0;
  SpecialEnergy = CurrentMap.StartSupplies;
}

// Refills the three gauges to the limits set by ApplyEquipment; rockets are left as they are.
void TPlayerShip::RestoreAll() {
  HP = MaxHP;
  ShieldValue = MaxShield;
  Energy = MaxEnergy;
}

void TPlayerShip::ResetPosition() {
  // This position holds until the end of the next Move, which puts the ship at its fixed place.
  X = 50;
  Y = float(CurrentMap.PlayerStartY);
}

void TPlayerShip::Move() {
  TObjekt::Move();

  const int32_t count = std::min(TurretCount, MaxTurretMounts);
  for (int32_t i = 1; i <= count; ++i) {
    const RTurretMount& m = Turrets[i];
    if (!m.Turret) continue;
    // PosX counts from the right edge, as for a mirrored unit: hull 100, turret 20 and PosX 10
    // give X + 70.
    m.Turret->SetPosition({float(double(X) + ImageWidth() - m.Turret->ImageWidth() - m.PosX),
                           float(double(Y) + m.PosY)});
  }

  // Animation data is read from the prototype in each tick, so a change there shows at once.
  if (const TShootingEnemy* proto = ShipTypes[1]) {
    FrameCount = proto->Image ? proto->Image->PatternCount() : 0;
    FrameTime = proto->FrameTime;
  }

  // Counts the ticks since the last primary shot; FirePrimary compares it with the reload time and
  // resets it.
  ++FireTimer;

  Energy += EnergyRegen;
  if (Energy > MaxEnergy) Energy = MaxEnergy;

  const partSekundarni& rockets = SecondaryRecord(SecondaryKind);
  // The timer runs only below full load, so a full rack does not gather time towards the next
  // rocket.
  if (Rockets < rockets.MaxLoad) {
    ++RocketTimer;
    if (RocketTimer >= rockets.ReloadTime) {
      RocketTimer = 0;
      ++Rockets;
    }
  }

  ShieldValue += ShieldRegen;
  if (ShieldValue > MaxShield) ShieldValue = MaxShield;

  // Without any capacity there is nothing to wait for.
  if (MaxEnergy == 0 || Energy / MaxEnergy >= 0.15) EnergyLocked = false;

  VX = 0;
  VY = 0;
  // Whatever the base movement did, the emplacement is put back on its fixed spot with no
  // velocity.
  X = 180;
  Y = 620;

  // The GameOver test makes the explosion run once. It also skips it when the game has already
  // ended in another way, such as the death of a unit with DefeatDeath.
  if (HP <= 0 && !GameOver) Destroyed();
}

void TPlayerShip::Destroyed() {
  GameOver = true;
  Turrets.FreeTurrets(TurretCount);
  TurretCount = 0;
  static const plat::Color colours[4] = {0xFF0000FF, 0xFFFFFFFF, 0xFF00FFFF, 0xFF00AAFF};
  for (int i = 0; i < 24; ++i) {
    // Made first: the particle draws its angle before the spin and the velocity are drawn.
    plat::ImageParticle* p =
        BurstParticle(10, colours, 36, float(double(X) + 50), float(double(Y) + ViewOffsetY + 35));
    if (!p) continue;
    const int32_t spin = plat::Random(5);
    plat::Point2 v;
    RandomCirclePoint(v, 3);
    p->angularVel = float((spin - 2) * 0.01);
    // The shift by -3 throws the debris upwards, and the downward pull of 0.1 per tick cancels
    // that after 30 of its 36 ticks.
    p->vel = {v.x, v.y - 3};
    p->accel = {0, 0.1f};
  }
}

void TPlayerShip::Draw() {
  plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
  const int32_t count = std::min(TurretCount, MaxTurretMounts);
  if (canvas) {
    // At 0 HP the hull and the turrets behind it vanish, while the turrets in front are drawn as
    // long as they are mounted.
    if (HP > 0) {
      for (int32_t i = 1; i <= count; ++i)
        if (Turrets[i].Turret && Turrets[i].Behind) Turrets[i].Turret->DrawTurret();
      plat::Image* hull = Manager->Images ? Manager->Images->Find("SPECIAL_PlayerShip") : nullptr;
      canvas->Draw(hull, Frame, float(plat::Round(X)), float(plat::Round(double(Y) + ViewOffsetY)),
                   DrawFx);
    }
    for (int32_t i = 1; i <= count; ++i)
      if (Turrets[i].Turret && !Turrets[i].Behind) Turrets[i].Turret->DrawTurret();
  }
  if (ShowDebugNumbers) {
    const std::string hp = std::to_string(plat::Round(HP)) + " / " + std::to_string(MaxHP);
    TextOutLang(hp, hp, 0, plat::Round(X), plat::Round(double(Y) - 12 + ViewOffsetY), 0xFFFFFFFF,
                0xFF666666);
    const std::string shield =
        std::to_string(plat::Round(ShieldValue)) + " / " + std::to_string(MaxShield);
    TextOutLangFx(shield, shield, 0, plat::Round(X), plat::Round(double(Y) - 24 + ViewOffsetY),
                  0xFFFFFFFF, 0xFFFF6666, 0x211);
  }
}

// ---------------------------------------------------------------------------------------------
// Weapons

bool TPlayerShip::FireFromTurret(int32_t mount, int32_t Kind, int32_t Spread) {
  // Fires the caller's Kind from the muzzle and angle of the turret's first weapon slot. Returns
  // false when the mount is out of range or empty, or when the kind has no prototype.
  if (mount < 1 || mount > std::min(TurretCount, MaxTurretMounts)) return false;
  TTurret* t = Turrets[mount].Turret;
  if (!t || !ProjectilePrototype(Kind)) return false;
  const RWeapon& w = t->Weapons[1];
  t->Fire(Kind, 0, w.Angle, Spread, TPoint{w.MuzzleX, w.MuzzleY});
  return true;
}

bool TPlayerShip::FirePrimary() {
  const partZbran& weapon = PrimaryRecord(PrimaryKind);
  // Reload time, energy and the lock must all allow the shot; a refusal changes nothing.
  if (FireTimer < weapon.ReloadTime || Energy < weapon.EnergyUsage || EnergyLocked) return false;
  Energy -= weapon.EnergyUsage;
  FireTimer = 0;
  // When the rest no longer pays for another shot the weapon locks, and Move releases it at 15
  // percent of MaxEnergy, so 15 of 100. This prevents single shots fired on each bit of recharge.
  if (Energy < weapon.EnergyUsage) EnergyLocked = true;
  const RShot& shot = weapon.Shots[1];
  if (ProjectilePrototype(shot.Kind)) {
    const int32_t count = std::min(TurretCount, MaxTurretMounts);
    // All turrets fire for one energy payment, and the result of each is ignored, so an empty
    // mount does not stop the others.
    for (int32_t i = 1; i <= count; ++i) FireFromTurret(i, shot.Kind, shot.AngleRand);
  }
  return true;
}

void TPlayerShip::FireSecondary() {
  if (Rockets <= 0) return;
  // The rocket is spent before the launch, whether or not mount 1 can fire it.
  --Rockets;
  FireFromTurret(1, SecondaryRecord(SecondaryKind).Kind, 1);
}

void TPlayerShip::DashBurst() {
  static const plat::Color colours[4] = {0xFFFF0000, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFF0000};
  for (int i = 0; i < 16; ++i) {
    plat::ImageParticle* p =
        BurstParticle(2, colours, 30, float(double(X) + 50), float(double(Y) + ViewOffsetY + 35));
    if (!p) continue;
    const int32_t spin = plat::Random(5);
    plat::Point2 v;
    RandomCirclePoint(v, 2);
    p->angularVel = float((spin - 2) * 0.01);
    p->vel = v;
    // Unlike the debris in Destroyed, these particles get neither an upward shift nor a pull, so
    // they drift evenly outwards.
    p->accel = {0, 0};
  }
}
