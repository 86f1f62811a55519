/*
 * Runs a shot from its first move to its impact: fades, fuses, steering, trail particles, damage,
 * bursts and drawing. TObjekt::Fire creates and configures the shot; Move then moves it first and
 * works out the velocity for the next move afterwards. OnCollide handles a struck target, and Move
 * also calls it with the shot itself when a fuse goes off. It may fire further shots through Fire
 * and throw particles through ThrowBurst. A shot ends by setting Dead, which does not stop the
 * Move in progress. Trails and bursts share the GameParticles2 layer.
 */
#include "Strela.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "Canvas.h"
#include "Images.h"
#include "Numbers.h"
#include "Particles.h"
#include "PlayerShip.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;

int VisibleW(const plat::Image* img) {
  return img ? img->VisibleWidth() : 0;
}
int VisibleH(const plat::Image* img) {
  return img ? img->VisibleHeight() : 0;
}

// Centre of an object: top-left corner plus half its visible size, halved as integers.
double CentreX(const TPreObjekt* o) {
  // The half is an integer: a visible width of 33 adds 16.
  return double(o->X) + VisibleW(o->Image) / 2;
}
double CentreY(const TPreObjekt* o) {
  return double(o->Y) + VisibleH(o->Image) / 2;
}

// Alpha byte over white.
plat::Color WhiteWithAlpha(int32_t a) {
  // The clamp keeps a value outside the byte from spilling over in the shift: 300 becomes 255,
  // fully opaque.
  return (plat::Color(std::clamp(a, 0, 255)) << 24) | 0xFFFFFFu;
}

// The rounded share of a fade, taken within -1 to 257 first: beyond the alpha range the colour
// is the same, and a share far beyond it meets no 32-bit limit.
int32_t RoundFade(double v) {
  return plat::Round(std::clamp(v, -1.0, 257.0));
}

}  // namespace

TStrela::TStrela(TManager* manager, const plat::Point2& position) : TObjekt(manager, position) {
  Image = (manager && manager->Images) ? manager->Images->Find("strela") : nullptr;
  DrawFx = 0x210;
  FlightTime = 1;
  Damage = 10;
  CollisionClass = 1;
}

