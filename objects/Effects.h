// Particle effects on the platform's particle engines: star streaks, pixel debris and
// floating texts.
#pragma once
#include <cstdint>
#include <string>

#include "Particles.h"
#include "Types.h"

namespace plat {
class Font;
}

// A star streak flying across the backdrop from the right edge.
class TFastStar : public plat::ImageParticle {
 public:
  // A new star in engine (owned by it).
  static TFastStar* Create(plat::ParticleEngine* engine);
  void Render() override;

 private:
  explicit TFastStar(plat::ParticleEngine* engine);
};

// One fading pixel of a destroyed unit's debris.
class TFragment_pixel : public plat::Particle {
 public:
  static TFragment_pixel* Create(plat::ParticleEngine* engine, const plat::Point2& position,
                                 plat::Color colour);
  void Render() override;

  plat::Color Color = 0;  // without alpha; the fade supplies it
  int32_t DrawFx = 0;

 private:
  TFragment_pixel(plat::ParticleEngine* engine, const plat::Point2& position, plat::Color colour);
};

// A floating text that rises and fades.
class TText : public plat::Particle {
 public:
  static TText* Create(plat::ParticleEngine* engine, const std::string& text, int32_t fontIndex,
                       int32_t x, int32_t y, double scale, plat::Color colour);
  void Render() override;
  // Alpha of the text at the given age and life.
  static int32_t AlphaAt(int32_t age, int32_t life);

  std::string Text;
  int32_t FontIndex = 0;
  double FontScale = 1;
  plat::Color Color = 0;
  plat::Font* Font = nullptr;  // none when the font list has no such font

 private:
  TText(plat::ParticleEngine* engine, const std::string& text, int32_t fontIndex, int32_t x,
        int32_t y, double scale, plat::Color colour);
};
