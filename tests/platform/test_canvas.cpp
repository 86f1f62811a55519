#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Headless.h"
#include "Picture.h"
#include "SdlBackend.h"
#include "TempFolder.h"

using namespace plat;
using testutil::At;
using testutil::Near;
using testutil::Paint;
using testutil::Solid;

namespace {

constexpr Color kGrey = 0xFF646464;  // (100, 100, 100)
constexpr Color kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000, kWhite = 0xFFFFFFFF,
                kBlack = 0xFF000000;
constexpr float kPi = 3.14159265358979f;

class CanvasTest : public testutil::HeadlessTest {};

// Source rgb with alpha a over destination d: the blending the effects promise.
Color Blend(int r, int g, int b, int a, Color d) {
  auto mix = [a](int s, int dst) {
    return uint8_t(std::lround((s * a + dst * (255 - a)) / 255.0));
  };
  return MakeColor(mix(r, ColorR(d)), mix(g, ColorG(d)), mix(b, ColorB(d)));
}
Color Additive(int r, int g, int b, int a, Color d) {
  auto add = [a](int s, int dst) {
    return uint8_t(std::min(255L, std::lround(dst + s * a / 255.0)));
  };
  return MakeColor(add(r, ColorR(d)), add(g, ColorG(d)), add(b, ColorB(d)));
}

struct EffectCase {
  const char* what;
  Color picture;  // a 4 x 4 picture of one colour
  Color color;    // the colour given to the draw
  int effect;
  Color expect;
};

TEST_F(CanvasTest, DrawEffectsOnKnownBackground) {
  const EffectCase cases[] = {
      {"blend, picture alone", MakeColor(200, 50, 0, 128), kWhite, fxBlend,
       Blend(200, 50, 0, 128, kGrey)},
      {"blend ignores the colour", MakeColor(200, 50, 0, 128), MakeColor(0, 0, 0, 10), fxBlend,
       Blend(200, 50, 0, 128, kGrey)},
      {"opaque picture is a straight copy", MakeColor(200, 50, 0, 255), kRed, fxBlend,
       MakeColor(200, 50, 0)},
      {"picture x colour", MakeColor(200, 50, 0, 128), MakeColor(128, 255, 255, 255), fxBlendMul,
       Blend(200 * 128 / 255, 50, 0, 128, kGrey)},
      {"colour alpha over an opaque picture", MakeColor(200, 50, 0, 255),
       MakeColor(255, 255, 255, 128), fxBlendMul, Blend(200, 50, 0, 128, kGrey)},
      {"additive", MakeColor(200, 50, 0, 128), kWhite, fxAdd, Additive(200, 50, 0, 128, kGrey)},
      {"additive x colour", MakeColor(200, 200, 200, 255), MakeColor(255, 0, 128, 255), fxAdd,
       Additive(200, 0, 100, 255, kGrey)},
      {"additive saturates", kWhite, kWhite, fxAdd, kWhite},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.what);
    images->Clear();
    Image* img = Add(Solid(4, 4, c.picture), 4, 4);
    device.Clear(kGrey);
    canvas->DrawEx(img, 0, 10, 10, 1.0f, c.color, false, c.effect);
    Picture f = Frame();
    EXPECT_TRUE(Near(At(f, 11, 11), c.expect, 3));
    EXPECT_TRUE(Near(At(f, 9, 11), kGrey, 0));  // nothing beside it
    EXPECT_TRUE(Near(At(f, 14, 11), kGrey, 0));
  }
}

