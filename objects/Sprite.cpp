/*
 * Gives sprite objects their animation step, their turn and their way of shooting, and caps how
 * many shots and particles may pile up. Fire looks up the prototype of a shot type, gets the
 * receiving list from ShotList, copies the prototype's settings into a new TStrela and derives its
 * heading and velocity. TakesShot tests the same conditions without firing, so a burst can stop
 * early. Beams are settled inside Fire, since they strike the moment they are made.
 */
#include "Sprite.h"

#include <cmath>
#include <numbers>

#include "Bonus.h"
#include "Images.h"
#include "LogManager.h"
#include "Numbers.h"
#include "Particles.h"
#include "SAudio.h"
#include "Strela.h"

std::function<void(const std::string&)> SampleHook;

void PlayGameSample(const std::string& name) {
  // An empty name ends here, so SampleHook sees named requests only.
  if (name.empty()) return;
  if (SampleHook) SampleHook(name);
  if (AudioManager) AudioManager->PlaySample(name);
}

TObjekt::TObjekt(TManager* manager, const plat::Point2& position) : TPreObjekt(manager, position) {
  Image = (manager && manager->Images) ? manager->Images->Find("strela") : nullptr;
  DrawFx = 0x211;
  Color = 0xFFFFFFFF;
  FrameCount = 1;
  FrameTime = 1;
  Frame = 0;
  FrameTimer = 0;
  const int32_t angle = plat::Random(100);
  Angle = angle / 100.0;
  const int32_t dir = plat::Random(2);
  // A draw of 1 plays the animation in reverse; without PatternRepeat the first step from frame 0
  // then wraps to the last frame.
  Backwards = dir == 1;
}

TObjekt::~TObjekt() {
  ForgetLiqueurUnit(this);
}

void TObjekt::Move() {
  TPreObjekt::Move();
  FrameTimer++;
  // A FrameTime of 1 or less steps the animation on each move.
  if (FrameTimer >= FrameTime) {
    FrameTimer = 0;
    if (Backwards) {
      Frame--;
      if (Frame <= -1) {
        if (PatternRepeat) {
          Backwards = false;
          // Frame has just reached -1 and goes on to 1, so frame 0 is not shown twice in a row.
          Frame += 2;
        } else {
          Frame = FrameCount - 1;
        }
      }
    } else {
      Frame++;
      if (Frame >= FrameCount) {
        if (PatternRepeat) {
          Backwards = true;
          // With four frames, Frame is 4 here and drops to 2, because frame 3 was shown last.
          Frame -= 2;
        } else {
          Frame = 0;
        }
      }
    }
  }
  Angle += AngularVelocity;
}

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

int PatternW(const plat::Image* img) {
  return img ? img->PatternWidth() : 0;
}
int PatternH(const plat::Image* img) {
  return img ? img->PatternHeight() : 0;
}

// Base direction of a shot, degrees clockwise from up.
double BaseDirection(int32_t direction, double angle) {
  switch (direction) {
    case 1:
      return 270;
    case 2:
      return 90;
    case 3:
      return 0;
    case 4:
      return 180;
    default:
      return angle;
  }
}

}  // namespace

TManager* TObjekt::ShotList(bool friendly) const {
  // The result can be null, for example for an object without a manager, so it must be tested
  // before use.
  return friendly ? PlayerObjects : (Manager ? Manager->ShotManager : nullptr);
}

namespace {

// The list holds MaxListShots members (logged the first time).
bool ShotListFull(const TManager& list) {
  if (list.Size() < MaxListShots) return false;
  // One flag serves all lists: once one full list is logged, another that fills up later is not.
  static bool logged = false;
  if (!logged) {
    logged = true;
    WriteLog(
        "Seznam st\xF8"
        "el je pln\xFD (" +
        std::to_string(MaxListShots) +
        "), dal\x9A\xED st\xF8"
        "ely se nevytvo\xF8\xED");
  }
  return true;
}

}  // namespace

bool TObjekt::TakesShot(int32_t Kind, bool friendly) const {
  const TManager* list = ShotList(friendly);
  return ProjectileTypes.Get(Kind) && list && !ShotListFull(*list);
}

bool ParticleLayerFull(const plat::ParticleEngine* engine) {
  // A null engine counts as not full, so code that adds particles needs its own null test.
  if (!engine || engine->Count() < MaxLayerParticles) return false;
  static bool logged = false;
  if (!logged) {
    logged = true;
    WriteLog("Vrstva \xE8\xE1stic je pln\xE1 (" + std::to_string(MaxLayerParticles) +
             "), dal\x9A\xED \xE8\xE1stice se nevytvo\xF8\xED");
  }
  return true;
}

