/*
 * Checks the fixed 148-byte save record and the functions around it: encoding and decoding of
 * RSaveGame, ReadSaveRecord for reading and checking a file, and SaveGame and LoadGame, which
 * connect a record with PlayerShip and CurrentMission. Expected bytes come from Golden, which lays
 * them out without the encoder. Whether a record is accepted depends on the part counts and on the
 * map files present, so SetUp prepares both and some tests change them. A refused record must
 * leave the output, the ship and the mission as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "ContentFixture.h"
#include "MapObjects.h"
#include "ObjektManager.h"
#include "PlayerShip.h"
#include "SaveGame.h"

using namespace content_test;

namespace {

// The record's bytes laid out by hand: little-endian integers at their offsets.
std::string Golden(int32_t mission, const std::string& name, int32_t round, int32_t next,
                   int32_t money, int32_t progress, const int32_t (&equip)[6]) {
  // The name has its length in byte 4 and up to 100 bytes from 5 to 104; the unused part of that
  // field and bytes 105 to 107 stay zero. A longer name has to be cut by the caller.
  std::string b(148, '\0');
  auto put = [&](size_t at, int32_t v) {
    // The shift is done unsigned, so a negative value gives its two's complement bytes: -2 becomes
    // FE FF FF FF.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(uint8_t(uint32_t(v) >> (8 * i)));
  };
  put(0, mission);
  b[4] = char(name.size());
  b.replace(5, name.size(), name);
  put(108, round);
  put(112, next);
  put(116, money);
  put(120, progress);
  // The order is armor, shield, engine, generator, primary, secondary; six values of four bytes
  // from 124 end at 148.
  for (int i = 0; i < 6; ++i) put(124 + size_t(4 * i), equip[i]);
  return b;
}

// The values make mix-ups visible: four different bytes in Progress show the byte order, Money is
// negative, and the name has bytes above 127.
RSaveGame Sample() {
  RSaveGame r;
  r.Mission = 3;
  r.MapName = "Pl\xE1n\xEC ta";
  r.CampaignRound = 2;
  r.NextMission = 5;
  r.Money = -2;
  r.Progress = 0x01020304;
  r.Armor = 1;
  r.Shield = 2;
  r.Engine = 1;
  r.Generator = 2;
  r.PrimaryKind = 3;
  r.SecondaryKind = 1;
  return r;
}

class SaveTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Tables and maps that the sample record fits.
    ArmorTypesCount = 2;
    ShieldTypesCount = 2;
    EngineTypesCount = 2;
    GeneratorTypesCount = 2;
    PrimaryTypesCount = 3;
    SecondaryTypesCount = 1;
    // A bare element is enough, as the record check asks whether the mission's map file exists.
    // Mission 4 has none and is refused.
    for (int m = 1; m <= 3; ++m) WriteFile("data/files/mapy/" + std::to_string(m) + ".xml", "<m/>");
    // players_ owns the ship and frees it in TearDown, so the global pointer is cleared there
    // afterwards.
    PlayerShip = new TPlayerShip(&players_, plat::Point2{210, 200});
    TPlayerShip& p = *PlayerShip;
    p.Armor = p.Shield = p.Engine = p.Generator = p.PrimaryKind = p.SecondaryKind = 1;
  }
  void TearDown() override {
    players_.Clear();
    FlushGraveyard();
    PlayerShip = nullptr;
    ContentTest::TearDown();
  }
  TManager players_;
};

TEST_F(SaveTest, RecordBytesAreTheFixedLayout) {
  SaveBytes b = EncodeSaveRecord(Sample());
  std::string got(b.begin(), b.end());
  // Comparing with bytes laid out by hand finds a layout change that encoder and decoder would
  // share and a round trip would hide.
  EXPECT_EQ(got, Golden(3, "Pl\xE1n\xEC ta", 2, 5, -2, 0x01020304, {1, 2, 1, 2, 3, 1}));
  EXPECT_EQ(uint8_t(got[120]), 0x04);  // lowest byte first
  EXPECT_EQ(uint8_t(got[123]), 0x01);
}

TEST_F(SaveTest, NameIsCutTo100Bytes) {
  RSaveGame r = Sample();
  r.MapName = std::string(120, 'x');
  SaveBytes b = EncodeSaveRecord(r);
  EXPECT_EQ(b[4], 100);
  // The last name byte is at 5 + 99 = 104; the 0 at 105 shows that the 101st letter did not spill
  // over.
  EXPECT_EQ(b[104], 'x');
  EXPECT_EQ(b[105], 0);
  r.MapName = "0123456789";
  EXPECT_EQ(EncodeSaveRecord(r)[4], 10);
}

TEST_F(SaveTest, DecodeRejectsWrongSizeAndLongName) {
  SaveBytes b = EncodeSaveRecord(Sample());
  RSaveGame r;
  EXPECT_TRUE(DecodeSaveRecord(b.data(), b.size(), r));
  EXPECT_EQ(r.MapName, "Pl\xE1n\xEC ta");
  EXPECT_EQ(r.Progress, 0x01020304);
  EXPECT_EQ(r.Money, -2);
  EXPECT_FALSE(DecodeSaveRecord(b.data(), 147, r));
  b[4] = 101;
  EXPECT_FALSE(DecodeSaveRecord(b.data(), b.size(), r));
  b[4] = 100;  // bytes after the name carry nothing, but 100 is allowed
  EXPECT_TRUE(DecodeSaveRecord(b.data(), b.size(), r));
  EXPECT_EQ(r.MapName.size(), 100u);
}

TEST_F(SaveTest, ReadSaveRecordReadsAFileOfExactlyOneRecord) {
  // The equipment must lie within the counts from SetUp, which are 2, 2, 2, 2, 3, 1 in this order.
  WriteFile("data/save/save1.sav", Golden(2, "Mapa", 1, 0, 900, 300, {2, 1, 2, 1, 3, 1}));
  RSaveGame r;
  ASSERT_TRUE(ReadSaveRecord("./data/save/save1.sav", r));
  EXPECT_EQ(r.Mission, 2);
  EXPECT_EQ(r.MapName, "Mapa");
  EXPECT_EQ(r.CampaignRound, 1);
  EXPECT_EQ(r.NextMission, 0);
  EXPECT_EQ(r.Money, 900);
  EXPECT_EQ(r.Progress, 300);
  EXPECT_EQ(r.Armor, 2);
  EXPECT_EQ(r.Shield, 1);
  EXPECT_EQ(r.Engine, 2);
  EXPECT_EQ(r.Generator, 1);
  EXPECT_EQ(r.PrimaryKind, 3);
  EXPECT_EQ(r.SecondaryKind, 1);
}

struct BadSave {
  const char* what;
  std::string bytes;
};

// Each row breaks one thing in an otherwise acceptable record. ReadSaveRecord and LoadGame must
// both refuse it, and the preset values 12345 and 1 show that neither the output record nor the
// mission was touched.
TEST_F(SaveTest, UnreadableOrInvalidRecordsAreRefused) {
  const std::string good = Golden(2, "Mapa", 1, 0, 900, 300, {2, 1, 2, 1, 3, 1});
  std::string longName = good;
  longName[4] = char(101);
  const BadSave cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, 147)},
      {"trailing byte", good + "x"},
      {"name length 101", longName},
      {"armor beyond its table", Golden(2, "M", 1, 0, 0, 0, {3, 1, 1, 1, 1, 1})},
      {"shield 0", Golden(2, "M", 1, 0, 0, 0, {1, 0, 1, 1, 1, 1})},
      {"primary beyond its table", Golden(2, "M", 1, 0, 0, 0, {1, 1, 1, 1, 4, 1})},
      {"secondary negative", Golden(2, "M", 1, 0, 0, 0, {1, 1, 1, 1, 1, -1})},
      {"generator beyond its table and beyond 2", Golden(2, "M", 1, 0, 0, 0, {1, 1, 1, 3, 1, 1})},
      // A one-entry table takes 2 as well, but no higher.
      {"secondary 3 with a one-entry table", Golden(2, "M", 1, 0, 0, 0, {1, 1, 1, 1, 1, 3})},
      {"mission without a map file", Golden(4, "M", 1, 0, 0, 0, {1, 1, 1, 1, 1, 1})},
      {"mission 0", Golden(0, "M", 1, 0, 0, 0, {1, 1, 1, 1, 1, 1})},
      {"mission negative", Golden(-1, "M", 1, 0, 0, 0, {1, 1, 1, 1, 1, 1})},
  };
  for (const auto& c : cases) {
    WriteFile("data/save/save2.sav", c.bytes);
    RSaveGame r;
    r.Money = 12345;
    EXPECT_FALSE(ReadSaveRecord("./data/save/save2.sav", r)) << c.what;
    EXPECT_EQ(r.Money, 12345) << c.what;
    CurrentMission = 1;
    EXPECT_FALSE(LoadGame("./data/save/save2.sav")) << c.what;
    EXPECT_EQ(CurrentMission, 1) << c.what;  // nothing applied
  }
  RSaveGame r;
  EXPECT_FALSE(ReadSaveRecord("./data/save/none.sav", r));
}

// With an empty table 1 is accepted as starting equipment, but 2 is not; with one entry, 2 is
// accepted as well.
TEST_F(SaveTest, StartEquipmentCountsEvenWithEmptyTables) {
  ArmorTypesCount = ShieldTypesCount = EngineTypesCount = GeneratorTypesCount = 0;
  PrimaryTypesCount = SecondaryTypesCount = 0;
  WriteFile("data/save/save1.sav", Golden(1, "M", 0, 0, 500, 0, {1, 1, 1, 1, 1, 1}));
  RSaveGame r;
  EXPECT_TRUE(ReadSaveRecord("./data/save/save1.sav", r));
  WriteFile("data/save/save1.sav", Golden(1, "M", 0, 0, 500, 0, {2, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(ReadSaveRecord("./data/save/save1.sav", r));
}

// A campaign state the game can reach, written by SaveGame.
struct WrittenState {
  const char* what;
  int32_t mission;
  int32_t money, progress, round, next;
  bool upgrades[3];  // upgrades 1 to 3: generator, secondary and primary 2
};

// Upgrades 1 to 3 raise generator, secondary and primary to 2 even when the parts file has one
// piece of each kind. The reader has to accept that 2, or a game saved in this state could not be
// loaded.
TEST_F(SaveTest, WhatTheGameWritesItReadsBack) {
  // A parts file with one piece of every kind.
  ArmorTypesCount = ShieldTypesCount = EngineTypesCount = GeneratorTypesCount = 1;
  PrimaryTypesCount = SecondaryTypesCount = 1;
  // A new game plays mission 1 even when its map file is missing.
  fs::remove("data/files/mapy/1.xml");
  const WrittenState cases[] = {
      {"upgrades 1 to 3 owned", 2, 1234, 100000, 0, 1, {true, true, true}},
      {"upgrade 1 only", 3, 500, 100, 1, 3, {true, false, false}},
      {"upgrade 3 only", 3, 500, 300, 1, 3, {false, false, true}},
      {"money, progress and counts at the upper limit",
       3,
       INT32_MAX,
       INT32_MAX,
       INT32_MAX,
       INT32_MAX,
       {false, true, false}},
      {"money, progress and counts at the lower limit",
       2,
       INT32_MIN,
       INT32_MIN,
       INT32_MIN,
       INT32_MIN,
       {false, false, false}},
      {"a new game without its map file", 1, 500, 0, 0, 1, {false, false, false}},
  };
  TPlayerShip& p = *PlayerShip;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentMission = c.mission;
    p.Money = c.money;
    p.Progress = c.progress;
    p.CampaignRound = c.round;
    p.NextMission = c.next;
    p.Armor = p.Shield = p.Engine = 1;
    for (int i = 1; i <= 3; ++i) p.Upgrades[i] = c.upgrades[i - 1];
    // Turns the owned upgrades into Generator, SecondaryKind and PrimaryKind, so it has to run
    // before the save.
    p.ApplyEquipment();
    const int32_t generator = c.upgrades[0] ? 2 : 1, secondary = c.upgrades[1] ? 2 : 1,
                  primary = c.upgrades[2] ? 2 : 1;
    ASSERT_EQ(p.Generator, generator);
    ASSERT_TRUE(SaveGame("./data/save/save1.sav"));

    RSaveGame r;
    ASSERT_TRUE(ReadSaveRecord("./data/save/save1.sav", r));
    EXPECT_EQ(r.Mission, c.mission);
    EXPECT_EQ(r.Money, c.money);
    EXPECT_EQ(r.Progress, c.progress);
    EXPECT_EQ(r.CampaignRound, c.round);
    EXPECT_EQ(r.NextMission, c.next);
    EXPECT_EQ(r.Generator, generator);
    EXPECT_EQ(r.SecondaryKind, secondary);
    EXPECT_EQ(r.PrimaryKind, primary);

    // Wipes the state so that a field LoadGame skipped would show: 7 is not the mission of any
    // case, and 0 is no valid equipment number.
    CurrentMission = 7;
    p.Money = p.Progress = p.CampaignRound = p.NextMission = 0;
    p.Generator = p.SecondaryKind = p.PrimaryKind = 0;
    ASSERT_TRUE(LoadGame("./data/save/save1.sav"));
    EXPECT_EQ(CurrentMission, c.mission);
    EXPECT_EQ(p.Money, c.money);
    EXPECT_EQ(p.Progress, c.progress);
    EXPECT_EQ(p.CampaignRound, c.round);
    EXPECT_EQ(p.NextMission, c.next);
    EXPECT_EQ(p.Armor, 1);
    EXPECT_EQ(p.Generator, generator);
    EXPECT_EQ(p.SecondaryKind, secondary);
    EXPECT_EQ(p.PrimaryKind, primary);
  }
}

TEST_F(SaveTest, SaveCreatesTheMissingFolderAndStoresTheMapNameInTheCurrentLanguage) {
  CurrentMission = 3;
  // The literal is split after \xC8 because the e that follows is a hexadecimal digit and would
  // become part of the escape. Name[0] goes with Language 1 and Name[1] with Language 2.
  CurrentMap.Name = {
      "\xC8"
      "esky",
      "English"};
  Language = 2;
  ASSERT_FALSE(fs::exists("data/save"));
  ASSERT_TRUE(SaveGame("./data/save/save4.sav"));
  RSaveGame r;
  ASSERT_TRUE(ReadSaveRecord("./data/save/save4.sav", r));
  EXPECT_EQ(r.Mission, 3);
  EXPECT_EQ(r.MapName, "English");
  Language = 1;
  ASSERT_TRUE(SaveGame("./data/save/save4.sav"));
  ASSERT_TRUE(ReadSaveRecord("./data/save/save4.sav", r));
  EXPECT_EQ(r.MapName,
            "\xC8"
            "esky");
  EXPECT_EQ(fs::file_size("data/save/save4.sav"), 148u);
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : fs::directory_iterator("data/save")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFileAndIsLogged) {
  const std::string old = Golden(2, "Old", 1, 0, 900, 300, {2, 1, 2, 1, 3, 1});
  WriteFile("data/save/save5.sav", old);
  CurrentMission = 3;
  CurrentMap.Name = {"Nov\xE1", "New"};
  // A file size limit below one record makes the write fail half-way.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; ignored, it lets the write return an error
  // instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  // The soft limit alone is lowered, so it can be raised again without special rights. 100 bytes
  // is less than the 148 of a record.
  struct rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked once limit and handler are restored, so that no later file
  // write runs under the limit.
  bool ok = SaveGame("./data/save/save5.sav");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  // The old record survives whole, so a new one must not be written over it in place.
  EXPECT_EQ(ReadFile("data/save/save5.sav"), old);
  int files = 0;
  for (auto& e : fs::directory_iterator("data/save")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  auto log = LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("./data/save/save5.sav"), std::string::npos);
}

TEST_F(SaveTest, SaveIntoAFolderThatCannotBeMadeIsLogged) {
  // A plain file holds the name the folder needs, so creating the folder fails whatever the
  // permissions are.
  WriteFile("data/blocker", "a plain file where the folder should be");
  EXPECT_FALSE(SaveGame("./data/blocker/save1.sav"));
  auto log = LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("./data/blocker/save1.sav"), std::string::npos);
}

TEST_F(SaveTest, RoundTripKeepsTheTwelveValues) {
  CurrentMission = 2;
  Language = 2;
  CurrentMap.Name = {"Druh\xE1", std::string(120, 'n')};
  TPlayerShip& p = *PlayerShip;
  p.CampaignRound = 3;
  p.NextMission = 7;
  p.Money = 123456;
  p.Progress = -40;
  p.Armor = 2;
  p.Shield = 1;
  p.Engine = 2;
  p.Generator = 2;
  p.PrimaryKind = 3;
  p.SecondaryKind = 1;
  ASSERT_TRUE(SaveGame("./data/save/save10.sav"));
  // The name of 120 letters is stored as 100, with no error. Checking the raw bytes before the
  // decoded values tells an error in writing from one in reading.
  EXPECT_EQ(ReadFile("data/save/save10.sav"),
            Golden(2, std::string(100, 'n'), 3, 7, 123456, -40, {2, 1, 2, 2, 3, 1}));
  RSaveGame r;
  ASSERT_TRUE(ReadSaveRecord("./data/save/save10.sav", r));
  EXPECT_EQ(r.Mission, 2);
  EXPECT_EQ(r.MapName, std::string(100, 'n'));
  EXPECT_EQ(r.CampaignRound, 3);
  EXPECT_EQ(r.NextMission, 7);
  EXPECT_EQ(r.Money, 123456);
  EXPECT_EQ(r.Progress, -40);
  EXPECT_EQ(r.Armor, 2);
  EXPECT_EQ(r.Shield, 1);
  EXPECT_EQ(r.Engine, 2);
  EXPECT_EQ(r.Generator, 2);
  EXPECT_EQ(r.PrimaryKind, 3);
  EXPECT_EQ(r.SecondaryKind, 1);
}

TEST_F(SaveTest, LoadGameRestoresTheCampaign) {
  WriteFile("data/save/save3.sav", Golden(3, "Mapa", 2, 4, 777, 300, {2, 2, 1, 2, 3, 1}));
  TPlayerShip& p = *PlayerShip;
  // All upgrades are set, yet SecondaryKind ends as the record's 1 and PrimaryKind as its 3: the
  // load takes equipment from the record and does not work it out from the upgrades.
  for (int i = 1; i <= 9; ++i) p.Upgrades[i] = true;
  ASSERT_TRUE(LoadGame("./data/save/save3.sav"));
  EXPECT_EQ(CurrentMission, 3);
  EXPECT_EQ(p.CampaignRound, 2);
  EXPECT_EQ(p.NextMission, 4);
  EXPECT_EQ(p.Money, 777);
  EXPECT_EQ(p.Progress, 300);
  EXPECT_EQ(p.Armor, 2);
  EXPECT_EQ(p.Shield, 2);
  EXPECT_EQ(p.Engine, 1);
  EXPECT_EQ(p.Generator, 2);
  EXPECT_EQ(p.PrimaryKind, 3);
  EXPECT_EQ(p.SecondaryKind, 1);
}

struct UpgradeCase {
  int32_t progress;
  int32_t tech[9];
  bool owned[9];
};

// The record holds no upgrades; LoadGame works them out, and an upgrade is owned when its Tech is
// at most Progress. With Progress 300 a Tech of 300 is owned and 301 is not; with -1 a Tech of -1
// is owned and 0 is not.
TEST_F(SaveTest, UpgradesFollowFromProgress) {
  const UpgradeCase cases[] = {
      {300,
       {100, 300, 301, 0, -5, 2147483647, 299, 300, 1000},
       {true, true, false, true, true, false, true, true, false}},
      // Tech 0 (an upgrade missing from the parts file) is owned even with Progress 0.
      {0, {0, 0, 1, 0, 0, 0, 0, 0, 0}, {true, true, false, true, true, true, true, true, true}},
      {-1,
       {0, -1, -2, 0, 0, 0, 0, 0, 0},
       {false, true, true, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    for (int i = 1; i <= 9; ++i) UpgradeTypes[i].Tech = c.tech[i - 1];
    WriteFile("data/save/save1.sav", Golden(1, "M", 0, 0, 0, c.progress, {1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(LoadGame("./data/save/save1.sav"));
    // The cases share one ship, so the load must also take upgrades away: upgrade 1 is owned in
    // the first two cases and not in the third.
    for (int i = 1; i <= 9; ++i)
      EXPECT_EQ(PlayerShip->Upgrades[i], c.owned[i - 1])
          << "progress " << c.progress << " upgrade " << i;
  }
}

TEST_F(SaveTest, RefusedLoadLeavesTheEmplacementAlone) {
  // Armor 9 is beyond its table, so the 999 money and 500 progress of the record must not reach
  // the ship.
  WriteFile("data/save/save1.sav", Golden(1, "M", 0, 0, 999, 500, {9, 1, 1, 1, 1, 1}));
  PlayerShip->Money = 5;
  PlayerShip->Upgrades[1] = false;
  EXPECT_FALSE(LoadGame("./data/save/save1.sav"));
  EXPECT_EQ(PlayerShip->Money, 5);
  EXPECT_FALSE(PlayerShip->Upgrades[1]);
  auto log = LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("./data/save/save1.sav"), std::string::npos);
}

}  // namespace