TEST_F(CanvasTest, UntexturedDrawsUseTheirColourUnderEveryEffect) {
  const Color halfRed = MakeColor(255, 0, 0, 128);
  const struct {
    int effect;
    Color expect;
  } cases[] = {{fxBlend, Blend(255, 0, 0, 128, kGrey)},
               {fxBlendMul, Blend(255, 0, 0, 128, kGrey)},
               {fxAdd, Additive(255, 0, 0, 128, kGrey)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    device.Clear(kGrey);
    canvas->FillRect(20, 20, 5, 5, halfRed, c.effect);
    canvas->PutPixel(40.2f, 40.7f, halfRed, c.effect);
    const Color quad[4] = {halfRed, halfRed, halfRed, halfRed};
    const Point2 corners[4] = {{60, 60}, {70, 60}, {70, 70}, {60, 70}};
    canvas->FillQuad(corners, quad, c.effect);
    Picture f = Frame();
    EXPECT_TRUE(Near(At(f, 22, 22), c.expect, 3));
    EXPECT_TRUE(Near(At(f, 40, 41), c.expect, 3));  // the pixel lands at the rounded point
    EXPECT_TRUE(Near(At(f, 41, 41), kGrey, 0));
    EXPECT_TRUE(Near(At(f, 40, 40), kGrey, 0));
    EXPECT_TRUE(Near(At(f, 65, 65), c.expect, 3));
  }
}

TEST_F(CanvasTest, PatternsCutInReadingOrderAndClamp) {
  // 8 x 8 picture of 4 x 4 patterns: red, green / blue, white.
  Picture pic = Solid(9, 10, kBlack);  // the odd border is not a pattern
  Paint(pic, 0, 0, 4, 4, kRed);
  Paint(pic, 4, 0, 4, 4, kGreen);
  Paint(pic, 0, 4, 4, 4, kBlue);
  Paint(pic, 4, 4, 4, 4, kWhite);
  Image* img = Add(pic, 4, 4);
  ASSERT_EQ(img->PatternCount(), 4);
  const struct {
    int pattern;
    Color expect;
  } cases[] = {{0, kRed},  {1, kGreen}, {2, kBlue},  {3, kWhite},
               {-5, kRed}, {4, kWhite}, {99, kWhite}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    device.Clear(kGrey);
    canvas->Draw(img, c.pattern, 30, 30, fxBlend);
    Picture f = Frame();
    for (int y = 30; y < 34; ++y)
      for (int x = 30; x < 34; ++x) ASSERT_TRUE(Near(At(f, x, y), c.expect, 0)) << x << "," << y;
    EXPECT_TRUE(Near(At(f, 34, 30), kGrey, 0));
    EXPECT_TRUE(Near(At(f, 30, 34), kGrey, 0));
  }
}

TEST_F(CanvasTest, ScaledPatternDoesNotBleed) {
  Picture pic = Solid(8, 4, kRed);
  Paint(pic, 4, 0, 4, 4, kGreen);
  Image* img = Add(pic, 4, 4);
  for (float scale : {2.0f, 3.0f, 2.5f, 0.5f}) {
    SCOPED_TRACE(scale);
    device.Clear(kBlack);
    canvas->DrawEx(img, 0, 10, 10, scale, kWhite, false, fxBlendMul);
    canvas->DrawRot(img, 1, 100, 100, 0.3f, scale, kWhite, fxBlendMul);
    Picture f = Frame();
    int size = int(std::floor(4 * scale + 0.5f));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= 10 && x < 10 + size && y >= 10 && y < 10 + size;
        ASSERT_TRUE(Near(At(f, x, y), inside ? kRed : kBlack, 0)) << x << "," << y;
      }
    for (int y = 80; y < 120; ++y)
      for (int x = 80; x < 120; ++x) ASSERT_NE(At(f, x, y) & 0xFFFFFF, kRed & 0xFFFFFFu);
    // Filtered, the turned green pattern takes nothing of its red neighbour.
    for (int y = 80; y < 120; ++y)
      for (int x = 80; x < 120; ++x) ASSERT_EQ(ColorR(At(f, x, y)), 0) << x << "," << y;
  }
}

// Drawn sizes are the pattern's size times the scale, rounded to the nearest whole pixel with
// ties to even.
TEST_F(CanvasTest, DrawnSizesRoundTiesToEven) {
  const struct {
    int pw, ph;
    float scale;
    int w, h;
  } cases[] = {
      {15, 9, 1.5f, 22, 14},  // 22.5 and 13.5
      {5, 7, 2.5f, 12, 18},   // 12.5 and 17.5
      {7, 3, 0.5f, 4, 2},     // 3.5 and 1.5
      {15, 10, 1.6f, 24, 16},
  };
  for (const auto& c : cases) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.pw << " x " << c.ph << " at " << c.scale << (mirrored ? ", mirrored" : ""));
      images->Clear();
      Image* img = Add(Solid(c.pw, c.ph, kWhite), c.pw, c.ph);
      device.Clear(kBlack);
      canvas->DrawEx(img, 0, 10, 10, c.scale, kWhite, mirrored, fxBlend);
      Picture f = Frame();
      int w = 0, h = 0;
      for (int x = 0; x < 60; ++x) w += At(f, x, 10) == kWhite;
      for (int y = 0; y < 60; ++y) h += At(f, 10, y) == kWhite;
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
      EXPECT_EQ(At(f, 10 + c.w - 1, 10 + c.h - 1), kWhite);
    }
  }
}

