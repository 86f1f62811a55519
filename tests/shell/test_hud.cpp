// The in-mission display drawn on the headless renderer and read back: the energy gauge, the
// rocket pips, the special-energy and earnings symbols, the buy icons; and the time text.
#include <gtest/gtest.h>

#include "Images.h"
#include "ShellWorld.h"

using namespace shelltest;

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

class HudTest : public ShellWorld {
 protected:
  HudTest() { withDevice = true; }

  void SetUp() override {
    ShellWorld::SetUp();
    // The gauge is 20 x 100, a pip 10 x 8; the symbols and icons are solid colours.
    form->Images.AddFromPicture(Solid(20, 100), "interface_w1", 20, 100);
    form->Images.AddFromPicture(Solid(10, 8), "interface_w2", 10, 8);
    form->Images.AddFromPicture(Solid(32, 32, 0, 255, 0), "S", 32, 32);
    form->Images.AddFromPicture(Solid(32, 32, 0, 0, 255), "C", 32, 32);
    form->Images.AddFromPicture(Solid(40, 40, 255, 255, 0), "buy", 40, 40);
    form->Images.AddFromPicture(Solid(40, 40, 255, 0, 255), "nobuy", 40, 40);
    ship->MaxEnergy = 100;
    ship->Energy = 0;
    ship->Rockets = 0;
    ship->SpecialEnergy = -1;
  }

  // The topmost lit row of column x; 768 if none.
  static int TopLit(const plat::Picture& pic, int x) {
    for (int y = 0; y < 768; ++y)
      if (!(At(pic, x, y) == kBlack)) return y;
    return 768;
  }
};

TEST_F(HudTest, EnergyGaugeGrowsUpFromTheBottom) {
  struct Case {
    double energy;
    int maxEnergy;
    int top;  // topmost lit row: 768 - ceil(100 * energy / max)
  } cases[] = {
      {100, 100, 668},  {50, 100, 718},      {0, 100, 768},
      {1, 3, 768 - 34}, {2.5, 100, 768 - 3}, {30, 0, 768},  // no capacity: an empty gauge
  };
  for (const Case& c : cases) {
    ship->Energy = c.energy;
    ship->MaxEnergy = c.maxEnergy;
    plat::Picture pic = DrawnFrame(*form);
    for (int x : {36, 45, 55}) EXPECT_EQ(TopLit(pic, x), c.top) << c.energy << "/" << c.maxEnergy;
    EXPECT_EQ(TopLit(pic, 35), 768);
    EXPECT_EQ(TopLit(pic, 56), 768);
    if (c.top < 768) {
      EXPECT_EQ(At(pic, 40, 767), kWhite);
    }
  }
}

TEST_F(HudTest, LockedEnergyTurnsTheGaugePurple) {
  ship->Energy = 60;
  ship->EnergyLocked = true;
  plat::Picture pic = DrawnFrame(*form);
  EXPECT_EQ(At(pic, 40, 760), (Rgb{128, 0, 128}));
  EXPECT_EQ(TopLit(pic, 40), 708);
}

TEST_F(HudTest, RocketPipsStackUpToTheGaugeHeight) {
  struct Case {
    int maxLoad, rockets;
    int top;  // topmost lit row of the pips
  } cases[] = {
      {4, 4, 668},  // a full load fills the gauge's height
      {4, 2, 718},  // 25 apart and 25 high
      {4, 0, 768},  // none drawn
      {3, 3, 668},  // 33.33 apart, 33 high: the third from 701.33 up to 668.33
      {0, 5, 768},  // no capacity: no pips
      {1, 1, 668},
  };
  for (const Case& c : cases) {
    SecondaryTypes[1].MaxLoad = c.maxLoad;
    ship->SecondaryKind = 1;
    ship->Rockets = c.rockets;
    plat::Picture pic = DrawnFrame(*form);
    EXPECT_NEAR(TopLit(pic, 90), c.top, 1) << c.maxLoad << " " << c.rockets;
    EXPECT_EQ(TopLit(pic, 85), 768);
    EXPECT_EQ(TopLit(pic, 96), 768);
  }
}

