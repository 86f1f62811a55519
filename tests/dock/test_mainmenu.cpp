// Main menu: new game, the load and save lists, saving and loading, settings and exit.
#include "DockFixture.h"
#include "platform/Pipes.h"

namespace dock_test {
namespace {

using MainMenuTest = DockTest;

// The Czech texts hold single-byte escapes instead of UTF-8, so the tests compare the same bytes
// the menu stores. A hex escape takes in every hex digit after it; here a space follows \xE1, so
// the literal needs no split.
const std::string kFreeCz = "Voln\xE1 pozice";
const std::string kFreeEn = "Free slot";
const std::string kDamagedCz = "Po\x9Akozen\xE1 pozice";
const std::string kDamagedEn = "Damaged save";
// The literal is split after \x9E because the next letter, e, is itself a hex digit and would
// otherwise be read as part of the escape.
const std::string kSaveFailedCz =
    "Ulo\x9E"
    "en\xED selhalo";
const std::string kSaveFailedEn = "Save failed";

// Items of the menu, clicked in their middle.
constexpr double kNewX = 80, kNewY = 290;
// The items' centres lie 50 apart, so neighbours meet halfway between them, at y = 315, 365 and
// 415. The shared-edge tests further down click exactly there, so moving an item means changing
// those numbers too.
constexpr double kLoadX = 80, kLoadY = 340;
constexpr double kSaveX = 80, kSaveY = 390;
constexpr double kExitX = 60, kExitY = 440;

TEST_F(MainMenuTest, NewGameResetsTheCampaign) {
  // These values all differ from the ones expected after the click, so a field that the reset
  // skipped would show up. The second map is loaded for the same reason: its name and spawn list
  // must be gone afterwards.
  CurrentMission = 5;
  LoadMap("./data/files/mapy/2.xml");
  Ship().NextMission = 7;
  Ship().Money = 12;
  Ship().Progress = 900;
  Ship().Armor = Ship().Shield = Ship().Engine = 3;
  Ship().CampaignRound = 2;
  for (int i = 1; i <= 9; ++i) Ship().Upgrades[i] = true;
  // Both flags are raised so that finding them false later proves the new game dropped them; left
  // alone they would belong to the previous map.
  BackgroundLoaded = BackgroundCreated = true;
  D().Submenu = 2;

  Click(kNewX, kNewY);

  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(Ship().NextMission, 1);
  EXPECT_EQ(Ship().Money, 500);
  EXPECT_EQ(Ship().Progress, 0);
  EXPECT_EQ(Ship().Armor, 1);
  EXPECT_EQ(Ship().Shield, 1);
  EXPECT_EQ(Ship().Engine, 1);
  EXPECT_EQ(Ship().Generator, 1);
  EXPECT_EQ(Ship().PrimaryKind, 1);
  EXPECT_EQ(Ship().SecondaryKind, 1);
  EXPECT_EQ(Ship().CampaignRound, 0);
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(Ship().Upgrades[i]) << i;
  // The first map replaced the old spawn list; the equipment was applied.
  EXPECT_EQ(LangText(CurrentMap.Name, 2), "First mission");
  ASSERT_NE(SpawnList, nullptr);
  EXPECT_EQ(SpawnList->Distance, 10);
  // A single node is expected. Had the first map's entries been linked onto the old list instead
  // of replacing it, there would be a successor here.
  EXPECT_EQ(SpawnList->Next, nullptr);
  EXPECT_EQ(Ship().MaxHP, 40);
  EXPECT_EQ(Ship().MaxEnergy, 100);
  EXPECT_FALSE(BackgroundLoaded);
  EXPECT_FALSE(BackgroundCreated);
  EXPECT_TRUE(InGame);
  EXPECT_EQ(D().Submenu, 0);
  EXPECT_EQ(D().Screen, 1);

  // The tab bar now leads to the first briefing.
  Click(900, 740);
  EXPECT_EQ(D().Screen, 4);
}

TEST_F(MainMenuTest, LoadListInBothLanguages) {
  // The arguments are the slot, the mission and the map name; later tests add the money and then
  // the progress. Slots 1, 2, 4 and 10 give one readable save, one damaged by its length, one with
  // an unusable mission and the autosave.
  WriteSave(1, 2, "Druha mise");
  WriteFile(TDock::SlotFileName(2), "short");  // damaged
  WriteSave(4, 9, "No such map");              // a map the game lacks: unusable
  WriteSave(10, 1, "Prvni mise");

  Click(kLoadX, kLoadY);
  // Opening the list is what fills the slots: right after creation their names and file names are
  // empty. The rest of the test reads them, so it stops here if the list did not open.
  ASSERT_EQ(D().Submenu, 1);
  EXPECT_FALSE(InGame);

  struct Want {
    int k;
    std::string cz, en;
    bool disabled;
  };
  // A free and a damaged slot are both disabled in the load list, and only the text tells them
  // apart. Slot 4 has a well-formed file, but its mission 9 has no map, so it ends up like the
  // damaged one.
  const Want want[] = {
      {1, "Druha mise", "Druha mise", false},
      {2, kDamagedCz, kDamagedEn, true},
      {3, kFreeCz, kFreeEn, true},
      {4, kDamagedCz, kDamagedEn, true},
      {9, kFreeCz, kFreeEn, true},
      {10, "auto-Prvni mise", "auto-Prvni mise", false},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.k);
    const RSaveSlot& s = D().Slots[w.k];
    EXPECT_EQ(s.FileName, "./data/save/save" + std::to_string(w.k) + ".sav");
    EXPECT_EQ(s.Name[0], w.cz);
    EXPECT_EQ(s.Name[1], w.en);
    EXPECT_EQ(s.Disabled, w.disabled);
  }

