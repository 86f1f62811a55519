/*
 * Plays the program as a separate headless process and checks what it leaves behind: state dumps,
 * log, settings, saves and stderr. Each test builds a script whose lines begin with a frame
 * number, hands it to Run and reads the files from its own copy of the game folder once the
 * process has ended. The counter f carries the next free frame through the script helpers, so it
 * has to move past each click before more input is added. Coordinates and key numbers tie the
 * scripts to the layout of the menus.
 */
#include "Archive.h"
#include "Device.h"
#include "E2E.h"
#include "SaveGame.h"

using e2e::ClickAt;
using e2e::GameRun;
using e2e::StartFirstMission;
namespace fs = std::filesystem;

namespace {}  // namespace

TEST_F(GameRun, StartsInTheMainMenuAndQuitsWithTheSummary) {
  std::string script = "3 dump start.txt\n4 quit\n";
  ASSERT_EQ(Run(script), 0) << File("stderr.txt");
  auto d = Dump("start.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "1");
  // Mission 1 and money 500 already stand before any new game, while InGame is still 0.
  EXPECT_EQ(d["CurrentMission"], "1");
  EXPECT_EQ(d["InGame"], "0");
  EXPECT_EQ(d["Money"], "500");
  EXPECT_EQ(d["Language"], "2");  // no setup.txt: English
  EXPECT_NE(d["ShipTypesCount"], "0");
  const std::string log = File("logfile.txt");
  // rfind with position 0 tests for a prefix: the log has to begin with this text. The \xED is one
  // raw byte, so the log is compared as single-byte text, not UTF-8.
  EXPECT_EQ(log.rfind("Logovac\xED soubor", 0), 0u);
  EXPECT_NE(log.find("audiomanager snad ok"), std::string::npos);
  EXPECT_NE(log.find("Device Finalize OK"), std::string::npos);
  EXPECT_NE(log.find("Shrnut\xED"), std::string::npos);
  EXPECT_FALSE(Exists("setup.txt"));  // the quit request writes no settings
}

TEST_F(GameRun, CheatSwitchIsTheExactWordOnTheProgramsCommandLine) {
  // The cheat key Home wins the running mission only when the program was given "-cheat".
  int f = 5;
  // StartFirstMission moves f from 5 to 17, so the key falls on frame 17, the dump on 21 and the
  // quit on 22. The cases share this one script and differ only in the arguments.
  std::string script = StartFirstMission(f);
  script += std::to_string(f) + " tap 199\n";
  script += std::to_string(f + 4) + " dump after.txt\n" + std::to_string(f + 5) + " quit\n";
  struct Case {
    const char* args;
    bool cheat;
  } cases[] = {
      {"-cheat", true}, {"-CHEAT", false},       {"--cheat", false},
      {"", false},      {"-Cheat -cheat", true}, {"cheat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Run(script, c.args), 0) << File("stderr.txt");
    auto d = Dump("after.txt");
    // State 2 is the dock and 1 the running mission: without the exact switch the key is ignored
    // and the mission is still being played at the dump.
    EXPECT_EQ(d["GameState"], c.cheat ? "2" : "1");
    if (c.cheat) {
      EXPECT_EQ(d["Screen"], "6");  // mission completed
    }
    // The win itself moves the campaign on; Continue has not been clicked yet.
    EXPECT_EQ(d["CurrentMission"], c.cheat ? "2" : "1");
  }
}

TEST_F(GameRun, FirstMissionPlayedToTheEndPaysAndAutosaves) {
  int f = 5;
  std::string script = StartFirstMission(f);
  script += std::to_string(f) + " dump mission.txt\n";
  script += std::to_string(f + 2) + " tap 211\n";  // cheat: emplacement hit points 99999
  script += "20000 dump end.txt\n20001 quit\n";
  // The frame limit lies one past the quit line at 20001, leaving room for the dump at 20000.
  ASSERT_EQ(Run(script, "-cheat", 20002), 0) << File("stderr.txt");
  auto m = Dump("mission.txt");
  EXPECT_EQ(m["GameState"], "1");
  auto d = Dump("end.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "6");
  EXPECT_EQ(d["CurrentMission"], "2");
  // The earnings depend on how the mission plays out, so only a gain over the starting 500 is
  // required.
  EXPECT_GT(std::stoi(d["Money"]), 500);
  ASSERT_TRUE(Exists("data/save/save10.sav"));
  const std::string save = File("data/save/save10.sav");
  RSaveGame rec;
  // Decoding with the game's own reader checks the file as a later load would see it. Mission 2
  // and the final money show that the autosave is taken after the win has been paid and the
  // campaign advanced.
  ASSERT_TRUE(DecodeSaveRecord(reinterpret_cast<const uint8_t*>(save.data()), save.size(), rec));
  EXPECT_EQ(rec.Mission, 2);
  EXPECT_EQ(std::to_string(rec.Money), d["Money"]);
}

TEST_F(GameRun, EscapeLosesTheMissionAndTheBriefingOffersItAgain) {
  int f = 5;
  std::string script = StartFirstMission(f);
  // With f at 17, Escape comes on frame 77, well into the running mission, and the dump two frames
  // later.
  script += std::to_string(f + 60) + " vk 27\n";
  script += std::to_string(f + 62) + " dump failed.txt\n";
  script += ClickAt(f + 64, 770, 600);  // the failed screen's button
  script += std::to_string(f + 70) + " dump briefing.txt\n" + std::to_string(f + 71) + " quit\n";
  ASSERT_EQ(Run(script), 0) << File("stderr.txt");
  auto d = Dump("failed.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "5");
  EXPECT_EQ(d["CurrentMission"], "1");
  EXPECT_EQ(d["Money"], "500");
  EXPECT_EQ(Dump("briefing.txt")["Screen"], "4");
  // Only a won mission autosaves; a lost one leaves no file.
  EXPECT_FALSE(Exists("data/save/save10.sav"));
}

TEST_F(GameRun, ExitWritesTheSettings) {
  std::string script = ClickAt(5, 40, 40);  // language flags: Czech
  script += ClickAt(9, 60, 440);            // exit
  // The script has no quit line, as the exit click on frame 10 should end the run; the limit of 40
  // frames bounds it otherwise.
  ASSERT_EQ(Run(script, "", 40), 0) << File("stderr.txt");
  const std::string setup = File("setup.txt");
  EXPECT_NE(setup.find("[Setup]"), std::string::npos);
  EXPECT_NE(setup.find("CzechLanguage=1"), std::string::npos);
  EXPECT_NE(setup.find("Autosave=1"), std::string::npos);
  const std::string log = File("logfile.txt");
  EXPECT_NE(log.find("Shrnut\xED"), std::string::npos);
}

TEST_F(GameRun, ScriptErrorStopsBeforeStartUp) {
  EXPECT_NE(Run("1 fly away\n"), 0);
  EXPECT_NE(File("stderr.txt").find("line 1"), std::string::npos);
  // No log exists yet, so the script is parsed before the start-up that creates it.
  EXPECT_FALSE(Exists("logfile.txt"));
}

namespace {

// Wins the running mission with the cheat key and continues from the completed screen.
std::string WinAndContinue(int& frame) {
  // Needs a running mission and a program started with "-cheat". It takes eight frames: from 17
  // the key is on 17, the click on 21 and 22, and the caller goes on at 25.
  std::string s = std::to_string(frame) + " tap 199\n";  // cheat: mission won
  frame += 4;
  s += ClickAt(frame, 845, 610);  // Continue
  frame += 4;
  return s;
}

}  // namespace

TEST_F(GameRun, WinningTheLastMapWrapsToTheFirstWithTheRoundUp) {
  int f = 5;
  std::string script = StartFirstMission(f);
  // Each pass wins one map and starts the next, 18 frames in all, so the dumps fall on frames 25,
  // 43 and 61. The third pass starts map 1 again, which the quit then cuts short.
  for (int mission = 1; mission <= 3; ++mission) {
    script += WinAndContinue(f);
    script += std::to_string(f) + " dump after" + std::to_string(mission) + ".txt\n";
    f += 2;
    // From the completed screen Continue leads to the shop or the briefing: go to the briefing.
    script += ClickAt(f, 900, 740);
    f += 4;
    script += ClickAt(f, 845, 615);
    f += 4;
  }
  script += std::to_string(f) + " quit\n";
  ASSERT_EQ(Run(script, "-cheat"), 0) << File("stderr.txt");
  auto a1 = Dump("after1.txt");
  EXPECT_EQ(a1["CurrentMission"], "2");
  EXPECT_EQ(a1["CampaignRound"], "0");
  auto a2 = Dump("after2.txt");
  EXPECT_EQ(a2["CurrentMission"], "3");
  auto a3 = Dump("after3.txt");
  EXPECT_EQ(a3["CurrentMission"], "1");
  EXPECT_EQ(a3["CampaignRound"], "1");
  // The money is reset to 500, then the last map's earnings and reward are added.
  const std::string map3 = File("data/files/mapy/3.xml");
  const size_t at = map3.find("<odmena>");
  ASSERT_NE(at, std::string::npos);
  // The tag is 8 characters long, so the number starts at + 8, and stoi stops at the closing tag.
  const int reward = std::stoi(map3.substr(at + 8));
  // The dump comes after Continue, yet these counters still hold the figures of the map just won.
  const int earnings =
      std::stoi(a3["KillScore"]) + std::stoi(a3["BountyTotal"]) + std::stoi(a3["PickupMoney"]);
  EXPECT_EQ(std::stoi(a3["Money"]), 500 + earnings + reward);
}

TEST_F(GameRun, SaveIntoSlotOneAndLoadItBack) {
  int f = 5;
  std::string script = StartFirstMission(f);
  script += WinAndContinue(f);     // mission 2 is next, money paid
  script += ClickAt(f, 100, 740);  // main menu tab
  f += 4;
  script += ClickAt(f, 100, 390);  // save game
  f += 4;
  // The slot list starts at 482, 145 with slots of 256 by 40, so this point is in the middle of
  // slot 1's height.
  script += ClickAt(f, 600, 165);  // slot 1
  f += 4;
  script += std::to_string(f) + " dump saved.txt\n";
  f += 2;
  // The new game puts mission and money back between the save and the load; without it a load that
  // did nothing would still match the saved state.
  script += ClickAt(f, 85, 290);  // new game: mission 1, money 500
  f += 4;
  script += std::to_string(f) + " dump new.txt\n";
  f += 2;
  script += ClickAt(f, 100, 340);  // load game
  f += 4;
  script += ClickAt(f, 600, 165);  // slot 1
  f += 4;
  script += std::to_string(f) + " dump loaded.txt\n" + std::to_string(f + 1) + " quit\n";
  ASSERT_EQ(Run(script, "-cheat"), 0) << File("stderr.txt");
  EXPECT_TRUE(Exists("data/save/save1.sav"));
  auto saved = Dump("saved.txt");
  auto fresh = Dump("new.txt");
  auto loaded = Dump("loaded.txt");
  EXPECT_EQ(saved["CurrentMission"], "2");
  EXPECT_EQ(fresh["CurrentMission"], "1");
  EXPECT_EQ(fresh["Money"], "500");
  EXPECT_EQ(loaded["CurrentMission"], saved["CurrentMission"]);
  EXPECT_EQ(loaded["Money"], saved["Money"]);
  EXPECT_EQ(loaded["Progress"], saved["Progress"]);
  EXPECT_EQ(loaded["InGame"], "1");
}

TEST_F(GameRun, LanguageFlagsSwitchTheMenuTexts) {
  std::string script = "3 shot en.png\n";
  script += ClickAt(5, 40, 40);
  // The language click lands on frame 6; the shot waits until 8 so that the new texts have been
  // drawn.
  script += "8 shot cz.png\n8 dump cz.txt\n9 quit\n";
  ASSERT_EQ(Run(script), 0) << File("stderr.txt");
  EXPECT_EQ(Dump("cz.txt")["Language"], "1");
  // The two frames differ where the menu texts stand.
  EXPECT_NE(File("en.png"), File("cz.png"));
}

TEST_F(GameRun, AutosaveThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  // A plain file stands where the save folder should be.
  fs::remove_all(dir_ / "data" / "save");
  { std::ofstream(dir_ / "data" / "save") << "not a folder"; }
  int f = 5;
  std::string script = StartFirstMission(f);
  script += std::to_string(f) + " tap 199\n";  // cheat: mission won
  script += std::to_string(f + 4) + " dump end.txt\n" + std::to_string(f + 5) + " quit\n";
  ASSERT_EQ(Run(script, "-cheat"), 0) << File("stderr.txt");
  auto d = Dump("end.txt");
  EXPECT_EQ(d["Screen"], "6");
  EXPECT_EQ(d["CurrentMission"], "2");
  // The failed save must neither replace the blocking file nor write into it.
  EXPECT_EQ(File("data/save"), "not a folder");
  const std::string log = File("logfile.txt");
  EXPECT_NE(log.find("./data/save/save10.sav"), std::string::npos) << log;
  EXPECT_NE(log.find("Shrnut\xED"), std::string::npos);
}

struct BrokenArchive {
  const char* what;
  bool missing;  // no file at all
  size_t keep;   // else the first bytes of the real one
};

TEST_F(GameRun, FailedStartShutsDownInOrderWithTheErrorText) {
  const std::string whole = File("database.vtdb");
  // Keeps the cuts distinct: half of the archive is then at least 2048 bytes, far more than the 10
  // of the header case.
  ASSERT_GT(whole.size(), 4096u);
  const BrokenArchive cases[] = {
      {"missing", true, 0},
      {"truncated in its records", false, whole.size() / 2},
      {"truncated in its header", false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "database.vtdb");
    // The log of the previous case would otherwise satisfy the checks below.
    fs::remove(dir_ / "logfile.txt");
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the archive is opened below.
    if (!c.missing)
      std::ofstream(dir_ / "database.vtdb", std::ios::binary) << whole.substr(0, c.keep);
    plat::ArchiveReader archive;
    // Opening the same broken file here yields the error code the game should meet, so the
    // expected text need not be written out for each case.
    const int code = archive.Open((dir_ / "database.vtdb").string());
    ASSERT_NE(code, 0);

    EXPECT_EQ(Run("1 quit\n"), 1) << File("stderr.txt");
    // The archive's own error text, naming the file as the game opened it.
    EXPECT_EQ(File("stderr.txt"), "Korvatan: " + std::string(plat::DeviceErrorText(code)) +
                                      " (file \"database.vtdb\")\n");
    const std::string log = File("logfile.txt");
    // The archive fails before the audio start is logged, yet the device shutdown and the closing
    // summary still have to appear.
    EXPECT_EQ(log.find("audiomanager snad ok"), std::string::npos);
    EXPECT_NE(log.find("Device Finalize OK"), std::string::npos) << log;
    EXPECT_NE(log.find("Shrnut\xED"), std::string::npos) << log;
  }
}
