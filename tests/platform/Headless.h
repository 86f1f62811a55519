// Shared by the platform tests: a headless device and small picture helpers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// Each of r, g, b within tol of the expectation (alpha is not compared).
inline ::testing::AssertionResult Near(plat::Color got, plat::Color want, int tol = 2) {
  int d[3] = {plat::ColorR(got) - plat::ColorR(want), plat::ColorG(got) - plat::ColorG(want),
              plat::ColorB(got) - plat::ColorB(want)};
  for (int v : d)
    if (v > tol || v < -tol) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "got rgb(%d,%d,%d) want rgb(%d,%d,%d)", plat::ColorR(got),
                    plat::ColorG(got), plat::ColorB(got), plat::ColorR(want), plat::ColorG(want),
                    plat::ColorB(want));
      return ::testing::AssertionFailure() << buf;
    }
  return ::testing::AssertionSuccess();
}

inline std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("korvatan-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A headless device with a canvas and an image list on it.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.settings.headless = true;
    ASSERT_EQ(device.Initialize(), 0);
    canvas = std::make_unique<plat::Canvas>(&device);
    images = std::make_unique<plat::ImageList>(&device);
  }
  void TearDown() override {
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

}  // namespace testutil
