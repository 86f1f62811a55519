// The frame's layer order, read back from the headless renderer: each layer paints a band that
// starts a little further right than the one below, so every layer shows where it begins.
#include <gtest/gtest.h>

#include "Canvas.h"
#include "Particles.h"
#include "ShellWorld.h"

using namespace shelltest;

namespace {

// Draws one frame with a distinct band in every layer, then reads pixels back to learn the drawing
// order. The enum values rise from bottom to top, and both the left edge and the colour of a band
// are computed from them. A probe just inside a band's edge therefore shows that band unless a
// lower layer was drawn over it. SetUp fills the backdrop, strips, particle systems and object
// lists for each test; the tests then change only global state before they call Render.
enum Layer {
  kSpace,
  kParticles1,
  kBackgroundUnits,
  kBackStrip,
  kFrontStrip,
  kEnemies,
  kEnemyShots,
  kFriendlyUnits,
  kNeutralUnits,
  kPlayerObjects,
  kNeutralShots,
  kParticles2,
  kLayers
};

// Indexed by Layer, so the order and the twelve entries must follow the enum; the loops run up to
// kLayers.
const char* const kNames[] = {"backdrop",       "lower particles", "background units",
                              "back strip",     "front strip",     "hostile units",
                              "hostile shots",  "friendly units",  "neutral units",
                              "player objects", "neutral shots",   "upper particles"};

// Blue stays at 128, so no layer is black and a black probe means that no band shows there. Red
// and green move by 18 per layer: layer 11 gives (216, 39, 128). A fifteenth layer would need 270
// and no longer fit a byte.
Rgb Colour(int layer) {
  return {18 * (layer + 1), 255 - 18 * (layer + 1), 128};
}

// Full alpha makes a blended band replace what lies below it, so a probe can expect the exact
// colour.
plat::Color ToColor(const Rgb& c) {
  return plat::MakeColor(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255);
}

// Layer 5 starts at 110 and layer 6 at 130, so the probe of layer 5 at 115 lies left of every
// higher band.
int Left(int layer) {
  return 20 * layer + 10;
}

// A band from the layer's left edge to x = 1000 across rows 590..609.
void PaintBand(int layer) {
  GameCanvas->FillRect(float(Left(layer)), 590, float(1000 - Left(layer)), 20,
                       ToColor(Colour(layer)), plat::fxBlend);
}

class BandObject : public TPreObjekt {
 public:
  BandObject(TManager* list, int layer) : TPreObjekt(list, plat::Point2{0, 0}), layer_(layer) {}
  void Draw() override { PaintBand(layer_); }

 private:
  int layer_;
};

class BandParticle : public plat::Particle {
 public:
  // The large life keeps the particle from running out before the frame is drawn.
  explicit BandParticle(int layer) : layer_(layer) { life = 1000000; }
  void Render() override { PaintBand(layer_); }

 private:
  int layer_;
};

class FrameTest : public ShellWorld {
 protected:
  FrameTest() { withDevice = true; }

