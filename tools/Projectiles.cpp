// Projectile types: "data/projectiles/N/info.ini" with "shot.tga" and "death.tga". Shot
// pictures face right; glowing shots are white-hot in the middle and drawn additively.
#include "Sprites.h"

namespace gen {

namespace {

// One projectile type before it is written. Types without a death animation leave death untouched,
// and the width test in WriteProjectileTypes then skips death.tga.
struct Shot {
  int number;
  Ini ini;
  plat::Picture shot, death;
};

// A glowing bolt along the x axis of a w x h cell.
void Bolt(Canvas& c, float w, float h, Rgba col, float core) {
  c.EachAdd([=](float x, float y) {
    float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    // The 0.9 stretches the bolt a little along x: at the middle of the left and right edges d is
    // about 0.95, so a trace of light reaches the ends of the cell, while at the top and bottom
    // edges it fades to nothing.
    float d = std::sqrt(dx * dx * 0.9f + dy * dy);
    // Past this point 1 - d is negative, and raising a negative number to the power 1.5 gives NaN.
    if (d >= 1) return Rgba{};
    float k = std::pow(1 - d, 1.5f);
    // core sets how wide the white middle is. With 1.5 the colour is pure white where k is at
    // least 0.667, that is up to a d of about 0.24; with 1.8, in the laser's second frame, up to
    // about 0.32.
    Rgba o = Mix(col, Col(255, 255, 255), Clamp01(k * core));
    return Rgba{o.r, o.g, o.b, k};
  });
}

void Orb(Canvas& c, float s, Rgba col, int frame) {
  float m = s / 2;
  c.Glow(m, m, m, WithAlpha(col, 0.9f), 1.3f + 0.2f * (frame % 2));
  c.Glow(m, m, m * 0.45f, Col(255, 255, 255), 1.2f);
}

// An explosion animation of `frames` patterns, size s.
plat::Picture Burst(int s, int frames, Rgba col) {
  return Sheet(s, s, frames, [=](Canvas& c, int f) {
    // t runs from 1 / frames to exactly 1. With 4 frames it is 0.25, 0.5, 0.75 and 1, so on the
    // last frame the ring and the white centre have faded out and the coloured glow is left with
    // an alpha of 0.3.
    float t = (f + 1.f) / frames;
    float m = s / 2.f;
    c.Glow(m, m, m * (0.4f + 0.6f * t), WithAlpha(col, 1 - t * 0.7f), 1.2f);
    c.Glow(m, m, m * 0.5f * (1 - t), WithAlpha(Col(255, 255, 255), 1 - t), 1.2f);
    c.EachAdd([=](float x, float y) {
      float d = std::sqrt((x - m) * (x - m) + (y - m) * (y - m)) / m;
      // A soft ring: the brightness follows a bell curve around the radius t * 0.9, given as a
      // share of the half size. At t = 0.5 the ring is brightest 45% of the way to the edge, with
      // an alpha of 0.5 at most.
      return Rgba{col.r, col.g, col.b, std::exp(-std::pow((d - t * 0.9f) / 0.08f, 2.f)) * (1 - t)};
    });
  });
}

// Opens the Projectile section. The plain keys a type adds afterwards, such as Speed or Homing,
// belong to it, so they must come before the first call of Explode, Area, AddTrail or AddBurst,
// which open sections of their own. x and y are the size of one frame and must match the Sheet
// call.
void Proj(Ini& ini, int x, int y, int damage) {
  ini.Section("Projectile");
  ini.Key("x", x);
  ini.Key("y", y);
  ini.Key("Damage", damage);
}

// Eight digits with leading zeros after a dollar sign: kSmoke becomes $80A0A0A0. With the
// terminator that is ten characters, which fit the buffer.
std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "$%08X", v);
  return b;
}