// A picture drawn scaled or turned is filtered between its texels; one drawn at size 1 along
// the screen's axes takes each texel as it is, wherever it lands.
TEST_F(CanvasTest, ScaledAndTurnedDrawsAreFilteredStraightCopiesAreNot) {
  // Black to white across two texels: stretched to 16 pixels, pixel k shows the point
  // (k + 1/2) / 16 of the way from the first texel's centre to the second's.
  Picture ramp = Solid(2, 1, kBlack);
  Paint(ramp, 1, 0, 1, 1, kWhite);
  Image* img = Add(ramp, 2, 1);
  auto expect = [](int k) { return 255 * (2 * k + 1) / 32; };
  device.Clear(kGrey);
  canvas->DrawEx(img, 0, 10, 10, 8, kWhite, false, fxBlend);
  canvas->DrawEx(img, 0, 10, 30, 8, kWhite, true, fxBlend);
  canvas->DrawRot(img, 0, 100, 100, kPi / 2, 8, kWhite, fxBlend);  // quarter turn: left on top
  Picture f = Frame();
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    const int g = expect(k), m = expect(15 - k);
    EXPECT_TRUE(Near(At(f, 10 + k, 12), MakeColor(g, g, g), 3)) << "scaled";
    EXPECT_TRUE(Near(At(f, 10 + k, 32), MakeColor(m, m, m), 3)) << "scaled and mirrored";
    EXPECT_TRUE(Near(At(f, 98, 92 + k), MakeColor(g, g, g), 3)) << "turned";
  }
  EXPECT_TRUE(Near(At(f, 9, 12), kGrey, 0));
  EXPECT_TRUE(Near(At(f, 26, 12), kGrey, 0));

  // Sixteen texels of different colours, drawn at size 1 a quarter pixel off the grid: each
  // pixel is one of them, unturned and turned by a half turn.
  Picture grid = Solid(4, 4, kBlack);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Paint(grid, x, y, 1, 1, MakeColor(60 * x, 60 * y, 200));
  Image* cells = Add(grid, 4, 4);
  device.Clear(kGrey);
  canvas->DrawRot(cells, 0, 52.25f, 52.25f, 0, 1, kWhite, fxBlend);
  canvas->DrawRot(cells, 0, 72.25f, 52.25f, kPi, 1, kWhite, fxBlend);
  canvas->DrawEx(cells, 0, 90.25f, 50.25f, 1, kWhite, true, fxBlend);
  f = Frame();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(At(f, 50 + x, 50 + y), At(grid, x, y));
      EXPECT_EQ(At(f, 70 + x, 50 + y), At(grid, 3 - x, 3 - y));
      EXPECT_EQ(At(f, 90 + x, 50 + y), At(grid, 3 - x, y));
    }
}

