// Upgrade shop: the 3 x 3 grid of devices, buying and selling.
#include "DockDraw.h"
#include "Doky.h"
#include "Numbers.h"
#include "PlayerShip.h"
#include "Texts.h"

using namespace dockdraw;

namespace {

// Cells count from 1, row by row, at a step of 128: cell 6 is in column 2 and row 1, counted from
// 0, which puts it at (352, 352).
int CellLeft(int i) {
  return 96 + 128 * ((i - 1) % 3);
}
int CellTop(int i) {
  return 224 + 128 * ((i - 1) / 3);
}

bool Owned(int i) {
  return PlayerShip && PlayerShip->Upgrades.Get(i);
}

int32_t Money() {
  return PlayerShip ? PlayerShip->Money : 0;
}

}  // namespace

void TDock::ProcessUpgrades() {
  for (int i = 1; i <= MaxUpgradeTypes; ++i)
    if (Hit(CellLeft(i), CellTop(i), 96, 96)) SelectedUpgrade = i;
  // The table starts at 1, so a selection of 0 must not reach it. The ship is tested after Hit, so
  // the cursor hovers over the button even without one.
  if (SelectedUpgrade > 0 && Hit(840, 550, 150, 60) && PlayerShip) {
    TPlayerShip& p = *PlayerShip;
    const int32_t price = UpgradeTypes[SelectedUpgrade].Tech;
    // One button does both: an owned device is sold, any other is bought. The full price comes
    // back: with 500 and a price of 300, buying leaves 200 and selling restores 500. A price equal
    // to the money is accepted; a higher one does nothing.
    if (p.Upgrades.Get(SelectedUpgrade)) {
      p.Money = plat::SatAdd32(p.Money, price);
      p.Upgrades[SelectedUpgrade] = false;
      p.ApplyEquipment();
    } else if (price <= p.Money) {
      p.Money = plat::SatSub32(p.Money, price);
      p.Upgrades[SelectedUpgrade] = true;
      p.ApplyEquipment();
    }
  }
}

void TDock::RenderUpgrades() {
  HeaderStrip();
  // The Czech text is split so that its "e" is not read as part of the hex escape.
  TextOutLangFx(
      "Vylep\x9A"
      "en\xED",
      "Upgrades", 2, 100, 80, White, Yellow, plat::fxBlend);
  for (int i = 1; i <= MaxUpgradeTypes; ++i)
    if (Owned(i)) Image("tech_sign_techlevel", 0, CellLeft(i) + 72, CellTop(i));

  const partZarizeni& u = UpgradeTypes[SelectedUpgrade];
  TextOutWrapped(u.Name[0], u.Name[1], 1, 390, 585, 145, White, Yellow, plat::fxBlend);
  TextOutWrapped(u.Desc[0], u.Desc[1], 0, 390, 585, 185, White, Yellow, plat::fxBlend);
  const std::string money = std::to_string(Money());
  const std::string price = std::to_string(u.Tech);
  TextOutLang("m\xE1me " + money, "have " + money, 0, 655, 554, White, White);
  TextOutLang("cena " + price, "price " + price, 0, 655, 596, White, White);
  Image("tech_item_active", 0, CellLeft(SelectedUpgrade), CellTop(SelectedUpgrade));

  // Follows the same choice as ProcessUpgrades, so a device that is too expensive shows no button.
  if (Owned(SelectedUpgrade)) {
    Image("tech_sell", 0, 825, 528);
    TextOutLangFx("Prodat", "Sell!", 0, 860, 570, White, Yellow, plat::fxBlend);
  } else if (u.Tech <= Money()) {
    Image("tech_buy", 0, 825, 528);
    TextOutLangFx("Koupit", "Buy!", 0, 860, 570, White, Yellow, plat::fxBlend);
  }
}
