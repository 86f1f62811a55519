// One frame on the headless software renderer: a full-screen backdrop of 256 x 256 patterns,
// 200 alpha-blended sprites (a quarter of them with a colour) and 2,000 additive particles,
// turned (filtered). Apart: the particles unturned (straight copies, nearest texel) and the
// sprites scaled by 1.5 (filtered).
#include "Canvas.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Device.h"
#include "Images.h"
#include "Numbers.h"

namespace {

// Builds a test picture of four bytes per pixel whose colours depend only on the position, so each
// run draws identical pixels. Without alpha the fourth byte is 255 everywhere.
plat::Picture Gradient(int w, int h, bool alpha) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = alpha;
  p.pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.Row(y) + size_t(x) * 4;
      // The cast keeps the low eight bits, so the ramp starts again every 256 pixels: x = 300
      // gives 44.
      px[0] = uint8_t(x);
      px[1] = uint8_t(y);
      px[2] = uint8_t(x ^ y);
      // A round sprite: opaque inside, soft edge, clear outside.
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      // Distance from the picture's centre, scaled so that the middle of each edge is about 1; the
      // corners lie beyond it.
      float d = std::sqrt(dx * dx + dy * dy) * 2;
      // Between 0.8 and 1 the alpha falls in a straight line from 255 to 0; d = 0.9 gives about
      // 127.
      px[3] = alpha ? uint8_t(d >= 1 ? 0 : d > 0.8f ? (1 - d) * 5 * 255 : 255) : 255;
    }
  return p;
}

struct Item {
  float x, y, angle;
  plat::Color color;
};

// The benchmark's argument is a bit mask of the parts to draw. Device, pictures and positions are
// set up before the timed loop, so their cost stays out of the figure.
void BM_Frame(benchmark::State& state) {
  plat::Device device;
  device.settings.headless = true;
  device.settings.antialiasedTextures = true;
  if (device.Initialize() != 0) {
    state.SkipWithError("no headless device");
    return;
  }
  {
    // The inner block destroys the canvas and the image list, both built on the device, before
    // Finalize runs.
    plat::Canvas canvas(&device);
    plat::ImageList images(&device);
    // The last two numbers are the pattern size: 1024 x 768 in tiles of 256 gives the 12 backdrop
    // patterns drawn below, and the other two sheets give four patterns each.
    images.AddFromPicture(Gradient(1024, 768, false), "backdrop", 256, 256);
    images.AddFromPicture(Gradient(256, 64, true), "sprites", 64, 64);
    images.AddFromPicture(Gradient(64, 16, true), "particles", 16, 16);
    const plat::Image* backdrop = images[0];
    const plat::Image* sprites = images[1];
    const plat::Image* particles = images[2];
    plat::SeedRandom(7);
    std::vector<Item> sprite(200), particle(2000);
    // 960 and 704 are 1024 and 768 less the sprite size of 64, which keeps unscaled sprites within
    // the backdrop.
    for (Item& s : sprite) s = {float(plat::Random(960)), float(plat::Random(704)), 0, 0xFFFFFFFF};
    // A colour other than 0xFFFFFFFF also switches the sprite to fxBlendMul in the loops below.
    for (size_t i = 0; i < sprite.size(); i += 4) sprite[i].color = 0xC080FFFF;
    for (Item& p : particle)
      p = {float(plat::Random(1024)), float(plat::Random(768)), float(plat::RandomFloat() * 6.283),
           0x80FFFFFF};
    for (auto _ : state) {
      device.Clear(0xFF000000);
      device.BeginScene();
      const int parts = int(state.range(0));
      // Four tiles to a row: tile 5 goes to x = 256, y = 256.
      if (parts & 1)
        for (int i = 0; i < 12; ++i)
          canvas.Draw(backdrop, i, float(256 * (i % 4)), float(256 * (i / 4)), plat::fxBlend);
      if (parts & 2)
        for (size_t i = 0; i < sprite.size(); ++i)
          canvas.DrawEx(sprites, int(i % 4), sprite[i].x, sprite[i].y, 1, sprite[i].color,
                        i % 8 == 1,
                        sprite[i].color == 0xFFFFFFFF ? plat::fxBlend : plat::fxBlendMul);
      if (parts & 4)
        for (size_t i = 0; i < particle.size(); ++i)
          canvas.DrawRot(particles, int(i % 4), particle[i].x, particle[i].y, particle[i].angle, 1,
                         particle[i].color, plat::fxAdd);
      // Same positions and colours as the turned particles, only with angle 0, so the two figures
      // can be compared.
      if (parts & 8)
        for (size_t i = 0; i < particle.size(); ++i)
          canvas.DrawRot(particles, int(i % 4), particle[i].x, particle[i].y, 0, 1,
                         particle[i].color, plat::fxAdd);
      if (parts & 16)
        for (size_t i = 0; i < sprite.size(); ++i)
          canvas.DrawEx(sprites, int(i % 4), sprite[i].x, sprite[i].y, 1.5f, sprite[i].color,
                        i % 8 == 1,
                        sprite[i].color == 0xFFFFFFFF ? plat::fxBlend : plat::fxBlendMul);
      device.EndScene();
      device.Present();
    }
  }
  device.Finalize();
}
// 7: the whole frame; 1 backdrop, 2 sprites, 4 particles alone; 8 unturned particles, 16
// scaled sprites.
BENCHMARK(BM_Frame)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
