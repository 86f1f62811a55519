// The player's emplacement: a fixed craft at the lower left whose turrets follow the
// crosshair, with its equipment, energy, rockets, upgrades and the campaign's state.
#pragma once
#include <cstdint>

#include "Data.h"
#include "Enemy.h"
#include "Numbers.h"
#include "Sprite.h"

inline constexpr int MaxUpgrades = 9;

class TPlayerShip : public TObjekt {
 public:
  TPlayerShip(TManager* manager, const plat::Point2& position);
  ~TPlayerShip() override;

  int32_t Money = 0;
  int32_t Progress = 0;
  int32_t MissionProgress = 0;
  int32_t SpecialEnergy = 0;  // -1: the mission has none
  int32_t CampaignRound = 0;
  int32_t BountyTotal = 0;
  int32_t KillScore = 0;
  int32_t PickupMoney = 0;
  int32_t Armor = 0;
  int32_t Shield = 0;
  int32_t Engine = 0;
  int32_t Generator = 0;
  int32_t PrimaryKind = 0;
  int32_t SecondaryKind = 0;
  Table1<bool, MaxUpgrades> Upgrades;
  int32_t FireTimer = 0;
  TTurretMounts Turrets;
  double ShieldValue = 0;
  double ShieldRegen = 0;
  int32_t MaxShield = 0;
  bool EnergyLocked = false;
  double EngineAccel = 0;
  double EngineSpeed = 0;
  double Energy = 0;
  double EnergyRegen = 0;
  int32_t MaxEnergy = 0;
  int32_t RocketTimer = 0;
  int32_t Rockets = 0;
  int32_t NextMission = 0;

  void Move() override;
  void Draw() override;

  // Turrets laid out like those of unit type 1.
  void CreateTurrets();
  // Values from the equipment and upgrades; resets the per-mission state.
  void ApplyEquipment();
  void RestoreAll();
  void ResetPosition();
  // Amounts come from the data: the sums stop at the 32-bit limits.
  void AddMoney(int32_t Amount) { Money = plat::SatAdd32(Money, Amount); }
  void AddSpecialEnergy(int32_t Amount) { SpecialEnergy = plat::SatAdd32(SpecialEnergy, Amount); }
  void AddBounty(int32_t Amount) { BountyTotal = plat::SatAdd32(BountyTotal, Amount); }
  void AddKillScore(int32_t Amount) { KillScore = plat::SatAdd32(KillScore, Amount); }
  void AddPickupMoney(int32_t Amount) { PickupMoney = plat::SatAdd32(PickupMoney, Amount); }
  // KillScore + BountyTotal + PickupMoney, exact (fit it into 32 bits where it is used).
  int64_t MissionEarnings() const { return int64_t(KillScore) + BountyTotal + PickupMoney; }

  // Every turret fires the primary weapon; false when the shot was not paid for.
  bool FirePrimary();
  // Turret 1 fires one rocket.
  void FireSecondary();
  // The particle burst of a dash.
  void DashBurst();
  // The turret of the given mount fires Kind at its aim from its muzzle. False (and nothing
  // fired) when the mount holds no turret or the kind has no prototype. Used for rockets and
  // the special shot.
  bool FireFromTurret(int32_t mount, int32_t Kind, int32_t Spread);

 private:
  void Destroyed();
};

// Equipment records by index: a zero record for an index outside 1..count of its table.
const partPancir& ArmorRecord(int32_t i);
const partStit& ShieldRecord(int32_t i);
const partMotor& EngineRecord(int32_t i);
const partGenerator& GeneratorRecord(int32_t i);
const partZbran& PrimaryRecord(int32_t i);
const partSekundarni& SecondaryRecord(int32_t i);
// The prototype of a projectile kind, nullptr when the kind has none.
TStrela* ProjectilePrototype(int32_t Kind);