void TObjekt::Fire(int32_t Kind, int32_t Direction, double Angle, int32_t Spread,
                   const TPoint& Offset) {
  // Taken wide: a spread from the data of 2^30 or more still draws from the widest 32-bit range.
  const int32_t spreadDraw = plat::Random(plat::Sat32(2 * int64_t(Spread)));
  // Centres the draw around zero: a Spread of 5 draws over a width of 10, starting at -5.
  const int64_t r = int64_t(spreadDraw) - Spread;

  // A kind without a prototype fires nothing.
  TStrela* p = ProjectileTypes.Get(Kind);
  if (!p) return;
  TManager* list = ShotList(FriendlyShots);
  if (!list || ShotListFull(*list)) return;

  // Half the pattern size is taken off so that the shot is centred on the muzzle. The halves are
  // integers: a width of 33 gives 16.
  const plat::Point2 position{float(double(Offset.x) + X - PatternW(p->Image) / 2),
                              float(double(Offset.y) + Y - PatternH(p->Image) / 2)};
  // The constructor sets defaults, the image included, so the copies from the prototype must come
  // after it.
  TStrela* s = new TStrela(list, position);

  s->Damage = p->Damage;
  s->Image = p->Image;
  s->NoImage = p->NoImage;
  s->DestroySound = p->DestroySound;
  s->FrameTime = p->FrameTime;
  s->DeathImage = p->DeathImage;
  s->HasDeathAnim = p->HasDeathAnim;
  s->EmitterCount = p->EmitterCount;
  // Emitter tables count from 1, and a count above MaxEmitters is cut to the table's size.
  for (int i = 1; i <= p->EmitterCount && i <= MaxEmitters; i++) s->Emitters[i] = p->Emitters[i];
  s->ExplosionEmitterCount = p->ExplosionEmitterCount;
  for (int i = 1; i <= p->ExplosionEmitterCount && i <= MaxEmitters; i++)
    s->ExplosionEmitters[i] = p->ExplosionEmitters[i];
  s->AngleAdds = p->AngleAdds;
  s->ExplodeKind = p->ExplodeKind;
  s->ExplodeCount = p->ExplodeCount;
  s->ExplodeTimeout = p->ExplodeTimeout;
  s->EnemyNear = p->EnemyNear;
  s->ExplodeAngle = p->ExplodeAngle;
  s->ExplodeAngleRand = p->ExplodeAngleRand;
  s->DrawFx = p->DrawFx;
  s->Speed = p->Speed;
  s->MaxSpeed = p->MaxSpeed;
  s->SpeedIncrease = p->SpeedIncrease;
  s->Immortal = p->Immortal;
  s->Gravity = p->Gravity;
  s->HasGravity = p->HasGravity;
  s->Piercing = p->Piercing;
  s->Bounce = p->Bounce;
  s->EMP = p->EMP;
  s->Freeze = p->Freeze;
  s->HomingAngleVel = p->HomingAngleVel;
  s->Homing = p->Homing;
  s->Vampire = p->Vampire;
  s->HomingTarget = p->HomingTarget;
  s->FadeIn = p->FadeIn;
  s->FadeInStart = p->FadeInStart;
  s->FadeOut = p->FadeOut;
  s->FadeOutStart = p->FadeOutStart;
  s->Grow = p->Grow;
  s->Scale = p->Scale;
  s->Beam = p->Beam;

  s->FrameCount = s->Image ? s->Image->PatternCount() : 0;
  // Draw picks the orientation by this value, so a shot with a fixed direction keeps its look even
  // when Angle changes in flight.
  s->DrawMode = Direction;
  // Shots of a mirrored shooter curve the other way.
  s->AngleAdd = Mirrored ? -p->AngleAdd : p->AngleAdd;
  s->AddHitRect(p->Rects[1]);

  const double x = BaseDirection(Direction, Angle);
  // The stored Angle lies 180 degrees from the heading, and TStrela relies on that when it adds 90
  // to get the velocity. Fired up without spread, x is 0, Angle is 180 and q is 270 degrees, so VX
  // is 0 and VY is -Speed, upwards on screen.
  s->Angle = x + 180 + r;
  const double q = (x + 270 + r) * kDegToRad;
  s->VX = float(std::cos(q) * s->Speed);
  s->VY = float(std::sin(q) * s->Speed);

  if (p->Inertia) s->VX = float(double(s->VX) + VX);

  if (s->Beam) {
    // Beams hit at once, and always the hostile list.
    TPreObjekt* t = Enemies ? Enemies->Collide(s) : nullptr;
    if (t) {
      // A beam that hits ends at the middle of the target's image, not at its edge.
      const double c = double(t->X) + t->ImageWidth() / 2;
      const double length = std::fabs(c - double(s->X));
      t->Collided = true;
      t->Hit(s->Damage);
      s->BeamHit = true;
      s->BeamLength = plat::Round(length);
    } else {
      // A miss runs on to x = 1024: from X = 300 the length is 724.
      s->BeamLength = plat::Sub32(1024, plat::Round(s->X));
      s->BeamHit = false;
    }
  }

  // A shot created outside these bounds still flies but is silent.
  if (s->X > -32 && s->X < 1056 && s->Y > -32 && s->Y < 800) PlayGameSample(p->CreateSound);
}
