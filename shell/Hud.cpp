// The in-mission display and the debug overlay.
#include <cmath>
#include <string>

#include "Data.h"
#include "GameObjects.h"
#include "Images.h"
#include "MainFm.h"
#include "Numbers.h"
#include "Texts.h"

// Time runs at 60 ticks a second and part seconds are dropped: length 7559 at distance 0 gives
// 7559 / 60 = 125 s, shown as 2:05.
std::string TimeLeftText(int32_t length, int32_t distance, int32_t language) {
  // The subtraction is done in 64 bits so that extreme lengths cannot overflow, and it is clamped
  // before the divisions so that neither part goes negative.
  const int64_t t = std::max<int64_t>(0, int64_t(length) - distance) / 60;
  const int64_t m = t / 60, s = t % 60;
  // The literal is split after \xC8 because a hex escape takes in every hex digit that follows,
  // and the "a" of "as" is one.
  std::string text = language == 1 ? "\xC8"
                                     "as "
                                   : "Time ";
  text += std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
  return text;
}

// Both gauges grow upwards from the bottom line B. A missing gauge image leaves its gauge out, but
// PlayerShip must exist.
void TMainForm::RenderDevices() {
  TPlayerShip* ship = PlayerShip;
  const float B = float(768 + ViewOffsetY);
  plat::Image* w1 = Images.Find("interface_w1");
  plat::Image* w2 = Images.Find("interface_w2");
  // H1 also sets the height of the rocket column, so without interface_w1 no rockets are drawn
  // either.
  const float W1 = w1 ? float(w1->VisibleWidth()) : 0, H1 = w1 ? float(w1->VisibleHeight()) : 0;
  const float W2 = w2 ? float(w2->VisibleWidth()) : 0;
  if (w1 && ship->MaxEnergy > 0) {
    // Rounding up keeps a sliver visible for any energy above zero: 1 of 300 on a 100 pixel gauge
    // gives 0.33, drawn as 1 pixel.
    const float F = float(plat::Ceil(H1 * ship->Energy / ship->MaxEnergy));
    const plat::Point2 q[4] = {{36, B}, {36 + W1, B}, {36 + W1, B - F}, {36, B - F}};
    const plat::Color c = ship->EnergyLocked ? 0xFF800080 : 0xFFFFFFFF;
    const plat::Color cs[4] = {c, c, c, c};
    MyCanvas.DrawQuad(w1, 0, q, cs, plat::fxAdd);
  }
  const int32_t maxLoad = SecondaryTypes[ship->SecondaryKind].MaxLoad;
  if (w2 && maxLoad > 0) {
    // Positions use the exact step and only the drawn height is rounded, so errors do not add up.
    // With H1 = 100 and a load of 3, the bottoms lie at B, B - 33.3 and B - 66.7, each 33 high.
    const double S = double(H1) / maxLoad;
    const float rs = float(plat::Round(S));
    const plat::Color cs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // Only pips that cover pixels are drawn: none when they have no height, and none from the
    // first one whose bottom is at or above the screen's top (the rest lie higher still), so a
    // load of any size costs at most a screen's height of quads.
    for (int i = 1; rs > 0 && i <= ship->Rockets; ++i) {
      const float y = float(B - (i - 1) * S);
      if (y <= 0) break;
      const plat::Point2 q[4] = {{86, y}, {86 + W2, y}, {86 + W2, y - rs}, {86, y - rs}};
      MyCanvas.DrawQuad(w2, 0, q, cs, plat::fxAdd);
    }
  }
  if (CurrentMap.ShowTimeRemain) {
    TextOutLang(TimeLeftText(CurrentMap.Length, MapDistance, 1),
                TimeLeftText(CurrentMap.Length, MapDistance, 2), 0, 460, 10, 0xFFCCCCCC,
                0xFFCCCCCC);
  }
  // A negative SpecialEnergy hides the counter, while zero is still shown.
  if (ship->SpecialEnergy >= 0) {
    MyCanvas.Draw(Images.Find("S"), 0, 300, 736, plat::fxBlend);
    const std::string t = std::to_string(ship->SpecialEnergy);
    TextOutLang(t, t, 0, 340, 740, 0xFFCCCCCC, 0xFFCCCCCC);
  }
  MyCanvas.Draw(Images.Find("C"), 0, 500, 736, plat::fxAdd);
  const std::string earn = std::to_string(plat::Sat32(ship->MissionEarnings()));
  TextOutLang(earn, earn, 0, 540, 740, 0xFFCCCCCC, 0xFFCCCCCC);
  for (int i = 1; i <= 9; ++i) {
    const RBuySlot& slot = BuySlots[i];
    if (slot.ShipType <= 0) continue;
    TShootingEnemy* p = ShipTypes.Get(slot.ShipType);
    if (!p) continue;
    // The normal icon needs both the price and more than 40 frames since the last purchase, so it
    // returns on the 41st frame. This only chooses the picture.
    const bool can = ship->SpecialEnergy >= slot.Price && FrameCounter > LastBuyFrame + 40;
    MyCanvas.Draw(can ? p->BuyIcon : p->NoBuyIcon, 0, float(80 * i), 20, plat::fxBlend);
  }
}

void TMainForm::ShowDebugInfo() {
  TPlayerShip* ship = PlayerShip;
  const plat::Color g1 = 0xFF00FF00, g2 = 0xFF00CC00;
  TextOutPlain("TESTPART " + std::to_string(TestPart), 1, 500, 0, g1, g2);
  TextOutPlain("MapObj " + std::to_string(CurrentMap.ObjectCount), 1, 150, 120, g1, g2);
  TextOutPlain("Vzd\xE1lenost " + std::to_string(MapDistance), 1, 150, 130, g1, g2);
  // Shows minutes, seconds and ticks without zero padding: distance 3725 reads 1:2:5.
  TextOutPlain(
      "\xC8"
      "as " +
          std::to_string(MapDistance / 3600) + ":" + std::to_string((MapDistance / 60) % 60) + ":" +
          std::to_string(MapDistance % 60),
      1, 600, 0, 0xFFAAAAAA, 0xFFFFFFFF);
  TextOutPlain("Speed " + plat::FloatToStr(ship->EngineSpeed), 1, 0, 50, g1, g2);
  TextOutPlain("Accel " + plat::FloatToStr(ship->EngineAccel), 1, 0, 60, g1, g2);
  TextOutPlain("XVelocity " + plat::FloatToStr(ship->VX), 1, 0, 70, g1, g2);
  TextOutPlain("YVelocity " + plat::FloatToStr(ship->VY), 1, 0, 80, g1, g2);
  TextOutPlain("Text ON (F7) ", 1, 80, 30, g1, g2);
  TextOutPlain(ShowHitRects ? "Barevn\xE9 kolize (p\xF8"
                              "ep\xEDn\xE1n\xED F6)"
                            : "Neviditeln\xE9 kolize (p\xF8"
                              "ep\xEDn\xE1n\xED F6)",
               1, 0, 110, g1, g2);
}
