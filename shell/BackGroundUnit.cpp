/*
 * Loads the current mission's backdrop and its two scrolling strips and draws them on the game
 * canvas. Load drops the previous pictures, adds the new ones to GameImages and sets each strip's
 * shift, speed and length, from which DrawLayer works out screen positions. The globals only point
 * at entries of GameImages, so a missing file leaves a null pointer and that part is not drawn.
 */
#include "BackGroundUnit.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "Data.h"
#include "Files.h"
#include "Images.h"
#include "LogManager.h"
#include "Numbers.h"

TMyBackGround* Background = nullptr;
RParallaxLayer BackStrip;
RParallaxLayer FrontStrip;
plat::Image* SpaceImage = nullptr;

namespace {

// The list removes by index, so the picture is looked up by its pointer. The pointer is cleared
// even when nothing is found.
void Release(plat::Image*& img) {
  if (!img || !GameImages) {
    img = nullptr;
    return;
  }
  for (int i = 0; i < GameImages->Count(); ++i) {
    if ((*GameImages)[i] == img) {
      GameImages->Remove(i);
      break;
    }
  }
  img = nullptr;
}

plat::Image* AddPicture(const std::string& path, plat::ImageQuality quality) {
  if (!GameImages || !plat::FileExists(path)) return nullptr;
  if (!GameImages->AddFromFile(path, path, 256, 256, 256, 256, 256, 256, quality)) return nullptr;
  plat::Image* img = (*GameImages)[GameImages->Count() - 1];
  // A strip narrower or lower than one pattern has no pattern to draw.
  if (img && img->PatternCount() <= 0) {
    GameImages->Remove(GameImages->Count() - 1);
    return nullptr;
  }
  return img;
}

}  // namespace

TMyBackGround::TMyBackGround() {
  BackgroundCreated = true;
}

void TMyBackGround::Load() {
  Release(FrontStrip.Image);
  Release(BackStrip.Image);
  Release(SpaceImage);
  const std::string n = std::to_string(CurrentMission);
  const std::string front = "./data/parallax/" + n + "_front_down.png";
  WriteLog(front);
  FrontStrip.Image = AddPicture(front, plat::ImageQuality::HighAlpha);
  const std::string back = "./data/parallax/" + n + "_back_down.png";
  WriteLog(back);
  BackStrip.Image = AddPicture(back, plat::ImageQuality::HighAlpha);
  SpaceImage = AddPicture("./data/space/" + n + ".jpg", plat::ImageQuality::HighNoAlpha);
  FrontStrip.Delay = CurrentMap.ParallaxFrontDownDelay;
  FrontStrip.Moves = CurrentMap.ParallaxFrontDownMoves;
  BackStrip.Delay = CurrentMap.ParallaxBackDownDelay;
  BackStrip.Moves = CurrentMap.ParallaxBackDownMoves;
  for (RParallaxLayer* s : {&FrontStrip, &BackStrip})
    if (s->Image) s->Length = 256 * s->Image->PatternCount();
  BackgroundLoaded = true;
}

void TMyBackGround::DrawSpace() {
  if (!SpaceImage || !GameCanvas) return;
  // Twelve patterns fill 1024 x 768 as four columns by three rows; pattern 6 lands at x 512, y
  // 256.
  for (int i = 0; i <= 11; ++i)
    GameCanvas->Draw(SpaceImage, i, float(256 * (i % 4)), float(256 * (i / 4)), plat::fxBlend);
}

int32_t StripCopies(int32_t mapLength, const RParallaxLayer& strip) {
  if (strip.Length <= 0) return 0;
  const int64_t span = strip.Moves == 0 ? mapLength : int64_t(mapLength) / strip.Moves;
  // With a map length of 10000, Moves 4, Delay 100 and Length 1024, the span is 2500 and 3624 /
  // 1024 + 1 gives 4 copies.
  return int32_t((span + 1024 + strip.Delay) / strip.Length + 1);
}

void TMyBackGround::DrawLayer(int32_t distance, const RParallaxLayer& strip, int32_t height) {
  if (!strip.Image || !GameCanvas || strip.Length <= 0) return;
  int64_t scroll = 0;
  if (strip.Moves != 0) scroll = plat::Floor(double(distance) / double(strip.Moves));
  const int32_t copies = StripCopies(CurrentMap.Length, strip);
  if (copies <= 0) return;
  const int patterns = strip.Image->PatternCount();
  const int64_t y = 768 - int64_t(height) + ViewOffsetY;
  // Copies wholly left of the screen are skipped without a walk; past the right edge we stop.
  const int64_t base = -scroll - strip.Delay;
  int64_t first = 1;
  const int64_t lastRight = base + 256 * int64_t(patterns - 1);  // copy 1's last pattern
  // With four patterns, no delay and a scroll of 3000, lastRight is -2232 and 1976 / 1024 + 1
  // starts at copy 2. The start may still lie off screen; the test on each pattern settles that.
  if (lastRight < -256) first = (-256 - lastRight) / strip.Length + 1;
  for (int64_t c = first; c <= copies; ++c) {
    if (int64_t(c - 1) * strip.Length + base > 1024) break;
    for (int p = 0; p < patterns; ++p) {
      const int64_t x = int64_t(c - 1) * strip.Length - scroll - strip.Delay + 256 * p;
      // The width is tested with one spare pixel on either side.
      if (x - 1 < 1024 && x - 1 + 258 > 0 && y < 768 && y + 256 > 0)
        GameCanvas->Draw(strip.Image, p, float(x), float(y), plat::fxBlend);
    }
  }
}