// A pixel whose centre lies on an edge belongs to a draw only on its left or top edge, as in a
// window: a 16 x 16 pattern covers 16 x 16 pixels wherever its corners land, straight, turned
// by quarters, mirrored or flipped.
TEST_F(CanvasTest, DrawsCoverTheirSizeWhereverTheirCornersLand) {
  Image* img = Add(Solid(16, 16, kWhite), 16, 16);
  const Color white[4] = {kWhite, kWhite, kWhite, kWhite};
  auto quad = [&](float x0, float y0, float x1, float y1) {
    const Point2 q[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    canvas->DrawQuad(img, 0, q, white, fxBlend);
  };
  const struct {
    const char* what;
    std::function<void()> draw;
    int x, y, w, h;
  } cases[] = {
      {"straight copy (the blitter)", [&] { canvas->Draw(img, 0, 40, 30, fxBlend); }, 40, 30, 16,
       16},
      {"straight copy, mirrored", [&] { canvas->DrawEx(img, 0, 40, 30, 1, kWhite, true, fxBlend); },
       40, 30, 16, 16},
      {"scaled from a whole pixel",
       [&] { canvas->DrawEx(img, 0, 40, 30, 1.5f, kWhite, false, fxBlend); }, 40, 30, 24, 24},
      // Corners on half pixels: centres 40.5 to 55.5 across and 30.5 to 45.5 down.
      {"turned by 0 about a half pixel",
       [&] { canvas->DrawRot(img, 0, 48.5f, 38.5f, 0, 1, kWhite, fxBlend); }, 40, 30, 16, 16},
      {"turned by a quarter",
       [&] { canvas->DrawRot(img, 0, 48.5f, 38.5f, kPi / 2, 1, kWhite, fxBlend); }, 40, 30, 16, 16},
      {"turned by a half", [&] { canvas->DrawRot(img, 0, 48.5f, 38.5f, kPi, 1, kWhite, fxBlend); },
       40, 30, 16, 16},
      {"mirrored, turned by 0",
       [&] { canvas->DrawRotMirror(img, 0, 48.5f, 38.5f, 0, 1, kWhite, fxBlend); }, 40, 30, 16, 16},
      {"a quad on half pixels", [&] { quad(40.5f, 30.5f, 56.5f, 46.5f); }, 40, 30, 16, 16},
      {"a quad on half pixels, flipped", [&] { quad(40.5f, 46.5f, 56.5f, 30.5f); }, 40, 30, 16, 16},
      {"a quad on half pixels, mirrored", [&] { quad(56.5f, 30.5f, 40.5f, 46.5f); }, 40, 30, 16,
       16},
      // Centres 40.5 to 55.5 across (from 40.25), 31.5 to 46.5 down (from 30.75).
      {"turned by 0 about a quarter pixel",
       [&] { canvas->DrawRot(img, 0, 48.25f, 38.75f, 0, 1, kWhite, fxBlend); }, 40, 31, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device.Clear(kBlack);
    c.draw();
    const Picture f = Frame();
    for (int y = 20; y < 80; ++y)
      for (int x = 30; x < 90; ++x) {
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        ASSERT_EQ(At(f, x, y), inside ? kWhite : kBlack) << x << "," << y;
      }
  }
}

// Additive quads that share an edge through pixel centres light each pixel on it once.
TEST_F(CanvasTest, AdditiveQuadsSharingAnEdgeLightItOnce) {
  const Color grey = MakeColor(64, 64, 64);
  const Color c[4] = {grey, grey, grey, grey};
  const struct {
    const char* what;
    Point2 a[4], b[4];
    int lit;
  } cases[] = {
      // 10 x 10 each.
      {"upright",
       {{50.5f, 50.5f}, {60.5f, 50.5f}, {60.5f, 60.5f}, {50.5f, 60.5f}},
       {{60.5f, 50.5f}, {70.5f, 50.5f}, {70.5f, 60.5f}, {60.5f, 60.5f}},
       200},
      {"along a row",
       {{50.5f, 50.5f}, {60.5f, 50.5f}, {60.5f, 60.5f}, {50.5f, 60.5f}},
       {{50.5f, 60.5f}, {60.5f, 60.5f}, {60.5f, 70.5f}, {50.5f, 70.5f}},
       200},
      // Parallelograms of 10 rows of 10.
      {"diagonal",
       {{50.5f, 50.5f}, {60.5f, 50.5f}, {70.5f, 60.5f}, {60.5f, 60.5f}},
       {{60.5f, 50.5f}, {70.5f, 50.5f}, {80.5f, 60.5f}, {70.5f, 60.5f}},
       200},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    device.Clear(kBlack);
    canvas->FillQuad(k.a, c, fxAdd);
    canvas->FillQuad(k.b, c, fxAdd);
    const Picture f = Frame();
    int lit = 0;
    for (int y = 40; y < 90; ++y)
      for (int x = 40; x < 100; ++x) {
        const Color px = At(f, x, y);
        if (px == kBlack) continue;
        ++lit;
        ASSERT_TRUE(Near(px, grey, 0)) << x << "," << y;
      }
    EXPECT_EQ(lit, k.lit);
  }
}

// Without the device's texture filtering every draw takes the nearest texel.
TEST_F(CanvasTest, UnfilteredDeviceSamplesTheNearestTexel) {
  device.settings.antialiasedTextures = false;
  Picture ramp = Solid(2, 1, kBlack);
  Paint(ramp, 1, 0, 1, 1, kWhite);
  Image* img = Add(ramp, 2, 1);
  device.Clear(kGrey);
  canvas->DrawEx(img, 0, 10, 10, 8, kWhite, false, fxBlend);
  canvas->DrawRot(img, 0, 100, 100, 0.2f, 8, kWhite, fxBlend);
  Picture f = Frame();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(At(f, 10 + k, 12), k < 8 ? kBlack : kWhite) << k;
  for (int y = 90; y < 110; ++y)
    for (int x = 90; x < 110; ++x) {
      const Color c = At(f, x, y);
      ASSERT_TRUE(c == kBlack || c == kWhite || c == kGrey) << x << "," << y;
    }
}

// Picture 8 x 8 of quadrants: red, green / blue, white.
Picture Quadrants() {
  Picture pic = Solid(8, 8, kRed);
  Paint(pic, 4, 0, 4, 4, kGreen);
  Paint(pic, 0, 4, 4, 4, kBlue);
  Paint(pic, 4, 4, 4, 4, kWhite);
  return pic;
}

struct QuadrantCase {
  const char* what;
  Color tl, tr, bl, br;
};

void ExpectQuadrants(const Picture& f, int cx, int cy, const QuadrantCase& c) {
  // Sample 2 pixels inside each quadrant of the 16 x 16 drawn square around (cx, cy).
  EXPECT_TRUE(Near(At(f, cx - 5, cy - 5), c.tl, 0)) << "top left";
  EXPECT_TRUE(Near(At(f, cx + 4, cy - 5), c.tr, 0)) << "top right";
  EXPECT_TRUE(Near(At(f, cx - 5, cy + 4), c.bl, 0)) << "bottom left";
  EXPECT_TRUE(Near(At(f, cx + 4, cy + 4), c.br, 0)) << "bottom right";
}

TEST_F(CanvasTest, MirroredAndRotatedPatternsLandWhereExpected) {
  Image* img = Add(Quadrants(), 8, 8);
  // Mirrored draw at a top-left point, scale 2.
  device.Clear(kBlack);
  canvas->DrawEx(img, 0, 100, 100, 2.0f, kWhite, true, fxBlendMul);
  ExpectQuadrants(Frame(), 108, 108, {"mirrored", kGreen, kRed, kWhite, kBlue});
  EXPECT_TRUE(Near(Pixel(99, 100), kBlack, 0));
  EXPECT_TRUE(Near(Pixel(116, 100), kBlack, 0));

  const struct {
    float angle;
    bool mirror;
    QuadrantCase expect;
  } cases[] = {
      {0, false, {"unturned", kRed, kGreen, kBlue, kWhite}},
      {kPi / 2, false, {"quarter turn clockwise", kBlue, kRed, kWhite, kGreen}},
      {kPi, false, {"half turn", kWhite, kBlue, kGreen, kRed}},
      {0, true, {"mirrored variant adds pi", kBlue, kWhite, kRed, kGreen}},
      {kPi / 2, true, {"mirrored quarter turn", kRed, kBlue, kGreen, kWhite}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect.what);
    device.Clear(kBlack);
    if (c.mirror)
      canvas->DrawRotMirror(img, 0, 200, 200, c.angle, 2.0f, kWhite, fxBlendMul);
    else
      canvas->DrawRot(img, 0, 200, 200, c.angle, 2.0f, kWhite, fxBlendMul);
    Picture f = Frame();
    ExpectQuadrants(f, 200, 200, c.expect);
    EXPECT_TRUE(Near(At(f, 200, 190), kBlack, 0));  // 16 x 16 centred on the point
    EXPECT_TRUE(Near(At(f, 210, 200), kBlack, 0));
  }
}

TEST_F(CanvasTest, MirroredDrawKeepsToItsPattern) {
  // Two 8 x 8 patterns: red | blue halves, then green | white halves.
  Picture pic = Solid(16, 8, kRed);
  Paint(pic, 4, 0, 4, 8, kBlue);
  Paint(pic, 8, 0, 4, 8, kGreen);
  Paint(pic, 12, 0, 4, 8, kWhite);
  Image* img = Add(pic, 8, 8);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    device.Clear(kBlack);
    canvas->DrawEx(img, 1, 40, 40, 1, kWhite, mirrored, fxBlendMul);
    canvas->DrawEx(img, 0, 60, 40, 1, kWhite, mirrored, fxBlendMul);
    Picture f = Frame();
    for (int y = 40; y < 48; ++y) {
      ASSERT_TRUE(Near(At(f, 41, y), mirrored ? kWhite : kGreen, 0));
      ASSERT_TRUE(Near(At(f, 46, y), mirrored ? kGreen : kWhite, 0));
      ASSERT_TRUE(Near(At(f, 61, y), mirrored ? kBlue : kRed, 0));
      ASSERT_TRUE(Near(At(f, 66, y), mirrored ? kRed : kBlue, 0));
    }
    EXPECT_TRUE(Near(At(f, 48, 44), kBlack, 0));
    EXPECT_TRUE(Near(At(f, 39, 44), kBlack, 0));
  }
}

TEST_F(CanvasTest, PerCornerColours) {
  Image* img = Add(Solid(16, 16, kWhite), 16, 16);
  const Color colors[4] = {kRed, kGreen, kBlue,
                           kBlack};  // top-left, top-right, bottom-right, bottom-left
  const Point2 corners[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "textured" : "untextured");
    device.Clear(kGrey);
    if (textured)
      canvas->DrawQuad(img, 0, corners, colors, fxBlendMul);
    else
      canvas->FillQuad(corners, colors, fxBlendMul);
    Picture f = Frame();
    EXPECT_TRUE(Near(At(f, 51, 51), kRed, 12));
    EXPECT_TRUE(Near(At(f, 148, 51), kGreen, 12));
    EXPECT_TRUE(Near(At(f, 148, 148), kBlue, 12));
    EXPECT_TRUE(Near(At(f, 51, 148), kBlack, 12));
    EXPECT_TRUE(Near(At(f, 49, 100), kGrey, 0));
    EXPECT_TRUE(Near(At(f, 151, 100), kGrey, 0));
  }
  // Under $210 the picture alone shows: the corner colours do not reach it.
  device.Clear(kGrey);
  canvas->DrawQuad(img, 0, corners, colors, fxBlend);
  EXPECT_TRUE(Near(Pixel(51, 51), kWhite, 0));
  EXPECT_TRUE(Near(Pixel(148, 148), kWhite, 0));
}

