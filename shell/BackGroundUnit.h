// The mission backdrop and the two parallax strips along the bottom of the screen.
#pragma once
#include <cstdint>

#include "Data.h"  // BackgroundCreated, BackgroundLoaded

namespace plat {
class Image;
}

struct RParallaxLayer {
  plat::Image* Image = nullptr;
  int32_t Delay = 0;   // pixels the strip is shifted left
  int32_t Moves = 0;   // map distance per pixel of scroll; 0 stands still
  int32_t Length = 0;  // 256 x the picture's pattern count
};

class TMyBackGround {
 public:
  TMyBackGround();
  void Load();
  void DrawSpace();
  void DrawLayer(int32_t distance, const RParallaxLayer& strip, int32_t height);
};

extern TMyBackGround* Background;
extern RParallaxLayer BackStrip;
extern RParallaxLayer FrontStrip;
extern plat::Image* SpaceImage;

// Number of copies DrawLayer lays end to end for a strip (0 or less: none).
int32_t StripCopies(int32_t mapLength, const RParallaxLayer& strip);
