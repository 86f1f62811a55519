// Headless quads against a window's renderer, where one can be had in the test run (SDL's
// offscreen video driver, with OpenGL through EGL, or SDL's own software renderer): quads at
// whole, half and other fractional pixels, turned or not, split on a diagonal or not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Picture.h"
#include "SdlBackend.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVATAN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVATAN_LEAK_CHECK 1
#endif
#endif
#ifdef KORVATAN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kW = 96, kH = 64;
using Quad = std::array<SDL_FPoint, 4>;

Quad Rect(float x0, float y0, float x1, float y1) {
  return {SDL_FPoint{x0, y0}, SDL_FPoint{x1, y0}, SDL_FPoint{x1, y1}, SDL_FPoint{x0, y1}};
}
Quad Turned(float x, float y, float w, float h, float angle) {
  plat::Point2 c[4];
  plat::TurnedCorners(x, y, -w / 2, -h / 2, w / 2, h / 2, angle, c);
  return {SDL_FPoint{c[0].x, c[0].y}, SDL_FPoint{c[1].x, c[1].y}, SDL_FPoint{c[2].x, c[2].y},
          SDL_FPoint{c[3].x, c[3].y}};
}

// Opposite corners sum alike (to a hair).
bool Parallelogram(const Quad& q) {
  return std::fabs(q[0].x + q[2].x - q[1].x - q[3].x) < 1e-3f &&
         std::fabs(q[0].y + q[2].y - q[1].y - q[3].y) < 1e-3f;
}

bool OnHalfPixels(const Quad& q) {
  for (const SDL_FPoint& p : q)
    if (p.x * 2 != std::floor(p.x * 2) || p.y * 2 != std::floor(p.y * 2)) return false;
  return true;
}

// The quad as seen in a mirror along the screen's middle row.
Quad UpsideDown(Quad q) {
  for (SDL_FPoint& p : q) p.y = float(kH) - p.y;
  return q;
}

std::vector<SDL_Vertex> White(const Quad& q) {
  const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
  std::vector<SDL_Vertex> verts;
  for (int i = 0; i < 4; ++i)
    verts.push_back(SDL_Vertex{q[size_t(i)], {255, 255, 255, 255}, {u[i], v[i]}});
  return verts;
}

// Which pixels are lit, row after row from the top.
using Mask = std::vector<bool>;

Mask Lit(const uint32_t* px, int pitch) {
  Mask m(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      m[size_t(y) * kW + size_t(x)] = (px[size_t(y) * size_t(pitch / 4) + size_t(x)] & 0xFF) != 0;
  return m;
}

Mask RowsTurnedOver(const Mask& m) {
  Mask out(m.size());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out[size_t(kH - 1 - y) * kW + size_t(x)] = m[size_t(y) * kW + size_t(x)];
  return out;
}

int Count(const Mask& m) {
  return int(std::count(m.begin(), m.end(), true));
}

Mask Headless(const Quad& q) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000u);
  plat::Picture white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  const std::vector<SDL_Vertex> verts = White(q);
  plat::sdl::RasterQuads(s, white, false, SDL_BLENDMODE_NONE, false, verts.data(), verts.size());
  Mask m = Lit(static_cast<const uint32_t*>(s->pixels), s->pitch);
  SDL_FreeSurface(s);
  return m;
}

Mask InWindow(SDL_Renderer* r, const Quad& q) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const std::vector<SDL_Vertex> verts = White(q);
  const int order[6] = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(SDL_RenderGeometry(r, nullptr, verts.data(), 4, order, 6), 0) << SDL_GetError();
  std::vector<uint32_t> px(size_t(kW) * kH);
  EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4), 0)
      << SDL_GetError();
  return Lit(px.data(), kW * 4);
}

// What a window's renderer covered of each quad.
struct Seen {
  std::string renderer;
  bool gl;
  std::vector<Mask> masks;
};

// The system's GL driver keeps some of what it allocates until the program ends and unloads
// its code before: no leaks of this program's to look for while it runs.
struct DriverAllocations {
  DriverAllocations() { Track(false); }
  ~DriverAllocations() { Track(true); }
  static void Track([[maybe_unused]] bool on) {
#ifdef KORVATAN_LEAK_CHECK
    if (on)
      __lsan_enable();
    else
      __lsan_disable();
#endif
  }
};