void TStrela::Move() {
  TObjekt::Move();

  // This is the only limit on height; the sides get a tighter one further down, based on the image
  // width.
  if (X > 1280 || X < -256 || Y > 1024 || Y < -512) Dead = true;

  if (EMP) {
    // An EMP shot is tested against the opposing shot list, so that it can meet shots as well as
    // units.
    TManager* other = (Manager == PlayerObjects) ? EnemyShots : PlayerObjects;
    if (other) other->Collide(this);
  }

  FlightTime++;

  // The time since a fade's start is taken in floating point: a start from the type file far
  // below 0 is long past, not a wrapped negative time.
  const int32_t t = FlightTime;
  if (FadeIn > 0) {
    // Until the fade starts the shot is fully transparent. With FadeIn 32 and FadeInStart 10, the
    // alpha at time 18 is 8 / 32 * 256 = 64.
    Color = 0x00FFFFFF;
    if (t > FadeInStart)
      Color = WhiteWithAlpha(RoundFade((double(t) - FadeInStart) / FadeIn * 256));
  }
  // Comes after the fade-in, so it wins where the two overlap. With FadeOut 64 and FadeOutStart
  // 100, the alpha at time 116 is 256 - 64 = 192.
  if (FadeOut > 0 && t > FadeOutStart)
    Color = WhiteWithAlpha(256 - RoundFade((double(t) - FadeOutStart) / FadeOut * 256));

  // At 0 the fuse is off, so it goes off once: a value of 3 fires on the third move.
  if (ExplodeTimeout > 0) {
    ExplodeTimeout--;
    if (ExplodeTimeout < 1) {
      Dead = true;
      // Set before OnCollide, which then skips its ThrowBurst loop; the shots of ExplodeKind are
      // still fired.
      if (!Beam) Exploded = true;
      OnCollide(this);
    }
  }

  if (EnemyNear > 0) {
    TManager* targets = Manager ? Manager->TargetManager : nullptr;
    if (targets && targets->FindNearest(this, EnemyNear)) {
      Dead = true;
      OnCollide(this);
      // Set after OnCollide, unlike in the timed fuse, so the burst particles are thrown first.
      // The flag then holds back the trail below.
      Exploded = true;
    }
  }

  // Tells the Vampire test below that dx and dy hold the offset to a homing target found in this
  // move.
  bool haveDelta = false;
  double dx = 0, dy = 0;
  if (!HeadingLocked) {
    Angle = NormalizeAngle(Angle);
    if (Homing > 0) {
      bool haveTarget = false;
      double px = 0, py = 0;
      if (HomingTarget == 1) {
        if (PlayerShip) {
          const TPreObjekt* ship = PlayerShip;
          px = CentreX(ship);
          py = CentreY(ship);
          haveTarget = true;
        }
      } else {
        TManager* targets = Manager ? Manager->TargetManager : nullptr;
        if (TPreObjekt* target = targets ? targets->FindNearest(this, Homing) : nullptr) {
          px = CentreX(target);
          py = CentreY(target);
          haveTarget = true;
        }
      }
      if (haveTarget) {
        dx = CentreX(this) - px;
        dy = CentreY(this) - py;
        haveDelta = true;
        // Adding 90 degrees to the direction from target to shot gives the Angle that flies at the
        // target, since Angle is 180 degrees from the heading. The extra full turn keeps the value
        // positive.
        double a = std::atan2(dy, dx) + kPi / 2 + 2 * kPi;
        const double h = Angle * kDegToRad;
        // Shifts the wanted angle by a full turn when that brings it closer. With h at 10 and a at
        // 350 degrees, a becomes -10, so the shot turns back by 20 instead of forward by 340.
        if (std::fabs(h + 2 * kPi - a) < std::fabs(h - a)) a -= 2 * kPi;
        if (std::fabs(h - 2 * kPi - a) < std::fabs(h - a)) a += 2 * kPi;
        // A difference within one turning step is left alone, otherwise the shot would swing
        // around its target heading.
        if (std::fabs(h - a) > std::fabs(HomingAngleVel * kDegToRad)) {
          if (h - a > 0)
            Angle -= HomingAngleVel;
          else
            Angle += HomingAngleVel;
        }
      }
    }
    Angle = NormalizeAngle(Angle);
    // AngleAdds is the number of turns left: 10 turns with an AngleAdd of 3 bend the path by 30
    // degrees.
    if (AngleAdds > 0) {
      Angle += AngleAdd;
      AngleAdds--;
    }
    Speed += SpeedIncrease;
    if (Speed > MaxSpeed) Speed = MaxSpeed;
    const double r = (Angle + 90) * kDegToRad;
    // Until the heading is locked, the velocity is rebuilt here on every move, so a lasting change
    // must go through Angle or Speed, not VX or VY.
    VX = float(std::cos(r) * Speed);
    VY = float(std::sin(r) * Speed);
    // Locking after the first pass lets gravity build up in VY instead of being overwritten.
    // Homing, AngleAdds and SpeedIncrease no longer act from then on.
    if (HasGravity) HeadingLocked = true;
  }

  const double w = Image ? Image->PatternWidth() : 0;
  if (X > 1024 + w || X < -w) Dead = true;

  // A Grow of 999 or more leaves Scale unchanged.
  if (Grow < 999) Scale += Grow;

  if (!Exploded) {
    for (int i = 1; i <= EmitterCount && i <= MaxEmitters; i++) {
      RTrailEmitter& e = Emitters[i];
      // A period below 1 emits nothing.
      if (e.Period >= 1 && FrameCounter % e.Period == 0) EmitTrail(e);
    }
  }

  // Needs a homing target closer than Vampire. The shot dies without OnCollide, so it deals no
  // damage and throws no burst; the ship gains 10 energy, up to MaxEnergy.
  if (Vampire > 0 && haveDelta && Vampire > std::sqrt(dx * dx + dy * dy)) {
    Dead = true;
    if (PlayerShip) {
      PlayerShip->Energy = PlayerShip->Energy + 10;
      if (PlayerShip->Energy > PlayerShip->MaxEnergy) PlayerShip->Energy = PlayerShip->MaxEnergy;
    }
  }

  // The heading is locked by now, so Angle follows the curved path instead. Falling straight down,
  // atan2 gives 90 and Angle becomes 0, the reverse of the Angle + 90 used for velocity.
  if (HasGravity) Angle = std::atan2(double(VY), double(VX)) / kDegToRad - 90;

  VY = float(double(VY) + Gravity);
}