  void SetUp() override {
    ShellWorld::SetUp();
    CurrentMap.Length = 100000;
    ship->Y = 100;  // out of the probed rows
    cursor->X = 900;
    cursor->Y = 100;
    DrawBackground = DrawParticles1 = DrawParticles2 = true;

    form->Images.AddFromPicture(Solid(1024, 768, uint8_t(Colour(kSpace).r),
                                      uint8_t(Colour(kSpace).g), uint8_t(Colour(kSpace).b)),
                                "space", 256, 256);
    SpaceImage = form->Images.Find("space");
    // The strips scroll an image instead of calling PaintBand, so their band comes from a solid
    // picture in the layer's colour. Moves is 0 to keep the edge where the probe expects it.
    for (Layer l : {kBackStrip, kFrontStrip}) {
      const Rgb c = Colour(l);
      const std::string name = l == kBackStrip ? "back" : "front";
      form->Images.AddFromPicture(Solid(256, 256, uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)), name,
                                  256, 256);
      RParallaxLayer& s = l == kBackStrip ? BackStrip : FrontStrip;
      s.Image = form->Images.Find(name);
      s.Length = 256;
      s.Moves = 0;
      // The back strip gets -70 and the front strip -90.
      s.Delay = -Left(l);  // shifted right to the layer's edge
    }
    form->Particles1.Add(std::make_unique<BandParticle>(kParticles1));
    form->Particles2.Add(std::make_unique<BandParticle>(kParticles2));
    struct {
      TManager* list;
      Layer layer;
    } lists[] = {{BackgroundUnits, kBackgroundUnits}, {Enemies, kEnemies},
                 {EnemyShots, kEnemyShots},           {FriendlyUnits, kFriendlyUnits},
                 {NeutralUnits, kNeutralUnits},       {PlayerObjects, kPlayerObjects},
                 {NeutralShots, kNeutralShots}};
    // No pointer is kept: each object is reached through the list passed to its constructor.
    for (const auto& l : lists) new BandObject(l.list, l.layer);

    Background = new TMyBackGround();
    BackgroundLoaded = true;
    GameState = 1;
  }

  // One frame (no tick is due) read back.
  plat::Picture Render() {
    form->TimerRender(0);
    plat::Picture pic;
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // a picture.
    EXPECT_TRUE(form->Device.ReadPixels(pic));
    return pic;
  }

  // The colour at the left edge of each layer's band, and in the strip rows' gap.
  static Rgb Probe(const plat::Picture& pic, int layer) { return At(pic, Left(layer) + 5, 600); }
};

// If two layers were swapped, the lower one would cover the higher one's probe and that comparison
// would fail.
TEST_F(FrameTest, LayersFromBottomToTop) {
  plat::Picture pic = Render();
  for (int l = 0; l < kLayers; ++l) EXPECT_EQ(Probe(pic, l), Colour(l)) << kNames[l];
}

// A hidden layer uncovers the one beneath: without the lower particles the probe at 35 should find
// the backdrop's (18, 237, 128), not (36, 219, 128). Each case sets all three switches, so nothing
// carries over from the case before.
TEST_F(FrameTest, SwitchesHideTheirLayers) {
  struct Case {
    const char* what;
    bool background, particles1, particles2;
  } cases[] = {
      {"background off", false, true, true},
      {"lower particles off", true, false, true},
      {"upper particles off", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawBackground = c.background;
    DrawParticles1 = c.particles1;
    DrawParticles2 = c.particles2;
    plat::Picture pic = Render();
    for (int l = 0; l < kLayers; ++l) {
      // One switch governs the backdrop and both strips, while each particle system has its own.
      const bool hidden = ((l == kSpace || l == kBackStrip || l == kFrontStrip) && !c.background) ||
                          (l == kParticles1 && !c.particles1) ||
                          (l == kParticles2 && !c.particles2);
      if (hidden)
        EXPECT_NE(Probe(pic, l), Colour(l)) << kNames[l];
      else
        EXPECT_EQ(Probe(pic, l), Colour(l)) << kNames[l];
    }
  }
}

TEST_F(FrameTest, NothingOfTheMissionBeforeItsPicturesAreLoaded) {
  BackgroundLoaded = false;
  BackgroundCreated = false;
  plat::Picture pic = Render();
  for (int l = 0; l < kLayers; ++l) EXPECT_EQ(Probe(pic, l), (Rgb{0, 0, 0})) << kNames[l];
}

TEST_F(FrameTest, GameOverCoversEveryLayer) {
  GameOver = true;
  GameOverFade = 300;  // the alpha stops at 255
  plat::Picture pic = Render();
  for (int l = 0; l < kLayers; ++l) EXPECT_EQ(Probe(pic, l), (Rgb{0, 0, 0})) << kNames[l];
}

}  // namespace