// The quads in every window renderer at hand: OpenGL (through EGL) and SDL's own software one.
std::vector<Seen> InWindows(const std::vector<Quad>& quads, std::string& skip) {
  std::vector<Seen> seen;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    skip = "the video subsystem is already in use";
    return seen;
  }
  DriverAllocations quiet;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    skip = std::string("no offscreen video driver: ") + SDL_GetError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return seen;
  }
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    const std::string name = info.name;
    const bool gl = name == "opengl" || name == "opengles2";
    if (!gl && name != "software") continue;
    SDL_Window* w = SDL_CreateWindow("raster", 0, 0, kW, kH,
                                     SDL_WINDOW_HIDDEN | (gl ? Uint32(SDL_WINDOW_OPENGL) : 0u));
    if (!w) continue;
    if (SDL_Renderer* r = SDL_CreateRenderer(w, i, 0)) {
      seen.push_back({name, gl, {}});
      for (const Quad& q : quads) seen.back().masks.push_back(InWindow(r, q));
      SDL_DestroyRenderer(r);
    }
    SDL_DestroyWindow(w);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (seen.empty()) skip = "no window renderer on this machine";
  return seen;
}

TEST(RasterWindowTest, QuadsCoverWhatTheWindowsRendererCovers) {
  constexpr float kPi = 3.14159265358979f;
  std::vector<Quad> quads = {
      Rect(10, 10, 26, 26),
      Rect(10.5f, 10.5f, 26.5f, 26.5f),
      Rect(10.25f, 10.75f, 20.25f, 15.75f),
      Rect(10.1f, 10.3f, 20.1f, 15.3f),
      Rect(10.6f, 10.6f, 20.6f, 15.6f),
      Rect(10.5f, 10, 11.5f, 20),
      Rect(10.5f + 1.0f / 1024, 10.5f, 26.5f + 1.0f / 1024, 26.5f - 1.0f / 1024),
      Turned(40.5f, 30.5f, 16, 16, 0),
      Turned(40.5f, 30.5f, 16, 16, kPi / 2),
      Turned(40.25f, 30.75f, 16, 16, kPi),
      Turned(40.5f, 30.5f, 16, 16, kPi / 4),
      Quad{SDL_FPoint{20.5f, 16.5f}, {24.5f, 20.5f}, {20.5f, 24.5f}, {16.5f, 20.5f}},
      Quad{SDL_FPoint{10.5f, 10.5f}, {20.5f, 10.5f}, {30.5f, 20.5f}, {20.5f, 20.5f}},
      Quad{SDL_FPoint{10.5f, 10.5f}, {20.5f, 12.5f}, {20.5f, 20.5f}, {12.5f, 20.5f}},
      Quad{SDL_FPoint{10.2f, 3.3f}, {30.7f, 9.9f}, {22.1f, 31.2f}, {5.3f, 25.6f}},
  };
  // Turned patterns of every size about fractional points.
  for (int k = 0; k < 12; ++k)
    quads.push_back(Turned(30.0f + 2.37f * float(k), 20.0f + 1.13f * float(k), 4.0f + float(k),
                           20.0f - float(k), 0.41f * float(k)));
  std::string skip;
  const std::vector<Seen> seen = InWindows(quads, skip);
  if (seen.empty()) GTEST_SKIP() << skip;
  for (const Seen& s : seen) {
    for (size_t q = 0; q < quads.size(); ++q) {
      SCOPED_TRACE(testing::Message() << s.renderer << ", quad " << q);
      // OpenGL breaks ties by the same rule with y pointing up: the pixels lit there are those
      // lit headless by the quad turned upside down, turned back. A parallelogram has as many
      // either way; a quad with an edge along a row of centres at its bottom and none at its
      // top does not. SDL's software renderer snaps corners to half pixels and breaks ties its
      // own way: only the number of pixels of a parallelogram on half pixels compares.
      if (s.gl) {
        EXPECT_TRUE(s.masks[q] == RowsTurnedOver(Headless(UpsideDown(quads[q]))));
      }
      if (Parallelogram(quads[q]) && (s.gl || OnHalfPixels(quads[q]))) {
        EXPECT_EQ(Count(s.masks[q]), Count(Headless(quads[q])));
      }
    }
  }
}

}  // namespace
