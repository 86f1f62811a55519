/*
 * Checks the number reader ParseFloat7 and the loader LoadParts, which reads data/files/parts.xml
 * into global tables, one per kind of part. A test writes the file with Parts, calls LoadParts,
 * then reads the tables and their counts. Entries are numbered from 1, so a count is also the
 * index of the last entry. The loader adds to what the tables and counts already hold.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "XMLLoading.h"

using namespace content_test;

namespace {

struct Float7Case {
  const char* text;
  double expected;
};

// The eighth decimal decides the rounding: 1,00000004 gives 1.0 and 1,00000006 gives 1.0000001.
// Text that does not convert as a whole gives 0, so 0.5 with a point is 0 and not a partial
// number.
TEST(ParseFloat7, RoundsToSevenPlacesWithTheDecimalComma) {
  const Float7Case cases[] = {
      {"2,333333349", 2.3333333},
      {"1,23456789", 1.2345679},
      {"0,5", 0.5},
      {"-1,5", -1.5},
      {"3", 3.0},
      {"1,5e2", 150.0},
      {"0.5", 0.0},
      {"abc", 0.0},
      {"", 0.0},
      {"1,00000004", 1.0},
      {"1,00000006", 1.0000001},
      {"-0,1234567e1", -1.234567},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseFloat7(c.text), c.expected) << c.text;
}

class PartsTest : public ContentTest {
 protected:
  // LoadParts takes no path, so the file must lie exactly here, and a second call replaces the
  // first file.
  void Parts(const std::string& body) {
    WriteFile("data/files/parts.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<parts>" + body + "</parts>");
  }
};

TEST_F(PartsTest, MissingFileLeavesEveryTableEmpty) {
  LoadParts();
  for (int32_t c : {ArmorTypesCount, ShieldTypesCount, EngineTypesCount, GeneratorTypesCount,
                    PrimaryTypesCount, SecondaryTypesCount, UpgradeTypesCount})
    EXPECT_EQ(c, 0);
}

// Each kind counts for itself, so the second pancir gets index 2 although a stit stands between.
// The armament element and the jmeno groups make no entry, and the x in sekundarni is passed over.
TEST_F(PartsTest, InterleavedKindsFillTheirOwnTables) {
  Parts(
      "<pancir><cena>10</cena><maxarmor>40</maxarmor></pancir>"
      "<stit><shield_recharge>0,5</shield_recharge><maxshield>100</maxshield>"
      "<kritickeprocento>30</kritickeprocento><jmeno><cz>Stit</cz></jmeno></stit>"
      "<pancir><maxarmor>80</maxarmor></pancir>"
      "<motor><accel>0,1</accel><speed>2,333333349</speed><showspeed>5</showspeed></motor>"
      "<generator><maxenergy>200</maxenergy><energy_recharge>1,23456789</energy_recharge>"
      "</generator>"
      "<armament><jmeno><cz>Zbrane</cz><us>Weapons</us></jmeno></armament>"
      "<sekundarni><kind>12</kind><reloadtime>90</reloadtime><maxload>4</maxload>"
      "<x>3</x></sekundarni>"
      "<stit><shield_recharge>0.5</shield_recharge></stit>");
  LoadParts();
  EXPECT_EQ(ArmorTypesCount, 2);
  EXPECT_EQ(ArmorTypes[1].MaxArmor, 40);
  EXPECT_EQ(ArmorTypes[2].MaxArmor, 80);
  EXPECT_EQ(ShieldTypesCount, 2);
  EXPECT_DOUBLE_EQ(ShieldTypes[1].ShieldRecharge, 0.5);
  EXPECT_EQ(ShieldTypes[1].MaxShield, 100);
  EXPECT_EQ(ShieldTypes[1].CriticalPercent, 30);
  EXPECT_DOUBLE_EQ(ShieldTypes[2].ShieldRecharge, 0.0);  // a decimal point does not convert
  EXPECT_EQ(EngineTypesCount, 1);
  EXPECT_DOUBLE_EQ(EngineTypes[1].Accel, 0.1);
  EXPECT_DOUBLE_EQ(EngineTypes[1].Speed, 2.3333333);
  EXPECT_EQ(GeneratorTypesCount, 1);
  EXPECT_EQ(GeneratorTypes[1].MaxEnergy, 200);
  EXPECT_DOUBLE_EQ(GeneratorTypes[1].EnergyRecharge, 1.2345679);
  EXPECT_EQ(SecondaryTypesCount, 1);
  EXPECT_EQ(SecondaryTypes[1].Kind, 12);
  EXPECT_EQ(SecondaryTypes[1].ReloadTime, 90);
  EXPECT_EQ(SecondaryTypes[1].MaxLoad, 4);
  EXPECT_EQ(UpgradeTypesCount, 0);
}

TEST_F(PartsTest, ShotsAreNumberedWithinTheirWeapon) {
  // The first weapon's kind of 9 comes before a shot exists and is dropped, while its reloadtime
  // of 7 is replaced by the 11 inside the second shot.
  Parts(
      "<zbran><kind>9</kind><energyusage>1,5</energyusage><reloadtime>7</reloadtime>"
      "<shot><kind>3</kind><anglerand>5</anglerand></shot>"
      "<shot><kind>4</kind><reloadtime>11</reloadtime></shot>"
      "<shot><anglerand>2</anglerand><showdamage>1</showdamage></shot></zbran>"
      "<zbran><shot><kind>6</kind></shot></zbran>");
  LoadParts();
  ASSERT_EQ(PrimaryTypesCount, 2);
  const partZbran& a = PrimaryTypes[1];
  EXPECT_DOUBLE_EQ(a.EnergyUsage, 1.5);
  EXPECT_EQ(a.ReloadTime, 11);    // a reloadtime inside a shot still counts for the weapon
  EXPECT_EQ(a.Shots[1].Kind, 3);  // the kind before the first shot changed nothing
  EXPECT_EQ(a.Shots[1].AngleRand, 5);
  EXPECT_EQ(a.Shots[2].Kind, 4);
  // A value left out of a shot stays 0; it is not taken over from the shot before.
  EXPECT_EQ(a.Shots[3].Kind, 0);
  EXPECT_EQ(a.Shots[3].AngleRand, 2);
  // The shot number starts again at 1 with the next zbran.
  EXPECT_EQ(PrimaryTypes[2].Shots[1].Kind, 6);
  EXPECT_EQ(PrimaryTypes[2].Shots[2].Kind, 0);
}

TEST_F(PartsTest, UpgradeTextsGoByTheirGroup) {
  Parts(
      "<pancir><jmeno><cz>Pancir</cz></jmeno><maxarmor>5</maxarmor></pancir>"
      "<zarizeni><cena>1</cena><jmeno><cz>Dash \xE8</cz><us>Dash</us></jmeno>"
      "<popis><cz>Popis</cz><us>Text</us></popis><tech>  150  </tech></zarizeni>"
      "<zarizeni><tech>2,5</tech></zarizeni>");
  LoadParts();
  // A maxarmor after the jmeno group is still read, unlike the entry values after a jmeno in a
  // map.
  EXPECT_EQ(ArmorTypes[1].MaxArmor, 5);
  ASSERT_EQ(UpgradeTypesCount, 2);
  EXPECT_EQ(UpgradeTypes[1].Name[0], "Dash \xE8");
  EXPECT_EQ(UpgradeTypes[1].Name[1], "Dash");
  EXPECT_EQ(UpgradeTypes[1].Desc[0], "Popis");
  EXPECT_EQ(UpgradeTypes[1].Desc[1], "Text");
  EXPECT_EQ(UpgradeTypes[1].Tech, 150);
  EXPECT_EQ(UpgradeTypes[2].Tech, 0);  // not a whole number
  EXPECT_EQ(UpgradeTypes[3].Name[0], "");
}

TEST_F(PartsTest, StrayTextEmptyAndAttributeValues) {
  Parts(
      "<pancir><maxarmor>40</maxarmor>7</pancir>"
      "<pancir><maxarmor></maxarmor><maxarmor/><maxarmor value=\"9\"/></pancir>");
  // A value set beforehand tells nothing written apart from a 0 written: empty, self-closing and
  // attribute-only elements all leave the 55.
  ArmorTypes[2].MaxArmor = 55;
  LoadParts();
  EXPECT_EQ(ArmorTypes[1].MaxArmor, 7);   // the stray text goes with the end tag's name
  EXPECT_EQ(ArmorTypes[2].MaxArmor, 55);  // nothing read for the second entry
}

// The new entry goes in at count plus one, here 4, so a reload without resetting the counts would
// add the parts again.
TEST_F(PartsTest, TablesAreNotClearedFirst) {
  ArmorTypesCount = 3;
  ArmorTypes[3].MaxArmor = 99;
  Parts("<pancir><maxarmor>12</maxarmor></pancir>");
  LoadParts();
  EXPECT_EQ(ArmorTypesCount, 4);
  EXPECT_EQ(ArmorTypes[3].MaxArmor, 99);
  EXPECT_EQ(ArmorTypes[4].MaxArmor, 12);
}

TEST_F(PartsTest, EntriesAndShotsBeyondCapacityAreIgnoredAndLoggedOnce) {
  std::string body;
  for (int i = 1; i <= 12; ++i)
    body += "<zarizeni><tech>" + std::to_string(i) + "</tech></zarizeni>";
  body += "<zbran>";
  // 17 shots are more than one weapon holds, as 12 upgrades are more than their table's 9. The
  // surplus is dropped, and the pancir that follows still loads.
  for (int i = 1; i <= 17; ++i) body += "<shot><kind>" + std::to_string(i) + "</kind></shot>";
  body += "</zbran><pancir><maxarmor>3</maxarmor></pancir>";
  Parts(body);
  LoadParts();
  EXPECT_EQ(UpgradeTypesCount, 9);
  EXPECT_EQ(UpgradeTypes[9].Tech, 9);  // the tenth to twelfth did not overwrite the ninth
  EXPECT_EQ(PrimaryTypes[1].Shots[15].Kind, 15);
  EXPECT_EQ(ArmorTypes[1].MaxArmor, 3);
  auto log = LogLines();
  // One line for the three surplus upgrades and one for the surplus shots, not a line for each of
  // them.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("zarizeni"), std::string::npos);
  EXPECT_NE(log[1].find("shot"), std::string::npos);
}

}  // namespace
