/*
 * Builds three kinds of short-lived particle and draws them. The Create functions return nullptr
 * without an engine; otherwise the engine takes ownership and the caller gets a pointer to use,
 * not to delete. The constructors fix position, velocity and life up front, and the pixel and text
 * Render methods derive their alpha from age and life. Stars and pixels add ViewOffsetY once when
 * made, while texts add it at each draw.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Canvas.h"
#include "Data.h"
#include "Fonts.h"
#include "Images.h"
#include "Numbers.h"

TFastStar::TFastStar(plat::ParticleEngine* eng) {
  engine = eng;
  z = 500;
  const int32_t height = plat::Random(512);
  pos = {1024, float(height + ViewOffsetY)};
  // The picture one place before "sh1"; none when "sh1" is missing or first.
  plat::ImageList* images = eng ? eng->GetImages() : nullptr;
  const int sh1 = images ? images->IndexOf("sh1") : -1;
  if (sh1 >= 1) SetImage(sh1 - 1);
  const int32_t sizeDraw = plat::Random(50);
  // One draw sets size and speed together: 0 gives s = 1 and 49 gives 3.94.
  const double s = sizeDraw * 0.06 + 1;
  size = {float(s), float(s)};
  origin = {float(s / 2), float(s / 2)};
  const int32_t shade = plat::Random(6);
  // Each shade step raises all four bytes equally, from 0x88888888 up to 0xDDDDDDDD at shade 5.
  const plat::Color c = 0x88888888u + uint32_t(shade) * 0x11111111u;
  for (auto& corner : colors) corner = c;
  vel = {float(-s / 4 * 3), 0};
  // Life is the number of ticks needed to cross 1024 pixels. With s = 2 the velocity is -1.5 and
  // life is 683; abs removes the sign of the leftward velocity.
  life = std::abs(plat::Round(1024.0 / double(vel.x)));
}

TFastStar* TFastStar::Create(plat::ParticleEngine* engine) {
  if (!engine) return nullptr;
  return engine->Add(std::unique_ptr<TFastStar>(new TFastStar(engine)));
}

void TFastStar::Render() {
  if (imageIndex < 0) return;
  plat::ImageParticle::Render();
}

TFragment_pixel::TFragment_pixel(plat::ParticleEngine* eng, const plat::Point2& position,
                                 plat::Color colour) {
  engine = eng;
  z = 100;
  pos = {position.x, float(double(position.y) + ViewOffsetY)};
  DrawFx = 0x511;
  life = 64;
  Color = colour;
  const int32_t rx = plat::Random(20);
  const int32_t ry = plat::Random(20);
  vel = {float((rx - 10) / 2.0), float((ry - 10) / 2.0)};
  // The deceleration is 1/64 of the starting velocity, matching life = 64, so a pixel comes to
  // rest about when it expires.
  accel = {float(-double(vel.x) / 64), float(-double(vel.y) / 64)};
}

TFragment_pixel* TFragment_pixel::Create(plat::ParticleEngine* engine, const plat::Point2& position,
                                         plat::Color colour) {
  if (!engine) return nullptr;
  return engine->Add(
      std::unique_ptr<TFragment_pixel>(new TFragment_pixel(engine, position, colour)));
}

void TFragment_pixel::Render() {
  plat::Canvas* canvas = engine ? engine->GetCanvas() : nullptr;
  if (!canvas || life <= 0) return;
  // Alpha falls linearly: at age 32 of 64 it is 255 - 127 = 128. The test above keeps life out of
  // the division when it is 0.
  const int32_t alpha = 255 - (age * 255 / life);
  canvas->PutPixel(pos.x, pos.y, (plat::Color(alpha & 0xFF) << 24) | Color, DrawFx);
}

TText::TText(plat::ParticleEngine* eng, const std::string& text, int32_t fontIndex, int32_t x,
             int32_t y, double scale, plat::Color colour) {
  engine = eng;
  z = 512;
  Color = colour;
  Text = text;
  FontScale = scale;
  FontIndex = fontIndex;
  Font = GameFonts ? (*GameFonts)[fontIndex] : nullptr;
  double w = 0, h = 0;
  if (Font) {
    Font->scale = float(FontScale);
    w = Font->TextWidth(Text);
    h = Font->TextHeight(Text);
  }
  // The given x and y are the centre of the text. Without a font both measures stay 0 and the
  // point is used as it is.
  pos = {float(x - w / 2), float(y - h / 2)};
  life = 96;
  vel = {0, -0.5f};
}

TText* TText::Create(plat::ParticleEngine* engine, const std::string& text, int32_t fontIndex,
                     int32_t x, int32_t y, double scale, plat::Color colour) {
  if (!engine) return nullptr;
  return engine->Add(
      std::unique_ptr<TText>(new TText(engine, text, fontIndex, x, y, scale, colour)));
}

int32_t TText::AlphaAt(int32_t a, int32_t l) {
  if (l <= 0) return 255;
  int32_t alpha = 255;
  // Fades out over the second half of life and in over the first quarter, with 255 between. For l
  // = 96, a = 12 gives 4 * 31 = 124 and a = 72 gives 2 * (255 - 191) = 128.
  if (a >= l / 2) alpha = std::min(2 * (255 - a * 255 / l), 255);
  if (a < l / 4) alpha = std::min(4 * (a * 255 / l), 255);
  return std::clamp(alpha, 0, 255);
}

void TText::Render() {
  plat::Canvas* canvas = engine ? engine->GetCanvas() : nullptr;
  if (!Font || !canvas) return;
  const plat::Color top = (Color & 0xFFFFFFu) | (plat::Color(AlphaAt(age, life)) << 24);
  Font->TextOut(*canvas, Text, pos.x, float(double(pos.y) + ViewOffsetY), top, 0xFFFFFFFF, 0x511);
}
