/*
 * Checks the shared game globals and the helpers around them: start values and reset, one-based
 * tables with range checks, text by language, angle normalization and the key history. The tests
 * write straight to the globals, call a helper and read the globals back, so those that read state
 * need ResetGameState to have run first. The history tests drive time by setting FrameCounter by
 * hand between pushes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Data.h"

namespace {

// The globals outlive a test, so they are reset on both sides: before, so that leftovers from
// another suite don't matter, and after, so that this test leaves none.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { ResetGameState(); }
};

TEST_F(DataTest, StartValues) {
  EXPECT_EQ(FrameCounter, 1);
  EXPECT_FALSE(ShowDebugNumbers);
  EXPECT_EQ(TestPart, 7);
  EXPECT_FALSE(InGame);
  EXPECT_EQ(ViewOffsetY, 0);
  EXPECT_TRUE(BonusShootable);
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(MapDistance, 0);
  EXPECT_EQ(CurrentMap.DefaultSpeed, 0);
  EXPECT_TRUE(CurrentMap.Name[0].empty());
  EXPECT_FALSE(ScrollStopped);
  EXPECT_EQ(PendingBuyKind, 0);
  for (int i = 0; i < KeyHistorySize; ++i) EXPECT_EQ(KeyHistory[size_t(i)], 0);
  EXPECT_EQ(ShipTypesCount, 0);
  for (int i = 1; i <= MaxPrototypes; ++i) {
    EXPECT_EQ(ShipTypes[i], nullptr);
    EXPECT_EQ(ProjectileTypes[i], nullptr);
  }
  EXPECT_EQ(PlayerShip, nullptr);
  EXPECT_EQ(LiqueurUnit, nullptr);
  EXPECT_EQ(BuySlots[9].ShipType, 0);
}

TEST_F(DataTest, ResetRestoresChangedValues) {
  FrameCounter = 99;
  TestPart = 3;
  BonusShootable = false;
  CurrentMap.Length = 5000;
  CurrentMap.Name[1] = "Map";
  ArmorTypes[3].MaxArmor = 40;
  ArmorTypesCount = 3;
  PrimaryTypes[2].Shots[15].Kind = 7;
  KeyHistory[2] = 30;
  ResetGameState();
  EXPECT_EQ(FrameCounter, 1);
  EXPECT_EQ(TestPart, 7);
  EXPECT_TRUE(BonusShootable);
  EXPECT_EQ(CurrentMap.Length, 0);
  EXPECT_TRUE(CurrentMap.Name[1].empty());
  EXPECT_EQ(ArmorTypes[3].MaxArmor, 0);
  EXPECT_EQ(ArmorTypesCount, 0);
  EXPECT_EQ(PrimaryTypes[2].Shots[15].Kind, 0);
  EXPECT_EQ(KeyHistory[2], 0);
}

TEST(Table1Test, CapacitiesOfTheTables) {
  static_assert(decltype(ArmorTypes)::Capacity == 30);
  static_assert(decltype(ShieldTypes)::Capacity == 30);
  static_assert(decltype(EngineTypes)::Capacity == 30);
  static_assert(decltype(GeneratorTypes)::Capacity == 30);
  static_assert(decltype(PrimaryTypes)::Capacity == 60);
  static_assert(decltype(SecondaryTypes)::Capacity == 30);
  static_assert(decltype(UpgradeTypes)::Capacity == 9);
  static_assert(decltype(BuySlots)::Capacity == 9);
  static_assert(decltype(partZbran::Shots)::Capacity == 15);
  static_assert(decltype(ShipTypes)::Capacity == 200);
  static_assert(decltype(ProjectileTypes)::Capacity == 200);
  SUCCEED();
}

// Valid indexes are 1 to 3. The tested indexes outside that range must leave the entries alone: At
// gives null, Get gives zero, and operator[] gives a scratch entry that is zeroed again at each
// access, so the 99 is gone by the next read.
TEST(Table1Test, OutOfRangeNeverTouchesTheEntries) {
  Table1<int, 3> t;
  t[1] = 10;
  t[3] = 30;
  // The smallest int is among them because subtracting 1 from it before the range check would
  // overflow.
  for (int bad : {0, -1, 4, 1000, std::numeric_limits<int>::min()}) {
    t[bad] = 99;  // goes to the scratch entry
    EXPECT_EQ(t.At(bad), nullptr) << bad;
    EXPECT_EQ(t.Get(bad), 0) << bad;
    EXPECT_EQ(t[bad], 0) << "scratch is reset on each access " << bad;
  }
  // items is zero-based, so items[0] is t[1]. The middle entry was never written, so a stray write
  // from the loop would show there.
  EXPECT_EQ(t.items[0], 10);
  EXPECT_EQ(t.items[1], 0);
  EXPECT_EQ(t.items[2], 30);
  ASSERT_NE(t.At(3), nullptr);
  EXPECT_EQ(*t.At(3), 30);
  const Table1<int, 3>& c = t;
  EXPECT_EQ(c[4], 0);
  EXPECT_EQ(c[1], 10);
}

TEST(Table1Test, PrototypeEntriesAboveTheCountStayNull) {
  ResetGameState();
  EXPECT_EQ(ShipTypes[201], nullptr);
  EXPECT_EQ(ProjectileTypes[0], nullptr);
  EXPECT_EQ(ShipTypes.Get(250), nullptr);
}

TEST_F(DataTest, LangTextFollowsLanguage) {
  TLangText t{"Lo\xEF", "Ship"};
  Language = 1;
  EXPECT_EQ(LangText(t), "Lo\xEF");
  Language = 2;
  EXPECT_EQ(LangText(t), "Ship");
  // An explicit language wins over the global one, which is still 2 here.
  EXPECT_EQ(LangText(t, 1), "Lo\xEF");
}

TEST(NormalizeAngleTest, Table) {
  struct Case {
    double in, out;
  } cases[] = {
      {0, 0},        {360, 0}, {-90, 270},      {725.5, 5.5}, {-720, 0}, {359.999, 359.999},
      {-0.5, 359.5}, {90, 90}, {1080.25, 0.25},
  };
  // 725.5 less two full turns is 5.5; -90 plus one turn is 270.
  for (const auto& c : cases) EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-9) << c.in;
  EXPECT_GE(NormalizeAngle(-1e-12), 0.0);
}

TEST(NormalizeAngleTest, OutOfRangeValuesAreDefined) {
  // Floor gives a fixed value for these; the product wraps as a 32-bit integer.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    (void)NormalizeAngle(v);  // must not be undefined behaviour (checked by UBSan)
  }
  SUCCEED();
}

// A push up to 15 ticks after the last one shifts the history; from 16 ticks on it empties the
// history first. With pushes at 100 and 116 the gap is 16, so entry 1 is 0 and not 20.
TEST_F(DataTest, KeyHistoryWindow) {
  struct Case {
    int secondAt;
    int entry1;
  } cases[] = {
      {115, 20},  // 15 ticks: kept
      {116, 0},   // 16 ticks: cleared first
      {100, 20},
  };
  for (const auto& c : cases) {
    ClearKeyHistory();
    FrameCounter = 100;
    PushKeyHistory(20);
    FrameCounter = c.secondAt;
    PushKeyHistory(21);
    EXPECT_EQ(KeyHistory[0], 21) << c.secondAt;
    EXPECT_EQ(KeyHistory[1], c.entry1) << c.secondAt;
    EXPECT_EQ(LastKeyFrame, c.secondAt);
  }
}

// Six pushes go into five entries. The gaps of 5 and 10 ticks clear nothing, so the two 30s end up
// side by side at the front.
TEST_F(DataTest, KeyHistoryShiftsAndDoubleTap) {
  FrameCounter = 10;
  PushKeyHistory(1);
  PushKeyHistory(2);
  PushKeyHistory(3);
  PushKeyHistory(4);
  FrameCounter = 15;
  PushKeyHistory(30);
  FrameCounter = 25;
  PushKeyHistory(30);
  EXPECT_EQ(KeyHistory[0], 30);
  EXPECT_EQ(KeyHistory[1], 30);
  EXPECT_EQ(KeyHistory[2], 4);
  EXPECT_EQ(KeyHistory[3], 3);
  EXPECT_EQ(KeyHistory[4], 2);  // the oldest, 1, dropped
  ClearKeyHistory();
  for (int i = 0; i < KeyHistorySize; ++i) EXPECT_EQ(KeyHistory[size_t(i)], 0);
}

TEST_F(DataTest, FirstPushClearsAfterALongPause) {
  KeyHistory = {5, 6, 7, 8, 9};
  LastKeyFrame = 0;
  // A gap of 16 is just past the window, so the five preset entries must go before 30 is stored.
  FrameCounter = 16;
  PushKeyHistory(30);
  EXPECT_EQ(KeyHistory[0], 30);
  for (int i = 1; i < KeyHistorySize; ++i) EXPECT_EQ(KeyHistory[size_t(i)], 0);
}

}  // namespace
