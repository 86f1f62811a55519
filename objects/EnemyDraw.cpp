// Drawing of units: hull with tilt images, layers, turrets, markers, health bar, debug numbers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Canvas.h"
#include "Enemy.h"
#include "Images.h"
#include "Numbers.h"
#include "PlayerShip.h"
#include "Texts.h"
#include "Turret.h"

namespace {

plat::Image* FindImage(const TManager* list, const std::string& name) {
  return list && list->Images ? list->Images->Find(name) : nullptr;
}

// Without a player ship no upgrade counts as owned.
bool PlayerOwns(int upgrade) {
  return PlayerShip && PlayerShip->Upgrades[upgrade];
}

}  // namespace

// Draw calls this twice, before and after the hull, and Behind decides in which pass a turret
// appears.
void TShootingEnemy::DrawTurrets(bool behind) {
  const int32_t count = std::min(TurretCount, MaxTurretMounts);
  for (int32_t i = 1; i <= count; ++i) {
    const RTurretMount& m = Turrets[i];
    if (m.Turret && m.Behind == behind) m.Turret->DrawTurret();
  }
}

void TShootingEnemy::DrawHull() {
  plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
  if (!canvas) return;
  plat::Image* img = Image;
  int32_t pattern = Frame;
  // Above a vertical speed of 0.2 a separate tilt image, named after the hull image with a suffix
  // for the direction, takes the hull's place and Frame is no longer used.
  if (std::fabs(VY) > 0.2 && HasTiltImages) {
    img = nullptr;
    if (Image) img = FindImage(Manager, Image->Name() + (VY >= 0.2 ? "_hor" : "_dol"));
    if (img) {
      const int32_t last = img->PatternCount() - 1;
      // A magnitude beyond the 32-bit range (or NaN) is past the last pattern in any case.
      const double scaled = std::fabs(std::fabs(double(VY)) / MaxVY * last);
      const int32_t step = scaled < 2147483647.0 ? plat::Round(scaled) : INT32_MAX;
      // The faster the climb or dive, the later the pattern. With last = 4 and MaxVY = 1, a VY of
      // 0.5 gives step 2 and pattern 1, and full speed gives pattern 3. The outer max keeps slow
      // tilts from going below pattern 0.
      pattern = std::max(std::min(step, last) - 1, 0);
    }
  }
  // Hull and layers share this rounded origin, so the layers do not shift against the hull by a
  // pixel.
  const float x = float(plat::Round(X));
  const float y = float(plat::Round(Y) + ViewOffsetY);
  canvas->DrawEx(img, pattern, x, y, 1.0f, Color, Mirrored, 0x211);

  const int32_t layers = std::min(LayerCount, MaxSpriteLayers);
  for (int32_t i = 1; i <= layers; ++i) {
    const RSpriteLayer& l = Layers[i];
    if (!l.Image) continue;
    // Mirroring reflects the layer inside the hull: width 100, PosX 10 and a 30 wide layer give an
    // offset of 60.
    const int32_t lx =
        Mirrored ? plat::Sub32(plat::Sub32(ImageWidth(), l.PosX), l.Image->VisibleWidth()) : l.PosX;
    canvas->DrawEx(l.Image, l.Frame, x + lx, y + l.PosY, 1.0f, Color, Mirrored, l.DrawFx);
  }
}

void TShootingEnemy::DrawMarkers() {
  plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
  if (!canvas) return;
  const int32_t pw = Image ? Image->PatternWidth() : 0;
  const int32_t ph = Image ? Image->PatternHeight() : 0;

  if (BonusKind > 0 && PlayerOwns(2)) {
    static const char* const icons[] = {"b1", "b2", "b3", "b5"};
    // The bound protects the four-entry table above; kind 4 maps to "b5", not "b4".
    if (BonusKind <= 4) {
      if (plat::Image* icon = FindImage(Manager, icons[BonusKind - 1])) {
        const double ix = double(X) + pw / 2 - icon->PatternWidth() / 2;
        const double iy = double(Y) - icon->PatternHeight() + ViewOffsetY;
        canvas->DrawEx(icon, 0, float(ix), float(iy), 1.0f, 0xCC66FF66, false, 0x511);
      }
    }
  }

  if (BountyTarget && PlayerOwns(4)) {
    plat::Image* sign = FindImage(Manager, "zamerovac");
    // The count is tested first because it divides the frame number below; the sign then advances
    // one pattern every 6 frames and loops.
    if (sign && sign->PatternCount() > 0) {
      const int32_t pattern = (FrameCounter / 6) % sign->PatternCount();
      const double sx = double(X) + pw / 2 - sign->PatternWidth() / 2;
      const double sy = double(Y) + ph / 2 - sign->PatternHeight() / 2 + ViewOffsetY;
      canvas->Draw(sign, pattern, float(sx), float(sy), 0x210);
    }
  }

  if (ShowHitpoints) {
    const float left = float(plat::Round(double(X) + 3));
    const float top = float(plat::Round(Y) + ViewOffsetY);
    const int32_t w = ImageWidth();
    canvas->FillRect(left, top, float(w), 7, 0x33333366, 0x211);
    canvas->FrameRect(left, top, float(w), 7, 0x9900FFFF, 0x211);
    // The filled width is the HP share of the bar: 30 of 120 on a 64 wide unit gives 16. A MaxHP
    // of 0 leaves the bar empty.
    const int32_t filled = MaxHP != 0 ? plat::Round(HP / MaxHP * w) : 0;
    if (filled > 0) {
      canvas->FillRect(left, top, float(filled), 7, 0xCC00FF66, 0x211);
      canvas->FrameRect(left, top, float(filled), 7, 0x00000000, 0x211);
    }
  }
}

void TShootingEnemy::DrawDebugNumbers() {
  if (!ShowDebugNumbers) return;
  const std::string hp = std::to_string(plat::Round(HP)) + " / " + std::to_string(MaxHP);
  TextOutLang(hp, hp, 0, plat::Round(X), plat::Round(double(Y) - 19) + ViewOffsetY, 0xFFFFFFFF,
              0xFF666666);
  const std::string frame = std::to_string(Frame);
  TextOutLang(frame, frame, 0, plat::Round(double(X) + 20),
              plat::Round(double(Y) - 40) + ViewOffsetY, 0xFF0000FF, 0xFF0000FF);
}

// The call order is the layering: rear turrets, hull with its layers, front turrets, then markers
// and numbers on top.
void TShootingEnemy::Draw() {
  if (Dead) return;
  DrawTurrets(true);
  // An asteroid is drawn as one rotated, scaled picture and skips layers, front turrets and
  // markers.
  if (Asteroid) {
    plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
    if (canvas && Image) {
      // The centre offset and the scale both follow AsteroidSize: size 2 puts the centre 22 right
      // and below of the position and scales by 0.66.
      const double s = AsteroidSize;
      const float cx = float(plat::Round(double(X) + 11 * s));
      const float cy = float(plat::Round(double(Y) + 11 * s) + ViewOffsetY);
      canvas->DrawRot(Image, Frame, cx, cy, float(Angle), float(0.33 * s), 0xFFFFFFFF, 0x210);
    }
    DrawDebugNumbers();
    return;
  }
  // DrawHull divides by this limit, so the tilt is measured against a speed of 1. Steering reads
  // the same field.
  MaxVY = 1.0f;
  DrawHull();
  DrawTurrets(false);
  DrawMarkers();
  DrawDebugNumbers();
}
