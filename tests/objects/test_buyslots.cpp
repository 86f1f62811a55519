// Reinforcement buy slots and the two small helpers beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "BuySlots.h"
#include "LogManager.h"
#include "UnitWorld.h"
#include "platform/TempFolder.h"

// Checks how the ship types of one mission are laid out on the nine buy keys. Types registers
// prototypes in the global ShipTypes table, BuildBuySlots fills the global BuySlots from it, and
// Kinds reads back the type number of each key, 0 for an empty one. Types must run before
// BuildBuySlots.
class BuySlotsTest : public UnitWorld {
 protected:
  struct Type {
    int number, level, key, price;
  };
  void Types(const std::vector<Type>& types) {
    for (const Type& t : types) {
      auto* p = new TShootingEnemy(&prototypes, {0, 0});
      p->Level = t.level;
      p->BuyKey = t.key;
      p->Price = t.price;
      ShipTypes[t.number] = p;
      // The count is the highest number used, not how many types exist, so skipped numbers stay as
      // gaps inside the range.
      ShipTypesCount = std::max(ShipTypesCount, t.number);
    }
  }
  static std::vector<int> Kinds() {
    std::vector<int> v;
    for (int k = 1; k <= 9; ++k) v.push_back(BuySlots[k].ShipType);
    return v;
  }
};

TEST_F(BuySlotsTest, SlotsFromTheTypesOfTheMission) {
  Types({{1, 0, 1, 0},     // no "Buy" section: never offered
         {2, 2, 3, 40},    // mission 2, key 3
         {3, 1, 1, 25},    // mission 1, key 1
         {4, 2, 3, 90},    // mission 2, key 3 again: the later type wins
         {5, 2, 9, 0},     // mission 2, key 9, free
         {6, 3, 5, 10}});  // another mission
  BuySlots[7] = {5, 5};    // stale entries are cleared
  BuildBuySlots(2);
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 4, 0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(BuySlots[3].Price, 90);
  EXPECT_EQ(BuySlots[9].Price, 0);
  // Building for another mission must also empty keys 3 and 9 filled just before.
  BuildBuySlots(1);
  EXPECT_EQ(Kinds(), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BuySlots[1].Price, 25);
  BuildBuySlots(7);
  EXPECT_EQ(Kinds(), (std::vector<int>(9, 0)));
}

TEST_F(BuySlotsTest, BadKeysAndMissingTypesAreSkipped) {
  Types({{1, 4, 0, 10}, {2, 4, 10, 10}, {3, 4, -1, 10}, {5, 4, 2, 15}, {6, 4, 1000000, 1}});
  // type 4 is a gap inside 1..count
  ASSERT_EQ(ShipTypesCount, 6);
  BuildBuySlots(4);
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 5, 0, 0, 0, 0, 0, 0, 0}));
  ShipTypesCount = 500;  // a count beyond the table is clipped
  BuildBuySlots(4);
  EXPECT_EQ(BuySlots[2].ShipType, 5);
}

TEST_F(BuySlotsTest, SkippedTypesAreNamedInTheLog) {
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("buyslots"));
  const auto path = dir / "logfile.txt";
  OpenLog(path.string());
  Types({{1, 4, 12, 10}, {3, 4, 2, 15}});
  BuildBuySlots(4);
  // The log is closed before it is read back. The searched texts hold accented letters as single
  // bytes, so they would not match UTF-8 output.
  CloseLog();
  const std::string text = testutil::ReadFile(path);
  EXPECT_NE(text.find("typ lodi 1 m\xE1 kl\xE1vesu 12"), std::string::npos);
  EXPECT_NE(text.find("typ lodi 2 chyb\xED"), std::string::npos);
  EXPECT_EQ(BuySlots[2].ShipType, 3);
}

TEST(BuySlotHelpers, BoolToIntAndNearlyEqual) {
  EXPECT_EQ(BoolToInt(true), 1);
  EXPECT_EQ(BoolToInt(false), 0);
  struct Case {
    double a, b;
    bool near;
  };
  // The limit is a difference strictly below 1: 5 and 5.99 are near, 5 and 6 are not.
  const Case cases[] = {{5, 5.99, true}, {5, 6, false},  {5, 4.01, true},
                        {5, 4, false},   {-1, -1, true}, {0, 0.999999, true}};
  for (const Case& c : cases) EXPECT_EQ(NearlyEqual(c.a, c.b), c.near) << c.a << " " << c.b;
}
