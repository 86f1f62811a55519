// Shared by the tests of every folder: small picture helpers and a headless device with a
// canvas and an image list on it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Canvas.h"
#include "Device.h"
#include "Images.h"
#include "Picture.h"
#include "Types.h"

namespace testutil {

inline plat::Picture Solid(int w, int h, plat::Color c, bool alpha = true) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = alpha;
  p.pixels.resize(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    p.pixels[i] = plat::ColorR(c);
    p.pixels[i + 1] = plat::ColorG(c);
    p.pixels[i + 2] = plat::ColorB(c);
    p.pixels[i + 3] = plat::ColorA(c);
  }
  return p;
}

// Fills the rectangle [x, x+w) x [y, y+h) of a picture.
inline void Paint(plat::Picture& p, int x, int y, int w, int h, plat::Color c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      uint8_t* px = p.Row(yy) + size_t(xx) * 4;
      px[0] = plat::ColorR(c);
      px[1] = plat::ColorG(c);
      px[2] = plat::ColorB(c);
      px[3] = plat::ColorA(c);
    }
}

inline plat::Color At(const plat::Picture& p, int x, int y) {
  const uint8_t* px = p.Row(y) + size_t(x) * 4;
  return plat::MakeColor(px[0], px[1], px[2], px[3]);
}

// Each of r, g, b within tol of the other (alpha is not compared).
inline bool Close(plat::Color a, plat::Color b, int tol) {
  return std::abs(plat::ColorR(a) - plat::ColorR(b)) <= tol &&
         std::abs(plat::ColorG(a) - plat::ColorG(b)) <= tol &&
         std::abs(plat::ColorB(a) - plat::ColorB(b)) <= tol;
}

inline std::string RgbText(plat::Color c) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d)", plat::ColorR(c), plat::ColorG(c),
                plat::ColorB(c));
  return buf;
}

// Close, with both colours in the failure message.
inline ::testing::AssertionResult Near(plat::Color got, plat::Color want, int tol = 2) {
  if (Close(got, want, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << RgbText(got) << " want " << RgbText(want);
}

// The picture helpers for tests that give colours as R, G, B, A bytes.
namespace rgba {
inline plat::Picture Solid(int w, int h, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255,
                           uint8_t a = 255) {
  return testutil::Solid(w, h, plat::MakeColor(r, g, b, a));
}
}  // namespace rgba

// A headless device with a canvas and an image list on it.
struct HeadlessDevice {
  // 0 when the device started; the device's error code otherwise.
  int Start() {
    device.settings.headless = true;
    device.settings.antialiasedTextures = true;  // as the game sets it
    const int rc = device.Initialize();
    if (rc != 0) return rc;
    canvas = std::make_unique<plat::Canvas>(&device);
    images = std::make_unique<plat::ImageList>(&device);
    return 0;
  }
  void Stop() {
    images.reset();
    canvas.reset();
    device.Finalize();
  }
  plat::Picture Frame() {
    plat::Picture p;
    EXPECT_TRUE(device.ReadPixels(p));
    return p;
  }
  plat::Color Pixel(int x, int y) { return At(Frame(), x, y); }
  plat::Image* Add(const plat::Picture& pic, int pw, int ph, const std::string& name = "img") {
    EXPECT_TRUE(images->AddFromPicture(pic, name, pw, ph));
    return (*images)[images->Count() - 1];
  }

  plat::Device device;
  std::unique_ptr<plat::Canvas> canvas;
  std::unique_ptr<plat::ImageList> images;
};

class HeadlessTest : public ::testing::Test, public HeadlessDevice {
 protected:
  void SetUp() override { ASSERT_EQ(Start(), 0); }
  void TearDown() override { Stop(); }
};

}  // namespace testutil