  // Grey entries neither point nor load.
  for (int k : {2, 3, 4}) {
    // The three slots reach the disabled state in three ways: wrong length, no file and unknown
    // mission. Submenu must stay at 1, since a load that went through would close the list.
    ClickSlot(k);
    EXPECT_FALSE(Cursor().Hover) << k;
    EXPECT_FALSE(InGame) << k;
    EXPECT_EQ(D().Submenu, 1);
  }
}

TEST_F(MainMenuTest, EmptyAutosaveIsPrefixedToo) {
  Click(kLoadX, kLoadY);
  // The prefix goes in front of whatever text the slot got, the free-slot text included, and in
  // both languages.
  EXPECT_EQ(D().Slots[10].Name[0], "auto-" + kFreeCz);
  EXPECT_EQ(D().Slots[10].Name[1], "auto-" + kFreeEn);
  EXPECT_TRUE(D().Slots[10].Disabled);
}

TEST_F(MainMenuTest, SaveListWorksOnlyInACampaign) {
  // Pointing and clicking are checked apart: outside a campaign the item must neither change the
  // cursor nor open the list.
  Point(kSaveX, kSaveY);
  EXPECT_FALSE(Cursor().Hover);
  Click(kSaveX, kSaveY);
  EXPECT_EQ(D().Submenu, 0);

  // The new game sets InGame, which the save item needs. The files are written after it and before
  // the list opens, because opening the list is the moment they are read.
  Click(kNewX, kNewY);
  WriteSave(3, 2, "Druha mise");
  WriteFile(TDock::SlotFileName(5), std::string(200, 'x'));  // too long: damaged
  WriteSave(10, 1, "Prvni mise");
  Click(kSaveX, kSaveY);
  ASSERT_EQ(D().Submenu, 2);
  // The rule is the reverse of the load list's: free and damaged slots stay enabled because they
  // can be written to, and slot 10 is disabled even though its save is readable.
  for (int k = 1; k <= 9; ++k) EXPECT_FALSE(D().Slots[k].Disabled) << k;
  EXPECT_EQ(D().Slots[1].Name, (TLangText{kFreeCz, kFreeEn}));
  EXPECT_EQ(D().Slots[3].Name, (TLangText{"Druha mise", "Druha mise"}));
  EXPECT_EQ(D().Slots[5].Name, (TLangText{kDamagedCz, kDamagedEn}));
  EXPECT_EQ(D().Slots[10].Name, (TLangText{"auto-Prvni mise", "auto-Prvni mise"}));
  EXPECT_TRUE(D().Slots[10].Disabled);

  // The autosave cannot be overwritten from the menu.
  const std::string before = ReadFile(TDock::SlotFileName(10));
  // The money is changed before the click on slot 10, and the same value is looked for in slot 5
  // below, so one number shows which of the two clicks wrote a save.
  Ship().Money = 4321;
  ClickSlot(10);
  EXPECT_FALSE(Cursor().Hover);
  EXPECT_EQ(ReadFile(TDock::SlotFileName(10)), before);

  // A damaged slot can be overwritten and then shows the map name.
  ClickSlot(5);
  EXPECT_EQ(D().Slots[5].Name, (TLangText{"Prvni mise", "Prvni mise"}));
  RSaveGame rec;
  // The record is read back from the disk, so the test does not rest on the entry's text alone:
  // 4321 shows that the ship's present state was written.
  ASSERT_TRUE(ReadSaveRecord(TDock::SlotFileName(5), rec));
  EXPECT_EQ(rec.Money, 4321);
  EXPECT_EQ(D().Submenu, 2);
}

TEST_F(MainMenuTest, SaveThenLoadRoundTrip) {
  // English is chosen so that the name stored in the save differs from the Czech one, which is
  // looked up in the map after loading.
  Language = 2;
  Click(kNewX, kNewY);
  Ship().Money = 777;
  Ship().Progress = 350;  // upgrades 1 to 3 follow from it on loading
  Ship().CampaignRound = 1;
  Click(kSaveX, kSaveY);
  ClickSlot(2);
  // The map name in the language of the moment, shown alike in both.
  EXPECT_EQ(D().Slots[2].Name, (TLangText{"First mission", "First mission"}));
  EXPECT_EQ(D().Submenu, 2);

  // Go on elsewhere, then load the slot back.
  CurrentMission = 2;
  LoadMap("./data/files/mapy/2.xml");
  // Mission, map, money and progress are moved away from the saved values, so the load has to
  // bring each of them back: 1 must become 777 again and 0 must become 350.
  Ship().Money = 1;
  Ship().Progress = 0;
  BackgroundLoaded = BackgroundCreated = true;
  // This switches straight from the save list to the load list, Submenu 2 to 1, and slot 2 must
  // now be enabled because its new file is readable.
  Click(kLoadX, kLoadY);
  ASSERT_EQ(D().Submenu, 1);
  EXPECT_FALSE(D().Slots[2].Disabled);
  ClickSlot(2);

  EXPECT_EQ(CurrentMission, 1);
  EXPECT_EQ(Ship().Money, 777);
  EXPECT_EQ(Ship().Progress, 350);
  EXPECT_EQ(Ship().CampaignRound, 1);
  // The pair pins the limit from both sides: a progress of 350 is enough for upgrade 3 but not for
  // upgrade 4.
  EXPECT_TRUE(Ship().Upgrades[3]);
  EXPECT_FALSE(Ship().Upgrades[4]);
  EXPECT_EQ(Ship().MaxEnergy, 250);  // upgrade 1: the second generator
  // The Czech name is there although the save holds only the English one, so the map's texts come
  // from the map file and the save's name serves the list.
  EXPECT_EQ(LangText(CurrentMap.Name, 1), "Prvni mise");
  ASSERT_NE(SpawnList, nullptr);
  EXPECT_EQ(SpawnList->Distance, 10);
  EXPECT_EQ(SpawnList->Next, nullptr);
  EXPECT_FALSE(BackgroundLoaded);
  EXPECT_FALSE(BackgroundCreated);
  EXPECT_TRUE(InGame);
  // Loading closes the list, while saving above left it open with Submenu at 2.
  EXPECT_EQ(D().Submenu, 0);
  EXPECT_EQ(D().Screen, 1);
}

TEST_F(MainMenuTest, AutosaveLoadsAndStartsTheCampaign) {
  // Slot 10 is closed to saving from the menu but open to loading. No campaign runs at this point,
  // so InGame must be raised by the load itself.
  WriteSave(10, 2, "Druha mise", 2500);
  Click(kLoadX, kLoadY);
  ClickSlot(10);
  EXPECT_TRUE(InGame);
  EXPECT_EQ(CurrentMission, 2);
  EXPECT_EQ(Ship().Money, 2500);
  EXPECT_EQ(LangText(CurrentMap.Name, 2), "Second mission");
}

TEST_F(MainMenuTest, SaveDamagedAfterTheListOpenedDoesNotLoad) {
  WriteSave(1, 2, "Druha mise");
  Click(kLoadX, kLoadY);
  ASSERT_FALSE(D().Slots[1].Disabled);
  // The list has already marked slot 1 as usable, so this tests that the file is read again at the
  // click and the earlier mark is not relied on.
  WriteFile(TDock::SlotFileName(1), "garbage");
  // Mission 1 is put in play while the save named mission 2, so a load that was only half applied
  // would change CurrentMission.
  CurrentMission = 1;
  LoadMap("./data/files/mapy/1.xml");
  ClickSlot(1);
  EXPECT_FALSE(InGame);
  EXPECT_EQ(CurrentMission, 1);
  // The record has to be checked before the running map is given up; clearing the spawn list first
  // would leave it null here.
  EXPECT_NE(SpawnList, nullptr);  // the spawn list of the map in play is kept
  EXPECT_EQ(D().Slots[1].Name, (TLangText{kDamagedCz, kDamagedEn}));
  EXPECT_TRUE(D().Slots[1].Disabled);
  EXPECT_EQ(D().Submenu, 1);
  EXPECT_NE(LogText().find("save1.sav"), std::string::npos);
}

TEST_F(MainMenuTest, SaveOfALoadedCampaignLoadsAgainWithOneEntryTables) {
  // One generator, one primary and one secondary weapon; the upgrades still switch to the second.
  GeneratorTypesCount = PrimaryTypesCount = SecondaryTypesCount = 1;
  WriteSave(1, 2, "Druha mise", 1234, 100000);  // every upgrade within reach
  Click(kLoadX, kLoadY);
  ASSERT_FALSE(D().Slots[1].Disabled);
  ClickSlot(1);
  ASSERT_TRUE(InGame);
  // The tables hold one entry each, yet the upgrades set index 2. These values lie past the counts
  // and go into the save as they are.
  EXPECT_EQ(Ship().Generator, 2);
  EXPECT_EQ(Ship().SecondaryKind, 2);
  EXPECT_EQ(Ship().PrimaryKind, 2);

  Click(kSaveX, kSaveY);
  ClickSlot(2);
  EXPECT_EQ(D().Slots[2].Name, (TLangText{"Druha mise", "Druha mise"}));
  RSaveGame rec;
  ASSERT_TRUE(ReadSaveRecord(TDock::SlotFileName(2), rec));
  EXPECT_EQ(rec.Generator, 2);
  EXPECT_EQ(rec.SecondaryKind, 2);
  EXPECT_EQ(rec.PrimaryKind, 2);

  // A new game in between resets the money to 500, so the 1234 expected at the end can only come
  // from slot 2.
  Click(kNewX, kNewY);
  ASSERT_EQ(Ship().Money, 500);
  Click(kLoadX, kLoadY);
  EXPECT_EQ(D().Slots[2].Name, (TLangText{"Druha mise", "Druha mise"}));
  // Rejecting a record because its index 2 exceeds the table count 1 would mark this slot as
  // damaged, and a campaign the dock itself saved could no longer be loaded.
  ASSERT_FALSE(D().Slots[2].Disabled);
  ClickSlot(2);
  EXPECT_EQ(CurrentMission, 2);
  EXPECT_EQ(Ship().Money, 1234);
  EXPECT_EQ(Ship().Progress, 100000);
  EXPECT_TRUE(Ship().Upgrades[9]);
  EXPECT_EQ(LangText(CurrentMap.Name, 2), "Second mission");
  EXPECT_EQ(D().Submenu, 0);
}

TEST_F(MainMenuTest, FailedSaveShowsOnTheEntryAndKeepsTheOldFile) {
  Click(kNewX, kNewY);
  // Written after the new game, this save differs from the campaign in play (mission 2 against 1),
  // so an overwrite by the failed attempt would be noticed.
  WriteSave(4, 2, "Druha mise", 999);
  Click(kSaveX, kSaveY);
  ASSERT_EQ(D().Slots[1].Name, (TLangText{kFreeCz, kFreeEn}));
  ASSERT_EQ(D().Slots[4].Name[0], "Druha mise");
  const std::string old = ReadFile(TDock::SlotFileName(4));

  // The save folder is gone and cannot be made again: a file stands in its place.
  fs::rename("data/save", "data/save-kept");
  WriteFile("data/save", "not a folder");
  // Slot 1 was free and slot 4 held a save; the failure must look the same on both.
  for (int k : {1, 4}) {
    SCOPED_TRACE(k);
    ClickSlot(k);
    EXPECT_EQ(D().Slots[k].Name, (TLangText{kSaveFailedCz, kSaveFailedEn}));
    EXPECT_FALSE(D().Slots[k].Disabled);  // it may be tried again
  }
  // A failed save is not fatal: the game neither quits nor leaves the dock, and the list stays
  // open for another try.
  EXPECT_FALSE(QuitRequested);
  EXPECT_EQ(GameState, 2);
  EXPECT_EQ(D().Submenu, 2);
  EXPECT_EQ(ReadFile("data/save-kept/save4.sav"), old);
  const std::string log = LogText();
  EXPECT_NE(log.find("save1.sav"), std::string::npos);
  EXPECT_NE(log.find("save4.sav"), std::string::npos);

  // Opened again, the list shows the files as they are.
  fs::remove("data/save");
  // The plain file had to be removed first, since a folder cannot be renamed onto it.
  fs::rename("data/save-kept", "data/save");
  // The failure text lives only in the slot, so opening the list anew replaces it with what the
  // files say.
  Click(kSaveX, kSaveY);
  EXPECT_EQ(D().Slots[1].Name, (TLangText{kFreeCz, kFreeEn}));
  EXPECT_EQ(D().Slots[4].Name, (TLangText{"Druha mise", "Druha mise"}));
}

TEST_F(MainMenuTest, APipeInPlaceOfASaveIsAFreeSlotLikeAFolder) {
  // Neither is a save file: free in both lists, never loaded, and a save into it fails with the
  // pipe or the folder left as it was.
  testutil::PipeWatch watch;
  // Opening a named pipe for reading normally blocks until a writer appears, so treating it as an
  // ordinary save could freeze the menu.
  ASSERT_TRUE(watch.Add(TDock::SlotFileName(3)));
  ASSERT_TRUE(watch.Add(TDock::SlotFileName(10)));
  fs::create_directories(TDock::SlotFileName(5));
  WriteSave(1, 2, "Druha mise");
  struct Slot {
    int k;
    const char* what;
    bool pipe;
  } const slots[] = {{3, "a pipe", true}, {5, "a folder", false}};
  // The conditional binds more loosely than &&, so a folder has to be both still a folder and
  // empty. The second half catches files left inside it.
  auto untouched = [](const Slot& s) {
    const std::string f = TDock::SlotFileName(s.k);
    return s.pipe ? testutil::IsPipe(f) : fs::is_directory(f) && fs::is_empty(f);
  };

  Click(kLoadX, kLoadY);
  ASSERT_EQ(D().Submenu, 1);
  EXPECT_EQ(D().Slots[1].Name, (TLangText{"Druha mise", "Druha mise"}));
  EXPECT_EQ(D().Slots[10].Name, (TLangText{"auto-" + kFreeCz, "auto-" + kFreeEn}));
  EXPECT_TRUE(D().Slots[10].Disabled);
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(D().Slots[s.k].Name, (TLangText{kFreeCz, kFreeEn}));
    EXPECT_TRUE(D().Slots[s.k].Disabled);
    ClickSlot(s.k);
    EXPECT_FALSE(InGame);
    EXPECT_EQ(D().Submenu, 1);
  }

