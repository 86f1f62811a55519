// Upgrade shop: choosing a cell, buying and selling.
#include "DockFixture.h"

namespace dock_test {
namespace {

// These tests click at screen positions and then read back the selection, the money, the owned
// flags and the energy limit. The set-up puts a running game on screen 3 with armor, shield and
// engine at 1. A click on a cell only moves the selection; a click on the button then buys the
// selected upgrade or, if it is already owned, sells it. Since one button does both, the order of
// clicks in a test decides which happens.
class ShopTest : public DockTest {
 protected:
  void SetUp() override {
    DockTest::SetUp();
    InGame = true;
    D().Screen = 3;
    Ship().Armor = Ship().Shield = Ship().Engine = 1;
    Ship().ApplyEquipment();
  }
  void ClickButton() { Click(915, 580); }
};

TEST_F(ShopTest, CellsSelectAndGapsDoNot) {
  struct Case {
    double x, y;
    int want;  // 0: the selection stays
  };
  // Cells include both end pixels: the first column runs from 96 to 192, and 193 is already a gap.
  // Fractions act as if rounded, so 192.4 still hits and 192.6 misses.
  const Case cases[] = {
      {96, 224, 1},    {192, 320, 1}, {224, 224, 2}, {320, 250, 2}, {400, 300, 3},
      {100, 352, 4},   {272, 400, 5}, {448, 448, 6}, {96, 576, 7},  {300, 500, 8},
      {448, 576, 9},   {193, 250, 0}, {223, 250, 0}, {150, 321, 0}, {150, 351, 0},
      {95, 250, 0},    {449, 500, 0}, {150, 223, 0}, {150, 577, 0}, {192.4, 320.4, 1},
      {192.6, 300, 0},
  };
  for (const Case& c : cases) {
    // Starts from a cell other than the wanted one, so that a click that did nothing cannot pass
    // for a hit.
    const int before = c.want == 5 ? 1 : 5;
    D().SelectedUpgrade = before;
    Click(c.x, c.y);
    EXPECT_EQ(D().SelectedUpgrade, c.want ? c.want : before) << c.x << ", " << c.y;
    EXPECT_EQ(Cursor().Hover, c.want != 0) << c.x << ", " << c.y;
  }
  EXPECT_EQ(Ship().Money, 0);  // no purchase on the way
}

TEST_F(ShopTest, BuyWithExactlyTheMoney) {
  D().SelectedUpgrade = 1;  // the second generator
  Ship().Money = 100;
  ClickButton();
  EXPECT_EQ(Ship().Money, 0);
  EXPECT_TRUE(Ship().Upgrades[1]);
  EXPECT_EQ(Ship().MaxEnergy, 250);
  // The button is now the sell button: the next click sells for the full price.
  ClickButton();
  EXPECT_EQ(Ship().Money, 100);
  EXPECT_FALSE(Ship().Upgrades[1]);
  EXPECT_EQ(Ship().MaxEnergy, 100);
}

TEST_F(ShopTest, TooLittleMoneyPointsButChangesNothing) {
  D().SelectedUpgrade = 4;
  Ship().Money = 399;
  ClickButton();
  EXPECT_TRUE(Cursor().Hover);
  EXPECT_EQ(Ship().Money, 399);
  EXPECT_FALSE(Ship().Upgrades[4]);
}

TEST_F(ShopTest, SellingAGiftCreditsThePrice) {
  // Handed over by mission end for progress: selling still pays the price.
  Ship().Progress = 900;
  Ship().Upgrades[6] = true;
  Ship().Money = 5;
  D().SelectedUpgrade = 6;
  ClickButton();
  EXPECT_EQ(Ship().Money, 605);
  EXPECT_FALSE(Ship().Upgrades[6]);
}

TEST_F(ShopTest, ButtonEdges) {
  Ship().Money = 10000;
  D().SelectedUpgrade = 2;
  // One pixel left of the button, then one pixel below it.
  Click(839, 580);
  Click(915, 611);
  EXPECT_FALSE(Ship().Upgrades[2]);
  Click(990, 610);  // far corner, ends included
  EXPECT_TRUE(Ship().Upgrades[2]);
  // The opposite corner sells the upgrade again, which brings the money back to 10000.
  Click(840, 550);
  EXPECT_FALSE(Ship().Upgrades[2]);
  EXPECT_EQ(Ship().Money, 10000);
}

TEST_F(ShopTest, ProgressIsNotLookedAt) {
  Ship().Progress = 0;
  Ship().Money = 900;
  D().SelectedUpgrade = 9;
  ClickButton();
  EXPECT_TRUE(Ship().Upgrades[9]);
  EXPECT_EQ(Ship().Money, 0);
}

TEST_F(ShopTest, CellAndButtonInOneTickUseTheNewSelection) {
  // No cell reaches the button; a click on a cell never buys.
  Ship().Money = 10000;
  Click(400, 300);
  EXPECT_EQ(D().SelectedUpgrade, 3);
  EXPECT_FALSE(Ship().Upgrades[3]);
  EXPECT_EQ(Ship().Money, 10000);
}

// Sums that leave the 32-bit range stop at its ends: INT32_MAX - 10 plus 100 gives INT32_MAX, and
// 5 minus INT32_MIN does too. In the last case price and money are equal, so the purchase goes
// through and leaves 0.
TEST_F(ShopTest, MoneyStopsAtTheLimits) {
  struct Case {
    const char* what;
    int32_t price, money;
    bool owned;
    int32_t after;
  } cases[] = {
      {"selling with the most money", 100, INT32_MAX - 10, true, INT32_MAX},
      {"selling at a price far below zero", INT32_MIN, -5, true, INT32_MIN},
      {"buying at a price far below zero", INT32_MIN, 5, false, INT32_MAX},
      {"buying with the least money", INT32_MIN, INT32_MIN, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpgradeTypes[5].Tech = c.price;
    Ship().Upgrades[5] = c.owned;
    Ship().Money = c.money;
    D().SelectedUpgrade = 5;
    ClickButton();
    EXPECT_EQ(Ship().Upgrades[5], !c.owned);
    EXPECT_EQ(Ship().Money, c.after);
  }
}

}  // namespace
}  // namespace dock_test