TEST_F(HudTest, RocketPipsOfAnyLoadDrawTheFrameOfEveryPip) {
  // Dim pips, so that every overlap of the additive quads shows in the sum.
  form->Images.Remove(form->Images.IndexOf("interface_w2"));
  form->Images.AddFromPicture(Solid(10, 8, 20, 20, 20), "interface_w2", 10, 8);
  plat::Image* pip = form->Images.Find("interface_w2");
  SecondaryTypes[1].MaxLoad = 1;
  ship->SecondaryKind = 1;

  // Every pip drawn one by one: pip i spans round(100 / load) rows up from 768 - (i - 1) * S,
  // S = 100 / load. Past `limit` pips every further one is above the screen or has no height.
  auto literal = [&](int32_t load, int32_t rockets, int32_t limit) {
    ship->Rockets = 0;
    return DrawnFrame(*form, [&] {
      const double S = 100.0 / load;
      const float rs = float(plat::Round(S));
      const plat::Color cs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
      for (int32_t i = 1; i <= std::min(rockets, limit); ++i) {
        const float y = float(768 - (i - 1) * S);
        const plat::Point2 q[4] = {{86, y}, {96, y}, {96, y - rs}, {86, y - rs}};
        form->MyCanvas.DrawQuad(pip, 0, q, cs, plat::fxAdd);
      }
    });
  };
  struct Case {
    int32_t load, rockets;
    int32_t limit;  // pips the literal loop draws; all of them where that still runs
  } cases[] = {
      {4, 4, 4},
      {3, 1000, 1000},              // most of them above the top
      {150, 150, 150},              // one row high, overlapping
      {200, 200, 200},              // half a row: round to even gives no height
      {1, 100000, 100000},          // each pip the gauge's height
      {2, INT32_MAX, 100},          // 50 apart: the 16th is the last below the top
      {250, INT32_MAX, 1000},       // no height
      {INT32_MAX, INT32_MAX, 1000}  // no height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.load) + " " + std::to_string(c.rockets));
    const plat::Picture expected = literal(c.load, c.rockets, c.limit);
    SecondaryTypes[1].MaxLoad = c.load;
    ship->Rockets = c.rockets;
    const plat::Picture drawn = DrawnFrame(*form);
    EXPECT_TRUE(drawn.pixels == expected.pixels);
    if (c.load == 150) {
      // 2/3 apart, a row high: row 767 is the first pip's, the centre 766.5 lies in the second
      // (766.33 to 767.33) and the third (765.67 to 766.67).
      EXPECT_EQ(At(drawn, 90, 767), (Rgb{20, 20, 20}));
      EXPECT_EQ(At(drawn, 90, 766), (Rgb{40, 40, 40}));
    }
  }
}

TEST_F(HudTest, SpecialEnergySymbolOnlyWhenTheMapHasSupplies) {
  for (int energy : {-1, 0, 75}) {
    ship->SpecialEnergy = energy;
    plat::Picture pic = DrawnFrame(*form);
    EXPECT_EQ(At(pic, 310, 750), energy >= 0 ? (Rgb{0, 255, 0}) : kBlack) << energy;
    EXPECT_EQ(At(pic, 510, 750), (Rgb{0, 0, 255})) << energy;  // earnings always
  }
}

TEST_F(HudTest, BuyIconsShowWhetherASlotCanBeBought) {
  TShootingEnemy* p = Proto(4);
  p->BuyIcon = form->Images.Find("buy");
  p->NoBuyIcon = form->Images.Find("nobuy");
  BuySlots[2] = RBuySlot{30, 4};
  BuySlots[5] = RBuySlot{30, 0};  // an empty slot leaves its place empty
  LastBuyFrame = 100;
  struct Case {
    int energy, frame;
    Rgb icon;
  } cases[] = {
      {30, 141, {255, 255, 0}},
      {30, 140, {255, 0, 255}},
      {29, 141, {255, 0, 255}},
  };
  for (const Case& c : cases) {
    ship->SpecialEnergy = c.energy;
    FrameCounter = c.frame;
    plat::Picture pic = DrawnFrame(*form);
    EXPECT_EQ(At(pic, 170, 30), c.icon) << c.energy << " " << c.frame;
    EXPECT_EQ(At(pic, 410, 30), kBlack);
  }
}

// Whole seconds left as m:ss, the seconds zero padded to two digits.
TEST(TimeLeft, MinutesAndSeconds) {
  struct Case {
    int length, distance;
    const char* english;
    const char* czech;
  } cases[] = {
      {3900, 0, "Time 1:05",
       "\xC8"
       "as 1:05"},
      {10000, 10000 - 3900, "Time 1:05",
       "\xC8"
       "as 1:05"},
      {3000, 3500, "Time 0:00",
       "\xC8"
       "as 0:00"},  // past the length
      {0, 0, "Time 0:00",
       "\xC8"
       "as 0:00"},
      {9 * 60, 0, "Time 0:09",
       "\xC8"
       "as 0:09"},  // the last padded second
      {10 * 60, 0, "Time 0:10",
       "\xC8"
       "as 0:10"},  // the first of two digits
      {10 * 60 - 1, 0, "Time 0:09",
       "\xC8"
       "as 0:09"},
      {59 * 60, 0, "Time 0:59",
       "\xC8"
       "as 0:59"},
      {69 * 60, 0, "Time 1:09",
       "\xC8"
       "as 1:09"},
      {70 * 60, 0, "Time 1:10",
       "\xC8"
       "as 1:10"},
      {(12 * 60 + 9) * 60, 0, "Time 12:09",
       "\xC8"
       "as 12:09"},
      {61 * 60, 0, "Time 1:01",
       "\xC8"
       "as 1:01"},
      {61 * 60 - 1, 0, "Time 1:00",
       "\xC8"
       "as 1:00"},  // whole seconds, truncated
      {600 * 60, 0, "Time 10:00",
       "\xC8"
       "as 10:00"},
      {2147483647, 0, "Time 596523:14",
       "\xC8"
       "as 596523:14"},
      {-2147483647 - 1, 5, "Time 0:00",
       "\xC8"
       "as 0:00"},  // a bad length does not overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeLeftText(c.length, c.distance, 2), c.english);
    EXPECT_EQ(TimeLeftText(c.length, c.distance, 1), c.czech);
  }
}

}  // namespace