  Click(kNewX, kNewY);
  Click(kSaveX, kSaveY);
  ASSERT_EQ(D().Submenu, 2);
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(D().Slots[s.k].Name, (TLangText{kFreeCz, kFreeEn}));
    // The same two slots that were disabled for loading are enabled here, because a free slot may
    // be written to; the attempt fails only at the click.
    ASSERT_FALSE(D().Slots[s.k].Disabled);
    ClickSlot(s.k);
    EXPECT_EQ(D().Slots[s.k].Name, (TLangText{kSaveFailedCz, kSaveFailedEn}));
    EXPECT_FALSE(D().Slots[s.k].Disabled);  // it may be tried again
    EXPECT_TRUE(untouched(s));
  }
  EXPECT_TRUE(testutil::IsPipe(TDock::SlotFileName(10)));
  EXPECT_EQ(D().Submenu, 2);
  EXPECT_TRUE(InGame);
  const std::string log = LogText();
  EXPECT_NE(log.find("./data/save/save3.sav"), std::string::npos) << log;
  EXPECT_NE(log.find("./data/save/save5.sav"), std::string::npos) << log;
  int entries = 0;
  for (const auto& e : fs::directory_iterator("data/save")) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 4);  // slots 1, 3, 5 and 10: no temporary file left
  EXPECT_EQ(watch.Held(), 0) << "the dock waited for a writer on a pipe";
}

