// The mission world of the shot tests plus what the unit, turret and emplacement tests need:
// units that record their shots, unit type 1 with turret mounts, and the emplacement.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Enemy.h"
#include "Mys.h"
#include "PlayerShip.h"
#include "ShotWorld.h"
#include "Turret.h"

namespace unitworld {

// One call of Fire.
struct Shot {
  int tick;
  int kind;
  int direction;
  double angle;
  int spread;
  int ox, oy;
  bool friendlyShots;
};

// A unit whose Fire only records the call.
class RecordingUnit : public TShootingEnemy {
 public:
  RecordingUnit(TManager* m, plat::Point2 p) : TShootingEnemy(m, p) {}
  void Fire(int32_t Kind, int32_t Direction, double Angle, int32_t Spread,
            const TPoint& Offset) override {
    shots.push_back({tick, Kind, Direction, Angle, Spread, Offset.x, Offset.y, FriendlyShots});
  }
  int tick = 0;
  std::vector<Shot> shots;
};

inline int CountShots(const TManager& list) {
  int n = 0;
  for (TPreObjekt* o = list.First; o; o = o->Next)
    if (dynamic_cast<TStrela*>(o)) ++n;
  return n;
}

inline int CountTurrets(const TManager& list) {
  int n = 0;
  for (TPreObjekt* o = list.First; o; o = o->Next)
    if (dynamic_cast<TTurret*>(o)) ++n;
  return n;
}

}  // namespace unitworld

class UnitWorld : public ShotWorld {
 protected:
  void SetUp() override {
    ShotWorld::SetUp();
    ShipTypes.Fill(nullptr);
    ShipTypesCount = 0;
    images.AddFromPicture(shotworld::Solid(64, 32), "unit", 64, 32);
    images.AddFromPicture(shotworld::Solid(100, 60), "SPECIAL_PlayerShip", 100, 60);
    images.AddFromPicture(shotworld::Solid(20, 10), "SPECIAL_PlayerShip_turret1", 20, 10);
    images.AddFromPicture(shotworld::Solid(30, 10), "SPECIAL_PlayerShip_turret2", 30, 10);
    images.AddFromPicture(shotworld::Solid(24, 12), "SPECIAL_PlayerShip_turret3", 24, 12);
    images.AddFromPicture(shotworld::Solid(16, 8), "unit_turret1", 16, 8);
    images.AddFromPicture(shotworld::Solid(64, 64), "particles", 16, 16);
    ParticleImage = images.IndexOf("particles");
    mouse = std::make_unique<TMys>();
    MouseCursor = mouse.get();
  }

  void TearDown() override {
    ShotWorld::TearDown();
    ShipTypes.Fill(nullptr);
    ShipTypesCount = 0;
    MouseCursor = nullptr;
    PlayerShip = nullptr;
  }

  // A unit in the given list with the 64 x 32 picture.
  template <class T = TShootingEnemy>
  T* MakeUnit(TManager& list, plat::Point2 at, double hp = 100) {
    auto* u = new T(&list, at);
    u->Image = images.Find("unit");
    u->HP = hp;
    u->MaxHP = int32_t(hp);
    u->AddHitRect({0, 0, 64, 32});
    return u;
  }

  // Unit type 1 with `mounts` turret mounts, the pattern for the emplacement's turrets.
  TShootingEnemy* MakeTypeOne(int mounts) {
    auto* p = new TShootingEnemy(&prototypes, {0, 0});
    p->Image = images.Find("unit");
    p->FrameTime = 3;
    p->TurretCount = mounts;
    for (int i = 1; i <= mounts; ++i) {
      p->AddTurret(i);
      p->Turrets[i].PosX = 10 * i;
      p->Turrets[i].PosY = 5 * i;
      p->Turrets[i].Behind = i == 2;
      TTurret* t = p->Turrets[i].Turret;
      t->MinAngle = 1.0;
      t->MaxAngle = 2.0;
      t->MirrorMinAngle = 3.0;
      t->MirrorMaxAngle = 4.0;
      t->AngularVelocity = 0.1;
      t->AngleLimited = true;
      t->Weapons[1].X = 2;
      t->Weapons[1].Y = 5;
      t->Weapons[1].Kind = 0;  // the turret's own cycle fires nothing
      t->Weapons[1].ReloadTime = 500000;
    }
    ShipTypes[1] = p;
    ShipTypesCount = std::max(ShipTypesCount, 1);
    return p;
  }

  TPlayerShip* MakeEmplacement() {
    auto* ship = new TPlayerShip(&player, {0, 0});
    PlayerShip = ship;
    return ship;
  }

  std::unique_ptr<TMys> mouse;
};