// Filled from positional brace lists, so the order of the fields is part of every call; swapping
// two of the same type would silently move values to other keys.
struct Trail {
  int particle, period, range, randomRange;
  // Packed with red in the lowest byte, the reverse of the order Col takes: kOrange, 0xFF2080FF,
  // is red 255, green 128 and blue 32.
  uint32_t c1, c2, c3, c4;
  double speed, accel;
  int inertia, x, y, size, grow;
};
// k becomes the suffix of the section name and has to differ between the trails of one type. The
// rocket uses 1 for smoke and 2 for flame.
void AddTrail(Ini& ini, int k, const Trail& t) {
  ini.Section("Emitor" + std::to_string(k));
  ini.Key("particle", t.particle);
  ini.Key("period", t.period);
  ini.Key("range", t.range);
  ini.Key("randomrange", t.randomRange);
  ini.Key("Color1", Hex(t.c1));
  ini.Key("Color2", Hex(t.c2));
  ini.Key("Color3", Hex(t.c3));
  ini.Key("Color4", Hex(t.c4));
  ini.Float("mainspeed", t.speed);
  ini.Key("Inertia", t.inertia);
  ini.Float("mainaccel", t.accel);
  ini.Key("x", t.x);
  ini.Key("y", t.y);
  ini.Key("size", t.size);
  ini.Key("sizeincrease", t.grow);
}

struct BurstEm {
  int particle, count, range, randomRange;
  uint32_t c1, c2, c3, c4;
  double speed, accel, gravity;
  int minA, maxA, size, grow;
};
// Numbered separately from the trails, because the section prefix differs: the rocket has both
// Emitor1 and ExplosionEmitor1.
void AddBurst(Ini& ini, int k, const BurstEm& b) {
  ini.Section("ExplosionEmitor" + std::to_string(k));
  ini.Key("particle", b.particle);
  ini.Key("count", b.count);
  ini.Key("range", b.range);
  ini.Key("randomrange", b.randomRange);
  ini.Key("Color1", Hex(b.c1));
  ini.Key("Color2", Hex(b.c2));
  ini.Key("Color3", Hex(b.c3));
  ini.Key("Color4", Hex(b.c4));
  ini.Float("speed", b.speed);
  ini.Float("accel", b.accel);
  ini.Float("gravity", b.gravity);
  ini.Key("minangle", b.minA);
  ini.Key("maxangle", b.maxA);
  ini.Key("size", b.size);
  ini.Key("sizeincrease", b.grow);
}

// kind is the number of the projectile type released and count is how many. The rocket, the flak
// and the air-strike bomb release type 6. A count of 0 releases nothing, so together with a
// timeout it just ends the shot's life.
void Explode(Ini& ini, int kind, int count, int timeout, int near, int angleRand, int angle) {
  ini.Section("Explode");
  ini.Key("Kind", kind);
  ini.Key("Count", count);
  ini.Key("Timeout", timeout);
  ini.Key("EnemyNear", near);
  ini.Key("AngleRand", angleRand);
  ini.Key("Angle", angle);
}

// The rectangle is in pixels of the frame. The laser's 4, 1, 16, 6 in a 24 x 8 cell leaves 4
// pixels free at each end and 1 above and below. The section number is fixed, so a type has one
// area.
void Area(Ini& ini, int x, int y, int w, int h) {
  ini.Section("CollideArea1");
  ini.Key("x", x);
  ini.Key("y", y);
  ini.Key("w", w);
  ini.Key("h", h);
}

// Colours as $AABBGGRR.
constexpr uint32_t kOrange = 0xFF2080FF, kYellow = 0xFF40E0FF, kWhite = 0xFFFFFFFF,
                   kRed = 0xFF2020FF, kCyanC = 0xFFFFD040, kBlue = 0xFFFF8030, kGreen = 0xFF60FF80,
                   kPurple = 0xFFFF40C0, kGrey = 0xAA808080, kSmoke = 0x80A0A0A0;