TEST_F(MainMenuTest, SharedEdgesTriggerBothItems) {
  // y = 315 is in the new-game and the load items: a new campaign, then the load list.
  Click(170, 315);
  // The items are handled from top to bottom within one click, and each sees what the one before
  // it changed.
  EXPECT_TRUE(InGame);
  EXPECT_EQ(D().Submenu, 1);

  // y = 365: the load list, then the save list.
  Click(200, 365);
  // The load item sets Submenu to 1 first and the save item then sets it to 2. That works only
  // because the click before started a campaign.
  EXPECT_EQ(D().Submenu, 2);
  EXPECT_TRUE(D().Slots[10].Disabled);

  // y = 415: the save list, then exit.
  D().Submenu = 0;
  // Submenu was put back to 0, so the 2 expected below must come from this click and not from the
  // previous one.
  Click(125, 415);
  EXPECT_EQ(D().Submenu, 2);
  EXPECT_TRUE(QuitRequested);
}

TEST_F(MainMenuTest, SaveItemEdgeBeforeACampaignOnlyOpensTheLoadList) {
  // The point is the same as in the test before, but without a campaign the save item ignores it
  // and the load item's 1 stands.
  Click(200, 365);
  EXPECT_EQ(D().Submenu, 1);
  EXPECT_FALSE(QuitRequested);
}

