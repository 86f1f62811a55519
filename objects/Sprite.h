// The sprite object every mission object derives from: heading, colour, animation, weapon
// slots and the per-type settings of units and shots.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Data.h"
#include "ObjektManager.h"
#include "Types.h"

// A point of two integers (shot offsets from a shooter's top-left corner).
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A shot list that holds this many members takes no further shots: a shot type that bursts
// into itself would otherwise fill memory within one move pass. Far above any real scene.
inline constexpr int32_t MaxListShots = 10000;

// The particle layer that holds this many takes no further trail or burst particles from shots
// (logged once): long-lived trails of a full shot list, or a burst count from the data in the
// billions, would otherwise fill memory. Far above any real scene.
inline constexpr int32_t MaxLayerParticles = 50000;
bool ParticleLayerFull(const plat::ParticleEngine* engine);

// One fixed weapon slot of a unit.
struct RWeapon {
  int32_t X = 0;        // muzzle offset from the sprite's left edge
  int32_t Y = 0;        // muzzle offset from the sprite's top edge
  int32_t MuzzleX = 0;  // offset used when firing this tick
  int32_t MuzzleY = 0;
  int32_t Kind = 0;       // projectile type number
  int32_t Direction = 0;  // 0 at Angle; 1 left, 2 right, 3 up, 4 down
  double Angle = 0;       // degrees, clockwise from up
  int32_t AngleRand = 0;  // spread handed to Fire
  int32_t ShotsInRow = 0;
  int32_t ReloadTime = 0;
  int32_t RowReloadTime = 0;
  int32_t ShotsFired = 0;
  bool InRow = false;
  int32_t PauseTimer = 0;
  int32_t ReloadTimer = 0;
};

inline constexpr int MaxWeapons = 5;

class TObjekt : public TPreObjekt {
 public:
  TObjekt(TManager* manager, const plat::Point2& position);
  ~TObjekt() override;

  double Angle = 0;
  double AngularVelocity = 0;
  double AngleAdd = 0;
  int32_t AngleAdds = 0;
  bool AngleLimited = false;
  double MinAngle = 0;
  double MaxAngle = 0;
  double MirrorMinAngle = 0;
  double MirrorMaxAngle = 0;
  plat::Color Color = 0;
  int32_t DrawFx = 0;
  int32_t ExplodeKind = 0;
  int32_t ExplodeCount = 0;
  bool Randomize = false;
  bool Trash = false;
  bool FriendlyShots = false;
  int32_t ExplodeTimeout = 0;
  int32_t ExplodeAngle = 0;
  int32_t ExplodeAngleRand = 0;
  int32_t EnemyNear = 0;
  int32_t FlightTime = 0;
  int32_t WeaponCount = 0;
  Table1<RWeapon, MaxWeapons> Weapons;
  int32_t AsteroidSize = 0;
  int32_t AsteroidColor = 0;
  bool Neutral = false;
  bool ShowHitpoints = false;
  bool DefeatDeath = false;
  bool Friendly = false;
  bool Behind = false;
  int32_t Frame = 0;
  int32_t FrameCount = 0;
  int32_t FrameTime = 0;
  int32_t FrameTimer = 0;
  bool Backwards = false;
  bool PatternRepeat = false;
  int32_t Price = 0;
  int32_t Level = 0;
  int32_t BuyKey = 0;

  // Position, freeze, animation step and turn.
  void Move() override;
  // Draw stays abstract: every concrete object draws itself.

  // One shot of projectile type Kind (nothing when the type has no prototype, or when the shot
  // list is full: MaxListShots, logged once).
  virtual void Fire(int32_t Kind, int32_t Direction, double Angle, int32_t Spread,
                    const TPoint& Offset);
  // Fire with FriendlyShots as given would make a shot of Kind: it has a prototype and its list
  // is there and not full. Bursts of many shots stop once it turns false.
  bool TakesShot(int32_t Kind, bool friendly) const;
  // The list a shot fired with FriendlyShots as given goes to.
  TManager* ShotList(bool friendly) const;
  // Hook of a unit whose hit points are gone.
  virtual void OnDestroyed() {}
};

// Plays a sound effect through AudioManager when there is one. Tests may set SampleHook to see
// every request (it is called even without an audio manager).
void PlayGameSample(const std::string& name);
extern std::function<void(const std::string&)> SampleHook;