TEST_F(CanvasTest, MissingImageDrawsNothing) {
  ImageList noDevice;  // its images have no texture
  ASSERT_TRUE(noDevice.AddFromPicture(Solid(4, 4, kWhite), "x", 4, 4));
  device.Clear(kGrey);
  const Point2 corners[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  const Color colors[4] = {kWhite, kWhite, kWhite, kWhite};
  for (const Image* img :
       {static_cast<const Image*>(nullptr), static_cast<const Image*>(noDevice[0])}) {
    canvas->Draw(img, 0, 10, 10, fxBlend);
    canvas->DrawEx(img, 0, 10, 10, 2, kWhite, true, fxAdd);
    canvas->DrawRot(img, 0, 10, 10, 1, 2, kWhite, fxBlendMul);
    canvas->DrawRotMirror(img, 0, 10, 10, 1, 2, kWhite, fxBlendMul);
    canvas->DrawQuad(img, 0, corners, colors, fxAdd);
  }
  Picture f = Frame();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_TRUE(Near(At(f, x, y), kGrey, 0));
}

TEST_F(CanvasTest, NanAndFarOffPositionsAreSafe) {
  Image* img = Add(Solid(4, 4, kWhite), 4, 4);
  const Color colors[4] = {kWhite, kWhite, kWhite, kWhite};
  auto drawAll = [&](float bad) {
    canvas->Draw(img, 0, bad, 10, fxBlend);
    canvas->DrawEx(img, 0, 10, bad, 2, kWhite, true, fxAdd);
    canvas->DrawEx(img, 0, 10, 10, bad, kWhite, false, fxBlendMul);
    canvas->DrawRot(img, 0, bad, bad, 1, 2, kWhite, fxBlendMul);
    canvas->DrawRot(img, 0, 10, 10, bad, 2, kWhite, fxBlendMul);
    canvas->DrawRotMirror(img, 0, 10, 10, 0, bad, kWhite, fxBlendMul);
    canvas->FillRect(bad, 0, 10, 10, kWhite, fxBlend);
    canvas->PutPixel(bad, bad, kWhite, fxAdd);
    canvas->FrameRect(0, 0, bad, 10, kWhite, fxBlend);
    const Point2 corners[4] = {{0, 0}, {bad, 0}, {50, 50}, {0, 50}};
    canvas->DrawQuad(img, 0, corners, colors, fxAdd);
    canvas->FillQuad(corners, colors, fxAdd);
  };
  // NaN draws nothing.
  device.Clear(kGrey);
  drawAll(std::nanf(""));
  Picture f = Frame();
  for (int y = 0; y < 768; y += 7)
    for (int x = 0; x < 1024; x += 7) ASSERT_TRUE(Near(At(f, x, y), kGrey, 0)) << x << "," << y;
  // Infinite and huge values draw what reaches the screen, without overflow or crash.
  for (float bad : {INFINITY, -INFINITY, 3e9f, -3e9f, 20000.0f}) drawAll(bad);
  Frame();
}

TEST_F(CanvasTest, FrameRectOutlinesOnly) {
  device.Clear(kBlack);
  canvas->FrameRect(10, 10, 6, 4, MakeColor(255, 0, 0, 128), fxBlendMul);
  Picture f = Frame();
  Color edge = Blend(255, 0, 0, 128, kBlack);
  for (int x = 10; x < 16; ++x) {
    EXPECT_TRUE(Near(At(f, x, 10), edge, 2)) << x;
    EXPECT_TRUE(Near(At(f, x, 13), edge, 2)) << x;
  }
  for (int y = 11; y < 13; ++y) {
    EXPECT_TRUE(Near(At(f, 10, y), edge, 2));
    EXPECT_TRUE(Near(At(f, 15, y), edge, 2));
    for (int x = 11; x < 15; ++x) EXPECT_TRUE(Near(At(f, x, y), kBlack, 0));
  }
  EXPECT_TRUE(Near(At(f, 16, 10), kBlack, 0));
  EXPECT_TRUE(Near(At(f, 10, 14), kBlack, 0));
}

// One frame with each kind of draw, written to PNG and read back; every region is checked
// against the value the effect promises.
TEST_F(CanvasTest, FrameWrittenAsPngMatchesExpectations) {
  Image* sprite = Add(Solid(16, 16, MakeColor(200, 50, 0, 128)), 16, 16, "sprite");
  Image* quads = Add(Quadrants(), 8, 8, "quads");
  device.Clear(kGrey);
  canvas->Draw(sprite, 0, 0, 0, fxBlend);
  canvas->DrawEx(sprite, 0, 20, 0, 1, MakeColor(128, 255, 255, 255), false, fxBlendMul);
  canvas->DrawEx(sprite, 0, 40, 0, 1, kWhite, false, fxAdd);
  canvas->DrawEx(quads, 0, 60, 0, 2, kWhite, true, fxBlend);
  canvas->DrawRot(quads, 0, 108, 8, kPi / 2, 2, kWhite, fxBlendMul);
  canvas->FillRect(120, 0, 16, 16, MakeColor(255, 0, 0, 128), fxBlend);
  canvas->PutPixel(140, 3, kGreen, fxBlend);
  canvas->FrameRect(150, 0, 16, 16, kBlue, fxBlend);
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("canvas"));
  std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(device.SaveScreenshot(path));
  Picture f;
  ASSERT_TRUE(LoadPng(path, f));
  ASSERT_EQ(f.width, 1024);
  ASSERT_EQ(f.height, 768);
  EXPECT_TRUE(Near(At(f, 8, 8), Blend(200, 50, 0, 128, kGrey), 3));
  EXPECT_TRUE(Near(At(f, 28, 8), Blend(100, 50, 0, 128, kGrey), 3));
  EXPECT_TRUE(Near(At(f, 48, 8), Additive(200, 50, 0, 128, kGrey), 3));
  EXPECT_TRUE(Near(At(f, 62, 2), kGreen, 0));  // mirrored: green top left
  EXPECT_TRUE(Near(At(f, 74, 14), kBlue, 0));
  EXPECT_TRUE(Near(At(f, 102, 2), kBlue, 0));  // quarter turn: blue top left
  EXPECT_TRUE(Near(At(f, 113, 2), kRed, 0));
  EXPECT_TRUE(Near(At(f, 128, 8), Blend(255, 0, 0, 128, kGrey), 3));
  EXPECT_TRUE(Near(At(f, 140, 3), kGreen, 0));
  EXPECT_TRUE(Near(At(f, 141, 3), kGrey, 0));
  EXPECT_TRUE(Near(At(f, 150, 8), kBlue, 0));
  EXPECT_TRUE(Near(At(f, 158, 8), kGrey, 0));
  EXPECT_TRUE(Near(At(f, 500, 500), kGrey, 0));
}

