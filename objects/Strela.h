// A shot, and every projectile prototype.
#pragma once
#include <cstdint>
#include <string>

#include "Sprite.h"

inline constexpr int MaxEmitters = 5;

// Four opaque white corner colours.
inline Table1<plat::Color, 4> WhiteCorners() {
  Table1<plat::Color, 4> t;
  t.Fill(0xFFFFFFFF);
  return t;
}

// A particle trail a shot leaves while it flies.
struct RTrailEmitter {
  int32_t Particle = 0;  // pattern of the particle image
  int32_t Period = 3;    // emit when FrameCounter mod Period = 0
  int32_t Range = 16;    // particle life
  int32_t RandomRange = 0;
  Table1<plat::Color, 4> Colors = WhiteCorners();
  double MainSpeed = 3.0;
  bool Inertia = true;
  double MainAccel = 0.0;
  int32_t X = 4;
  int32_t Y = 4;
  int32_t EmitX = 0;  // emitter point turned with the heading, written at each emission
  int32_t EmitY = 0;
  int32_t Size = 16;
  int32_t SizeIncrease = 0;
};

// A group of particles thrown out where a shot hits.
struct RBurstEmitter {
  int32_t Particle = 0;
  int32_t BurstCount = 0;
  int32_t Range = 16;
  int32_t RandomRange = 0;
  Table1<plat::Color, 4> Colors = WhiteCorners();
  double Speed = 3.0;
  double Accel = 0.0;
  double Gravity = 0.0;
  int32_t MinAngle = 0;  // degrees, relative to the reversed heading
  int32_t MaxAngle = 360;
  int32_t Size = 16;
  int32_t SizeIncrease = 0;
};

class TStrela : public TObjekt {
 public:
  TStrela(TManager* manager, const plat::Point2& position);

  int32_t DrawMode = 0;
  int32_t Damage = 0;
  bool NoImage = false;
  bool HasDeathAnim = false;
  plat::Image* DeathImage = nullptr;
  std::string CreateSound;
  std::string DestroySound;
  int32_t EmitterCount = 0;
  Table1<RTrailEmitter, MaxEmitters> Emitters;
  int32_t ExplosionEmitterCount = 0;
  Table1<RBurstEmitter, MaxEmitters> ExplosionEmitters;
  double Speed = 0;
  double MaxSpeed = 0;
  double SpeedIncrease = 0;
  bool Inertia = false;
  bool Beam = false;
  bool Immortal = false;
  double Gravity = 0;
  bool HasGravity = false;
  bool HeadingLocked = false;
  bool Piercing = false;
  int32_t Bounce = 0;
  int32_t Vampire = 0;
  bool EMP = false;
  int32_t Homing = 0;
  int32_t HomingTarget = 0;
  int32_t Freeze = 0;
  double HomingAngleVel = 0;
  double Grow = 0;
  int32_t FadeIn = 0;
  int32_t FadeInStart = 0;
  int32_t FadeOut = 0;
  int32_t FadeOutStart = 0;
  int32_t BeamLength = 0;
  bool BeamHit = false;

  void CanCollide(TPreObjekt* Other, int32_t Distance, bool& Allow) override;
  void OnCollide(TPreObjekt* Other) override;
  void Move() override;
  void Draw() override;
  void Hit(double Damage) override;

 private:
  void EmitTrail(RTrailEmitter& e);
  void ThrowBurst(const RBurstEmitter& b);
};