TEST_F(MainMenuTest, FlagsAndCheckboxes) {
  struct Case {
    double x, y;
    bool* flag;
  };
  // Points (48, 580) and (76, 608) are opposite corners of the autosave box, so its edges count as
  // inside. The two clicks flip the flag twice.
  const Case boxes[] = {
      {48, 580, &AutosaveOn}, {76, 608, &AutosaveOn}, {60, 630, &MusicOn}, {48, 688, &SoundsOn}};
  for (const Case& c : boxes) {
    const bool before = *c.flag;
    Click(c.x, c.y);
    EXPECT_NE(*c.flag, before) << c.x << ", " << c.y;
    EXPECT_TRUE(Cursor().Hover);
  }
  // Just outside a box nothing flips.
  const bool autosave = AutosaveOn;
  Click(47, 590);
  Click(60, 609);
  EXPECT_EQ(AutosaveOn, autosave);

  // The corners (100, 70) and (10, 10) both count, while x = 101 misses. A value of 0 must become
  // 1, so the switch cannot be plain arithmetic such as 3 minus the language, which would give 3.
  Language = 1;
  Click(100, 70);
  EXPECT_EQ(Language, 2);
  Click(10, 10);
  EXPECT_EQ(Language, 1);
  Language = 0;
  Click(50, 40);
  EXPECT_EQ(Language, 1);
  Click(101, 40);
  EXPECT_EQ(Language, 1);
}

