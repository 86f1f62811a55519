/*
 * Adds scaled mouse motion to a cursor kept within the screen and draws it as arrow or crosshair.
 */
#include "Mys.h"

#include "Canvas.h"
#include "Data.h"
#include "Images.h"
#include "Numbers.h"

TMys::TMys() = default;

void TMys::Update(bool LeftDown, bool RightDown, double DX, double DY, bool LeftUp, bool) {
  X = X + DX * Sensitivity;
  Y = Y + DY * Sensitivity;
  if (X > 1024) X = 1024;
  // Written as a negated test so that NaN also becomes 0.
  if (!(X >= 0)) X = 0;
  if (Y > 768) Y = 768;
  if (!(Y >= 0)) Y = 0;
  LeftPressed = LeftDown;
  RightPressed = RightDown;
  if (LeftDown) LeftHeld = true;
  // Tested after the press, so a click and release in one reading ends as not held.
  if (LeftUp) LeftHeld = false;
  // Hover lasts for one reading and must be set again before Draw.
  Hover = false;
}

void TMys::Draw() {
  if (!GameCanvas || !GameImages) return;
  if (Mode == 3) {
    GameCanvas->Draw(GameImages->Find("zamerovac"), 0, float(plat::Round(X - 16)),
                     float(plat::Round(Y - 16)), 0x511);
  } else {
    GameCanvas->Draw(GameImages->Find("cursor"), Hover ? 1 : 0, float(plat::Round(X)),
                     float(plat::Round(Y - 1)), 0x210);
  }
}