// A window on the dummy video driver, drawn by SDL's software renderer: the canvas's window
// path, the one the game takes on screen.
class CanvasWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    device.settings.windowed = true;
    device.settings.antialiasedTextures = true;  // as the game sets it
    ASSERT_EQ(device.Initialize(), 0);
    ASSERT_EQ(device.surface, nullptr);
    canvas = std::make_unique<Canvas>(&device);
    images = std::make_unique<ImageList>(&device);
  }
  void TearDown() override {
    sdl::SetGeometryWatcher(nullptr);
    images.reset();
    canvas.reset();
    device.Finalize();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  Image* Add(const Picture& pic, int pw, int ph) {
    EXPECT_TRUE(images->AddFromPicture(pic, "img", pw, ph));
    return (*images)[images->Count() - 1];
  }

  Device device;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<ImageList> images;
};

// In a window the renderer samples the pictures of scaled and turned draws bilinearly and those
// of straight copies at the nearest texel.
TEST_F(CanvasWindowTest, ScaledAndTurnedDrawsSampleBilinearly) {
  const Image* img = Add(Quadrants(), 4, 4);
  auto sampling = [&] {
    canvas->Flush();
    SDL_ScaleMode mode = SDL_ScaleModeBest;
    SDL_GetTextureScaleMode(static_cast<SDL_Texture*>(img->texture), &mode);
    return mode;
  };
  const Point2 corners[4] = {{0, 0}, {9, 1}, {8, 10}, {-1, 9}};
  const Color colors[4] = {kWhite, kWhite, kWhite, kWhite};
  const struct {
    const char* what;
    std::function<void()> draw;
    SDL_ScaleMode expect;
  } cases[] = {
      {"straight", [&] { canvas->Draw(img, 1, 10, 10, fxBlend); }, SDL_ScaleModeNearest},
      {"scaled", [&] { canvas->DrawEx(img, 1, 10, 10, 2, kWhite, false, fxBlend); },
       SDL_ScaleModeLinear},
      {"straight after scaled", [&] { canvas->Draw(img, 1, 10, 10, fxBlend); },
       SDL_ScaleModeNearest},
      {"turned", [&] { canvas->DrawRot(img, 2, 50, 50, 0.3f, 1, kWhite, fxBlend); },
       SDL_ScaleModeLinear},
      {"half turn at size 1", [&] { canvas->DrawRot(img, 2, 50, 50, kPi, 1, kWhite, fxBlend); },
       SDL_ScaleModeNearest},
      {"free quad", [&] { canvas->DrawQuad(img, 3, corners, colors, fxAdd); }, SDL_ScaleModeLinear},
  };
  for (const auto& c : cases) {
    c.draw();
    EXPECT_EQ(sampling(), c.expect) << c.what;
  }
}