void TStrela::EmitTrail(RTrailEmitter& e) {
  if (!GameParticles2 || ParticleLayerFull(GameParticles2)) return;
  auto p = std::make_unique<plat::ImageParticle>();
  p->engine = GameParticles2;
  p->z = 500;
  p->SetImage(ParticleImage);
  p->pattern = e.Particle;
  p->size = {float(e.Size), float(e.Size)};
  p->origin = {float(e.Size / 2.0), float(e.Size / 2.0)};
  p->growth = {float(e.SizeIncrease), float(e.SizeIncrease)};
  p->effect = 0x511;
  // The emitter's colours count from 1, the particle's from 0.
  for (int k = 0; k < 4; k++) p->colors[k] = e.Colors[k + 1];
  p->fade = true;

  const double r = (Angle + 90) * kDegToRad;
  // The minus signs send the particles backwards, against the flight.
  double vx = -std::cos(r) * e.MainSpeed, vy = -std::sin(r) * e.MainSpeed;
  if (e.Inertia) {
    vx += VX;
    vy += VY;
  }
  p->vel = {float(vx), float(vy)};
  p->accel = {float(-std::cos(r) * e.MainAccel), float(-std::sin(r) * e.MainAccel)};
  const int32_t extra = plat::Random(e.RandomRange);
  p->life = plat::Add32(e.Range, extra);

  const int hw = VisibleW(Image) / 2, hh = VisibleH(Image) / 2;
  const double q = Angle * kDegToRad - kPi / 2;
  const double c = std::cos(q), s = std::sin(q);
  // Turns the emitter point with the image around its centre. For a 32 by 16 image with the point
  // at 0, 8, u is 16 and v is 0; at Angle 90 the shot flies left, q is 0 and the point lands at
  // 32, 8, the trailing end.
  const double u = double(hw) - e.X, v = double(hh) - e.Y;
  e.EmitX = plat::Round(hw + u * c - v * s);
  e.EmitY = plat::Round(hh + v * c + u * s);
  p->pos = {float(double(X) + e.EmitX), float(double(Y) + e.EmitY + ViewOffsetY)};
  // The particle is handed over here, so p must be complete before this call and not be used after
  // it.
  GameParticles2->AddParticle(std::move(p));
}

void TStrela::CanCollide(TPreObjekt* Other, int32_t, bool& Allow) {
  // Fire has already dealt a beam's damage, so beams take no part in ordinary collisions.
  Allow = !Beam;
  if (Other->CollisionClass == 3 || Other->Kind == 10) Allow = false;
}

void TStrela::OnCollide(TPreObjekt* Other) {
  // A fuse calls this with the shot itself: then only the burst effects follow.
  const bool fused = Other == this;
  double d = 0;
  if (!Immortal) Dead = true;
  if (!fused) {
    if (Bounce > 0) {
      // A bounce takes back the death set above and uses up one of the remaining bounces.
      Dead = false;
      Bounce--;
      // Negating Angle flips the horizontal part only: 30 becomes -30, so r goes from 120 to 60
      // degrees, and VX changes sign while VY stays. The step that follows moves the shot off at
      // once.
      Angle = -Angle;
      const double r = (Angle + 90) * kDegToRad;
      VX = float(std::cos(r) * Speed);
      VY = float(std::sin(r) * Speed);
      X = X + VX;
      Y = Y + VY;
    }
    if (Piercing) {
      // Must be read before Hit, which may change HP. Damage 50 against 30 HP leaves 20 and the
      // shot flies on; against 50 HP nothing is left and piercing does not save it.
      d = Damage - Other->HP;
      if (d > 0) Dead = false;
    }
    Other->Hit(Damage);
    // The damage left over is never below 0: a bouncing piercing shot that survives a sturdier
    // target would otherwise go on with negative damage and heal whatever it hits next.
    if (!Immortal) Damage = plat::Round(std::max(d, 0.0));
    if (!Other->Asteroid && Other->Ground > 0)
      Other->FreezeAmount = plat::SatAdd32(Other->FreezeAmount, Freeze);
  } else {
    // A fuse has no point of contact, so the effects start from the shot's centre.
    ImpactX = float(CentreX(this));
    ImpactY = float(CentreY(this));
  }

  // A beam that struck nothing ends without burst or sound; one that did has its impact at the far
  // end.
  if (Beam && !BeamHit) return;
  if (Beam) ImpactX = float(double(X) + BeamLength);

  if (HasDeathAnim && DeathImage && GameParticles2) {
    const int index =
        (Manager && Manager->Images) ? Manager->Images->IndexOf(DeathImage->Name()) : -1;
    // A death image that is not in the image list gives -1 and is skipped.
    if (index >= 0) {
      auto p = std::make_unique<plat::ImageParticle>();
      p->engine = GameParticles2;
      p->z = 200;
      p->SetImage(index);
      p->effect = 0x511;
      p->life = 16;
      p->size = {16, 16};
      p->origin = {8, 8};
      p->pattern = -1;
      p->fade = false;
      p->pos = {ImpactX, float(double(ImpactY) + ViewOffsetY)};
      GameParticles2->AddParticle(std::move(p));
    }
  }

  if (ExplodeCount > 0 && ExplodeKind > 0) {
    const int32_t n = ExplodeCount;
    const int32_t heading = plat::Round(Angle);
    // Angles from the type file wrap as 32-bit sums instead of overflowing.
    const int32_t base = plat::Add32(heading, ExplodeAngle);
    // With Angle 180, ExplodeAngle 0 and ExplodeAngleRand 45, the range runs from 225 to 315.
    const int32_t lo = plat::Add32(plat::Sub32(base, ExplodeAngleRand), 90);
    const int32_t hi = plat::Add32(plat::Add32(base, ExplodeAngleRand), 90);
    const TPoint centre{VisibleW(Image) / 2, VisibleH(Image) / 2};
    // TakesShot is asked before each shot, so a huge count ends as soon as the list is full.
    for (int32_t i = 1; i <= n && TakesShot(ExplodeKind, FriendlyShots); i++)
      Fire(ExplodeKind, 0, SpreadAngleRange(i, n, lo, hi), 5, centre);
  }

  if (!Exploded) {
    for (int i = 1; i <= ExplosionEmitterCount && i <= MaxEmitters; i++)
      ThrowBurst(ExplosionEmitters[i]);
  }

  PlayGameSample(DestroySound);
}