std::vector<Shot> Shots() {
  std::vector<Shot> v;
  // The reference returned points into the vector and may dangle after the next add, so each type
  // is finished inside its own block before the next begins.
  auto add = [&](int n) -> Shot& {
    v.push_back(Shot{});
    v.back().number = n;
    return v.back();
  };
  {  // 1: debris of destroyed units (their default death shots)
    Shot& s = add(1);
    s.shot = Sheet(12, 12, 4, [](Canvas& c, int f) {
      c.Glow(6, 6, 6, WithAlpha(Col(255, 150, 60), 0.7f), 1.5f);
      // Steps of 45 degrees over four frames. The box looks the same after 180, so the loop closes
      // without a jump.
      c.Fill(Rotate(Box(3, 4.5f, 9, 7.5f), 6, 6, f * kPi / 4), Col(255, 230, 170));
    });
    Proj(s.ini, 12, 12, 6);
    s.ini.Key("FrameTime", 3);
    s.ini.Float("Speed", 3.5);
    s.ini.Key("FadeOut", 20);
    // Fading starts at 15 and takes 20, so it is over at 35, just before the timeout of 36 ends
    // the shot.
    s.ini.Key("FadeOutStart", 15);
    s.ini.Key("Effect", 1);
    Explode(s.ini, 0, 0, 36, 0, 180, 0);
    Area(s.ini, 2, 2, 8, 8);
  }
  {  // 2: laser bolt, the first primary weapon
    Shot& s = add(2);
    s.shot = Sheet(24, 8, 2,
                   [](Canvas& c, int f) { Bolt(c, 24, 8, Col(80, 220, 255), 1.5f + f * 0.3f); });
    s.death = Burst(16, 4, Col(90, 220, 255));
    Proj(s.ini, 24, 8, 12);
    // Deathx and Deathy must equal the size given to Burst, since they describe the frames of
    // death.tga.
    s.ini.Key("Deathx", 16);
    s.ini.Key("Deathy", 16);
    s.ini.Key("FrameTime", 3);
    s.ini.Key("CreateSound", "laser.wav");
    s.ini.Key("DestroySound", "zasah.wav");
    s.ini.Key("FadeOut", 30);
    s.ini.Key("FadeOutStart", 60);
    s.ini.Float("Speed", 13.0);
    s.ini.Key("Effect", 1);
    Area(s.ini, 4, 1, 16, 6);
    AddTrail(s.ini, 1, {6, 1, 10, 4, kCyanC, kCyanC, kBlue, kBlue, 0.8, 0.0, 0, 2, 4, 10, 0});
  }
  {  // 3: plasma, the second primary: pierces, bounces once and grows
    Shot& s = add(3);
    s.shot = Sheet(24, 24, 4, [](Canvas& c, int f) {
      c.Glow(12, 12, 12, WithAlpha(Col(110, 255, 150), 0.9f), 1.3f);
      c.Fill(Ring(12, 12, 6.5f + (f % 2), 1.2f), Col(200, 255, 210, 200));
      c.Glow(12, 12, 6, Col(255, 255, 255), 1.2f);
    });
    s.death = Burst(16, 4, Col(110, 255, 150));
    Proj(s.ini, 24, 24, 22);
    s.ini.Key("Deathx", 16);
    s.ini.Key("Deathy", 16);
    s.ini.Key("FrameTime", 4);
    s.ini.Key("CreateSound", "plasma.wav");
    s.ini.Key("DestroySound", "zasah.wav");
    s.ini.Key("Piercing", 1);
    s.ini.Key("Bounce", 1);
    s.ini.Float("Grow", 0.006);
    s.ini.Float("Speed", 9.0);
    s.ini.Key("Effect", 1);
    Area(s.ini, 5, 5, 14, 14);
    AddTrail(s.ini, 1, {0, 2, 14, 6, kGreen, kGreen, kWhite, kGreen, 0.5, 0.0, 0, 12, 12, 14, 0});
  }
  {  // 4: homing rocket with growing speed, bursting into shrapnel
    Shot& s = add(4);
    s.shot = Sheet(24, 10, 2, [](Canvas& c, int f) {
      c.Glow(4.5f, 5, 4 + 0.5f * f, Col(255, 170, 60), 1.5f);
      c.Fill(Union(Box(5, 3, 18, 7, 1.5f), Polygon({18, 3, 23, 5, 18, 7})),
             Lit(Col(220, 220, 225), 3, 7));
      c.Fill(Polygon({5, 3, 2, 0.5f, 9, 3}), Col(200, 60, 50));
      c.Fill(Polygon({5, 7, 2, 9.5f, 9, 7}), Col(200, 60, 50));
    });
    s.death = Burst(32, 8, Col(255, 150, 50));
    Proj(s.ini, 24, 10, 40);
    s.ini.Key("Deathx", 32);
    s.ini.Key("Deathy", 32);
    s.ini.Key("FrameTime", 2);
    s.ini.Key("CreateSound", "raketa.wav");
    s.ini.Key("DestroySound", "exploze1.wav");
    s.ini.Key("Homing", 600);
    s.ini.Float("HomingAngleVel", 4.0);
    s.ini.Float("Speed", 3.0);
    s.ini.Float("MaxSpeed", 11.0);
    // From 3 to the maximum of 11 in steps of 0.25 takes (11 - 3) / 0.25 = 32 increases.
    s.ini.Float("SpeedIncrease", 0.25);
    Explode(s.ini, 6, 6, 0, 0, 180, 0);
    Area(s.ini, 4, 1, 18, 8);
    AddTrail(s.ini, 1, {3, 1, 28, 10, kSmoke, kSmoke, kGrey, kGrey, 0.6, 0.0, 0, 1, 5, 14, 1});
    AddTrail(s.ini, 2, {8, 1, 6, 3, kYellow, kOrange, kOrange, kYellow, 1.5, 0.0, 0, 1, 5, 12, 0});
    AddBurst(s.ini, 1,
             {10, 10, 24, 10, kYellow, kOrange, kRed, kOrange, 2.5, -0.04, 0.0, 0, 360, 40, 1});
    AddBurst(s.ini, 2,
             {12, 8, 30, 10, kWhite, kYellow, kOrange, kYellow, 4.0, -0.06, 0.08, 0, 360, 12, 0});
  }
  {  // 5: the default turret bullet
    Shot& s = add(5);
    s.shot = Sheet(12, 12, 2, [](Canvas& c, int f) { Orb(c, 12, Col(255, 70, 50), f); });
    s.death = Burst(16, 4, Col(255, 90, 60));
    Proj(s.ini, 12, 12, 13);
    s.ini.Key("Deathx", 16);
    s.ini.Key("Deathy", 16);
    s.ini.Key("FrameTime", 4);
    s.ini.Key("CreateSound", "strela.wav");
    s.ini.Float("Speed", 4.5);
    s.ini.Key("Effect", 1);
    Area(s.ini, 2, 2, 8, 8);
  }
  {  // 6: shrapnel: fades in, bursts by itself after a while
    Shot& s = add(6);
    s.shot = Sheet(10, 10, 2, [](Canvas& c, int f) { Orb(c, 10, Col(255, 200, 80), f); });
    Proj(s.ini, 10, 10, 15);
    s.ini.Key("FrameTime", 3);
    s.ini.Key("FadeIn", 6);
    s.ini.Key("FadeOut", 14);
    s.ini.Key("FadeOutStart", 22);
    s.ini.Float("Speed", 6.0);
    s.ini.Key("Effect", 1);
    // The count of 0 ends the chain. Type 6 is what other shots release when they burst, so
    // releasing more of itself here would multiply without end.
    Explode(s.ini, 0, 0, 36, 0, 180, 0);
    Area(s.ini, 1, 1, 8, 8);
    AddTrail(s.ini, 1, {6, 2, 8, 0, kYellow, kYellow, kOrange, kOrange, 0.3, 0.0, 0, 5, 5, 8, 0});
  }
  {  // 7: flak: proximity fuse, falls, freezes ground targets, bursts with sparks
    Shot& s = add(7);
    s.shot = Sheet(16, 16, 4, [](Canvas& c, int f) {
      c.Glow(8, 8, 8, WithAlpha(Col(140, 220, 255), 0.9f), 1.4f);
      c.Fill(Circle(8, 8, 3.5f), Col(255, 255, 255));
      c.Fill(Ring(8, 8, 5.5f, 1), Col(160, 230, 255, 120 + 40 * (f % 2)));
    });
    s.death = Burst(32, 8, Col(140, 220, 255));
    Proj(s.ini, 16, 16, 25);
    s.ini.Key("Deathx", 32);
    s.ini.Key("Deathy", 32);
    s.ini.Key("FrameTime", 3);
    s.ini.Key("CreateSound", "flak.wav");
    s.ini.Key("DestroySound", "exploze1.wav");
    s.ini.Float("Gravity", 0.04);
    s.ini.Key("Freeze", 60);
    s.ini.Float("Speed", 6.5);
    s.ini.Key("Effect", 1);
    // The one type with a non-zero EnemyNear, 55, which is its proximity fuse; the timeout stays
    // 0.
    Explode(s.ini, 6, 5, 0, 55, 180, 0);
    Area(s.ini, 3, 3, 10, 10);
    AddTrail(s.ini, 1, {0, 2, 12, 4, kCyanC, kCyanC, kBlue, kBlue, 0.2, 0.0, 0, 8, 8, 10, 0});
    AddBurst(s.ini, 1,
             {15, 8, 30, 10, kWhite, kCyanC, kBlue, kCyanC, 2.0, -0.03, 0.05, 0, 360, 16, 0});
    AddBurst(s.ini, 2, {2, 1, 18, 0, kCyanC, kCyanC, kBlue, kBlue, 0.0, 0.0, 0.0, 0, 0, 40, 4});
  }
  {  // 8: gravity bomb
    Shot& s = add(8);
    // With one frame there is no FrameTime to set. Effect is left out too, as for the rocket and
    // the air-strike bomb, the other types with solid, shaded bodies.
    s.shot = Sheet(20, 12, 1, [](Canvas& c, int) {
      c.Fill(Polygon({1, 6, 5, 1, 5, 11}), Col(90, 90, 100));
      c.Fill(Union(Ellipse(11, 6, 8, 4.5f), Box(4, 4, 8, 8)), Lit(Col(110, 120, 90), 1.5f, 10.5f));
      c.Glow(16.5f, 6, 3.4f, Col(255, 80, 60), 2);
    });
    s.death = Burst(32, 8, Col(255, 140, 40));
    Proj(s.ini, 20, 12, 30);
    s.ini.Key("Deathx", 32);
    s.ini.Key("Deathy", 32);
    s.ini.Key("DestroySound", "exploze1.wav");
    s.ini.Float("Gravity", 0.07);
    s.ini.Float("Speed", 1.0);
    Area(s.ini, 3, 2, 15, 8);
    AddBurst(s.ini, 1,
             {10, 6, 22, 8, kYellow, kOrange, kRed, kOrange, 1.8, -0.03, -0.02, 0, 360, 36, 1});
  }
  {  // 9: vampire shot: homes on its target and feeds the emplacement's energy
    Shot& s = add(9);
    s.shot = Sheet(16, 16, 4, [](Canvas& c, int f) {
      c.Glow(8, 8, 8, WithAlpha(Col(230, 80, 255), 0.9f), 1.3f);
      // The cross looks the same after 90 degrees, so four steps of 22.5 make a seamless spin.
      c.Fill(Rotate(Union(Box(3, 7, 13, 9), Box(7, 3, 9, 13)), 8, 8, f * kPi / 8),
             Col(255, 220, 255));
    });
    Proj(s.ini, 16, 16, 10);
    s.ini.Key("FrameTime", 3);
    s.ini.Key("Homing", 350);
    s.ini.Key("Vampire", 18);
    s.ini.Float("HomingAngleVel", 5.0);
    s.ini.Float("Speed", 6.0);
    s.ini.Key("Effect", 1);
    Area(s.ini, 3, 3, 10, 10);
    AddTrail(s.ini, 1, {0, 2, 14, 4, kPurple, kPurple, kWhite, kPurple, 0.3, 0.0, 0, 8, 8, 12, 0});
  }
  {  // 10: spiral shot
    Shot& s = add(10);
    s.shot = Sheet(14, 14, 2, [](Canvas& c, int f) { Orb(c, 14, Col(255, 140, 40), f); });
    Proj(s.ini, 14, 14, 9);
    s.ini.Key("FrameTime", 4);
    s.ini.Float("Speed", 3.5);
    s.ini.Float("AngleVelS", 2.5);
    s.ini.Key("AngleAdds", 50);
    s.ini.Key("Effect", 1);
    Area(s.ini, 2, 2, 10, 10);
    AddTrail(s.ini, 1, {6, 3, 10, 0, kOrange, kYellow, kOrange, kYellow, 0.0, 0.0, 0, 7, 7, 8, 0});
  }
  {  // 11: EMP anti-missile: homes and also wipes out shots it meets
    Shot& s = add(11);
    s.shot = Sheet(16, 16, 4, [](Canvas& c, int f) {
      c.Glow(8, 8, 8, WithAlpha(Col(120, 160, 255), 0.7f), 1.5f);
      c.Fill(Ring(8, 8, 3 + f, 1.3f), Col(200, 220, 255));
    });
    s.death = Burst(16, 4, Col(120, 160, 255));
    Proj(s.ini, 16, 16, 15);
    s.ini.Key("Deathx", 16);
    s.ini.Key("Deathy", 16);
    s.ini.Key("FrameTime", 3);
    s.ini.Key("CreateSound", "emp.wav");
    s.ini.Key("EMP", 1);
    s.ini.Key("Homing", 300);
    s.ini.Float("HomingAngleVel", 3.0);
    s.ini.Float("Speed", 4.0);
    s.ini.Key("Effect", 1);
    Area(s.ini, 1, 1, 14, 14);
    AddTrail(s.ini, 1, {11, 3, 12, 0, kBlue, kCyanC, kBlue, kCyanC, 0.0, 0.0, 0, 8, 8, 14, 1});
  }
  {  // 12: the special beam
    Shot& s = add(12);
    s.shot = Sheet(64, 24, 4, [](Canvas& c, int f) {
      c.EachAdd([f](float x, float y) {
        // Two full waves fit into the 64 pixels, so the left and right ends match, and a quarter
        // period per frame closes the loop after four frames.
        float wave = std::sin(x / 64 * 2 * kPi * 2 + f * kPi / 2) * 2.5f;
        float d = std::fabs(y - 12 - wave * 0.4f) / 12;
        // A wide halo plus a narrow core. On the axis they add up to 1.8, which the clamp below
        // cuts to 1.
        float k = std::exp(-d * d * 6) + 0.8f * std::exp(-d * d * 60);
        Rgba col = Mix(Col(255, 90, 255), Col(255, 255, 255), Clamp01(std::exp(-d * d * 40)));
        return Rgba{col.r, col.g, col.b, Clamp01(k)};
      });
    });
    Proj(s.ini, 64, 24, 250);
    s.ini.Key("FrameTime", 2);
    s.ini.Key("CreateSound", "beam.wav");
    s.ini.Key("Beam", 1);
    s.ini.Float("Speed", 0.0);
    s.ini.Key("Effect", 1);
    Explode(s.ini, 0, 0, 24, 0, 180, 0);
    Area(s.ini, 0, 4, 64, 16);
  }
  {  // 13: air-strike bomb
    Shot& s = add(13);
    s.shot = Sheet(28, 14, 1, [](Canvas& c, int) {
      c.Fill(Polygon({1, 7, 6, 1, 6, 13}), Col(80, 80, 90));
      c.Fill(Union(Ellipse(15, 7, 11, 5.5f), Box(5, 4.5f, 10, 9.5f)),
             Lit(Col(150, 150, 130), 1.5f, 12.5f));
      c.Fill(Box(10, 5, 12, 9), Col(255, 200, 60));
    });
    s.death = Burst(32, 8, Col(255, 170, 60));
    Proj(s.ini, 28, 14, 120);
    s.ini.Key("Deathx", 32);
    s.ini.Key("Deathy", 32);
    s.ini.Key("CreateSound", "bomba.wav");
    s.ini.Key("DestroySound", "exploze2.wav");
    s.ini.Float("Gravity", 0.12);
    s.ini.Float("Speed", 6.0);
    Explode(s.ini, 6, 8, 0, 0, 180, 0);
    Area(s.ini, 4, 2, 22, 10);
    AddTrail(s.ini, 1, {3, 2, 20, 8, kSmoke, kSmoke, kGrey, kGrey, 0.4, 0.0, 0, 1, 7, 12, 1});
    AddBurst(s.ini, 1,
             {10, 14, 30, 12, kYellow, kOrange, kRed, kOrange, 3.0, -0.05, -0.03, 0, 360, 56, 1});
    AddBurst(s.ini, 2,
             {3, 10, 50, 20, kSmoke, kSmoke, kGrey, kGrey, 1.2, -0.02, -0.02, 0, 360, 30, 1});
  }
  return v;
}

}  // namespace

void WriteProjectileTypes(Output& out) {
  // The folder name comes from number, not from the place in the vector, so the blocks in Shots
  // can be reordered without renaming anything. The temporary vector lives until the loop ends.
  for (Shot& s : Shots()) {
    std::string dir = "data/projectiles/" + std::to_string(s.number) + "/";
    out.WriteText(dir + "info.ini", s.ini.Text());
    out.Tga(dir + "shot.tga", s.shot);
    if (s.death.width > 0) out.Tga(dir + "death.tga", s.death);
  }
}

}  // namespace gen