// Full screen at twice the logical size: the renderer stretches every draw by 2, and a straight
// copy still shows each texel as a 2 x 2 block of its own colour, also after the same picture
// was drawn filtered.
TEST_F(CanvasWindowTest, StraightCopiesStayUnfilteredOnAScaledScreen) {
  SDL_SetWindowSize(static_cast<SDL_Window*>(device.window), 2048, 1536);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(device.renderer), &ow, &oh);
  ASSERT_EQ(ow, 2048);
  ASSERT_EQ(oh, 1536);
  // Pattern 0 a red and blue checkerboard, pattern 1 green.
  Picture pic = Solid(8, 4, kGreen);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Paint(pic, x, y, 1, 1, (x + y) % 2 ? kBlue : kRed);
  const Image* img = Add(pic, 4, 4);
  const Point2 corners[4] = {{400, 400}, {430, 405}, {425, 440}, {395, 430}};
  const Color colors[4] = {kWhite, kWhite, kWhite, kWhite};
  const struct {
    const char* what;
    std::function<void()> before;
  } cases[] = {
      {"alone", [] {}},
      {"after a scaled draw", [&] { canvas->DrawEx(img, 0, 300, 300, 3, kWhite, false, fxBlend); }},
      {"after a turned draw", [&] { canvas->DrawRot(img, 0, 300, 300, 0.3f, 1, kWhite, fxBlend); }},
      {"after a free quad", [&] { canvas->DrawQuad(img, 0, corners, colors, fxBlend); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device.Clear(kBlack);
    c.before();
    canvas->Draw(img, 0, 100, 100, fxBlend);
    Picture f;
    ASSERT_TRUE(device.ReadPixels(f));
    ASSERT_EQ(f.width, 2048);
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const Color want = (x / 2 + y / 2) % 2 ? kBlue : kRed;
        if (!Near(At(f, 200 + x, 200 + y), want, 0) && wrong++ == 0)
          ADD_FAILURE() << "at " << x << "," << y << ": "
                        << Near(At(f, 200 + x, 200 + y), want, 0).message();
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The quads of scaled and turned draws go to the renderer with the pattern's edges half a
// texel inside: a bilinear filter reaches half a texel around its point, so no texel of a
// neighbouring pattern takes part, and the pattern's outer texels still show in full.
TEST_F(CanvasWindowTest, FilteredQuadsKeepHalfATexelInsideThePattern) {
  // A 3 x 3 grid of 4 x 4 patterns; the middle one (4) has a neighbour on every side.
  const Image* img = Add(Solid(12, 12, kRed), 4, 4);
  std::vector<SDL_Vertex> got;
  sdl::SetGeometryWatcher([&](SDL_Texture* tex, const SDL_Vertex* v, int n) {
    if (tex == img->texture) got.insert(got.end(), v, v + n);
  });
  const Point2 corners[4] = {{100, 100}, {130, 105}, {125, 140}, {95, 130}};
  const Color colors[4] = {kWhite, kWhite, kWhite, kWhite};
  const struct {
    const char* what;
    std::function<void()> draw;
    float inset;  // texels
  } cases[] = {
      {"scaled up", [&] { canvas->DrawEx(img, 4, 10, 10, 2.5f, kWhite, false, fxBlend); }, 0.5f},
      {"scaled down", [&] { canvas->DrawEx(img, 4, 10, 10, 0.5f, kWhite, false, fxBlend); }, 0.5f},
      {"scaled, mirrored", [&] { canvas->DrawEx(img, 4, 10, 10, 2, kWhite, true, fxAdd); }, 0.5f},
      {"turned", [&] { canvas->DrawRot(img, 4, 50, 50, 0.3f, 1, kWhite, fxBlend); }, 0.5f},
      {"turned, mirrored",
       [&] { canvas->DrawRotMirror(img, 4, 50, 50, 0.3f, 1.5f, kWhite, fxBlend); }, 0.5f},
      {"free quad", [&] { canvas->DrawQuad(img, 4, corners, colors, fxAdd); }, 0.5f},
      {"textured quad",
       [&] {
         canvas->DrawTexturedQuad(img->texture, 12, 12, true, 4, 4, 4, 4, corners, colors,
                                  fxBlendMul);
       },
       0.5f},
      // At size 1 along the axes each pixel takes one texel as it is: the edges are exact.
      {"half turn at size 1", [&] { canvas->DrawRot(img, 4, 50, 50, kPi, 1, kWhite, fxBlend); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    got.clear();
    c.draw();
    canvas->Flush();
    ASSERT_EQ(got.size(), 4u);
    float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
    for (const SDL_Vertex& v : got) {
      u0 = std::min(u0, v.tex_coord.x * 12);
      u1 = std::max(u1, v.tex_coord.x * 12);
      v0 = std::min(v0, v.tex_coord.y * 12);
      v1 = std::max(v1, v.tex_coord.y * 12);
    }
    // The pattern spans texels 4 to 8 both ways.
    EXPECT_NEAR(u0, 4 + c.inset, 1e-4f);
    EXPECT_NEAR(u1, 8 - c.inset, 1e-4f);
    EXPECT_NEAR(v0, 4 + c.inset, 1e-4f);
    EXPECT_NEAR(v1, 8 - c.inset, 1e-4f);
  }
}

}  // namespace