void TStrela::ThrowBurst(const RBurstEmitter& b) {
  if (!GameParticles2) return;
  // Turns Angle into the flight direction clockwise from up; the emitter's angles are added to it.
  // At Angle 10, limits of -30 and 30 give 160 to 220.
  const int32_t heading = plat::Round(Angle + 180);
  for (int32_t k = 0; k < b.BurstCount && !ParticleLayerFull(GameParticles2); k++) {
    auto p = std::make_unique<plat::ImageParticle>();
    p->engine = GameParticles2;
    p->z = 500;
    p->SetImage(ParticleImage);
    p->pattern = b.Particle;
    p->size = {float(b.Size), float(b.Size)};
    p->origin = {float(b.Size / 2.0), float(b.Size / 2.0)};
    p->growth = {float(b.SizeIncrease), float(b.SizeIncrease)};
    p->effect = 0x511;
    for (int c = 0; c < 4; c++) p->colors[c] = b.Colors[c + 1];
    p->fade = true;
    plat::Point2 v, a;
    const int32_t minAngle = plat::Add32(heading, b.MinAngle);
    const int32_t maxAngle = plat::Add32(heading, b.MaxAngle);
    // Velocity and acceleration are drawn separately within the same limits, so a particle's path
    // may bend.
    RandomVelocity(minAngle, maxAngle, v, b.Speed);
    RandomVelocity(minAngle, maxAngle, a, b.Accel);
    a.y = float(double(a.y) + b.Gravity);
    p->vel = v;
    p->accel = a;
    const int32_t extra = plat::Random(b.RandomRange);
    p->life = plat::Add32(b.Range, extra);
    p->pos = {ImpactX, float(double(ImpactY) + ViewOffsetY)};
    GameParticles2->AddParticle(std::move(p));
  }
}

// Damage does nothing to a shot; it ends through Dead.
void TStrela::Hit(double) {}

void TStrela::Draw() {
  if (NoImage || !Image) return;
  plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
  if (!canvas) return;
  const float top = float(double(Y) + ViewOffsetY);
  if (Beam) {
    const int count = Image->PatternCount();
    if (count <= 0) return;
    // FrameTime is raised to at least 1 to avoid dividing by zero. A remainder keeps the sign of a
    // negative counter, so -1 with four patterns is moved up to 3.
    int p = (FrameCounter / std::max(1, FrameTime)) % count;
    if (p < 0) p += count;
    const float h = float(Image->VisibleHeight());
    const plat::Point2 corners[4] = {
        {X, top}, {X + float(BeamLength), top}, {X + float(BeamLength), top + h}, {X, top + h}};
    const plat::Color colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    canvas->DrawQuad(Image, p, corners, colors, 0x511);
    return;
  }
  const float cx = float(CentreX(this));
  const float cy = float(CentreY(this) + ViewOffsetY);
  // DrawMode is the Direction given to Fire. Mode 0 turns the image to the flight direction; the
  // image itself points right, so modes 3 and 4 use quarter turns for up and down, and mode 1
  // mirrors it for left.
  switch (DrawMode) {
    case 0:
      canvas->DrawRot(Image, Frame, cx, cy, float((Angle + 90) * kDegToRad), float(Scale), Color,
                      DrawFx);
      break;
    case 1:
    case 2:
      canvas->DrawEx(Image, Frame, float(plat::Round(X)), float(plat::Round(top)), float(Scale),
                     Color, DrawMode == 1, DrawFx);
      break;
    case 3:
      canvas->DrawRot(Image, Frame, cx, cy, float(-kPi / 2), float(Scale), Color, DrawFx);
      break;
    case 4:
      canvas->DrawRot(Image, Frame, cx, cy, float(kPi / 2), float(Scale), Color, DrawFx);
      break;
    default:
      break;
  }
}