TEST_F(MainMenuTest, ExitWritesAFreshSettingsFile) {
  AutosaveOn = true;
  MusicOn = false;
  SoundsOn = true;
  ShowFpsOn = false;
  Language = 1;
  Click(kExitX, kExitY);
  EXPECT_TRUE(QuitRequested);
  // The whole text is compared, so the order of the keys and the line ends count too. No device is
  // set in this test, and Vsync is written as 0.
  EXPECT_EQ(ReadFile("setup.txt"),
            "[Setup]\r\nAutosave=1\r\nMusic=0\r\nSound=1\r\nShowFPS=0\r\nVsync=0\r\n"
            "CzechLanguage=1\r\n");
}

TEST_F(MainMenuTest, ExitKeepsOtherKeys) {
  WriteFile("setup.txt",
            "[Keys]\r\nFire=57\r\n\r\n[Setup]\r\nWindowed=1\r\nMusic=1\r\nCzechLanguage=1\r\n"
            "Vsync=1\r\n");
  MusicOn = false;
  ShowFpsOn = true;
  Language = 2;
  Click(kExitX, kExitY);
  EXPECT_TRUE(QuitRequested);
  plat::IniFile ini("./setup.txt");
  EXPECT_EQ(ini.ReadInteger("Keys", "Fire", 0), 57);
  EXPECT_EQ(ini.ReadInteger("Setup", "Windowed", 0), 1);
  // Reading as text with "?" as the default tells a key that is missing from one that holds 0,
  // which matters for Autosave and ShowFPS, absent from the old file.
  EXPECT_EQ(ini.ReadString("Setup", "Music", "?"), "0");
  EXPECT_EQ(ini.ReadString("Setup", "ShowFPS", "?"), "1");
  EXPECT_EQ(ini.ReadString("Setup", "Autosave", "?"), "0");
  EXPECT_EQ(ini.ReadString("Setup", "Vsync", "?"), "1");  // no device: kept
  EXPECT_EQ(ini.ReadString("Setup", "CzechLanguage", "?"), "0");
}

TEST_F(MainMenuTest, ExitWritesTheDevicesVsync) {
  plat::Device device;  // not started; only its settings are read
  device.settings.vsync = true;
  GameDevice = &device;
  WriteFile("setup.txt", "[Setup]\r\nVsync=0\r\n");
  Click(kExitX, kExitY);
  // The pointer refers to a local device, so it must be cleared before the test returns. The file
  // said 0 and the device says true, so the 1 shows that the device wins.
  GameDevice = nullptr;
  EXPECT_EQ(plat::IniFile("./setup.txt").ReadString("Setup", "Vsync", "?"), "1");
}

}  // namespace
}  // namespace dock_test
