#include "E2E.h"

using e2e::ClickAt;
using e2e::GameRun;

namespace {

// New game, the mission tab, then the briefing's start button.
std::string StartFirstMission(int& frame) {
  std::string s;
  s += ClickAt(frame, 85, 290);  // new game
  frame += 4;
  s += ClickAt(frame, 900, 740);  // mission tab
  frame += 4;
  s += ClickAt(frame, 845, 615);  // start
  frame += 4;
  return s;
}

}  // namespace

TEST_F(GameRun, StartsInTheMainMenuAndQuitsWithTheSummary) {
  std::string script = "3 dump start.txt\n4 quit\n";
  ASSERT_EQ(Run(script), 0) << File("stderr.txt");
  auto d = Dump("start.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "1");
  EXPECT_EQ(d["CurrentMission"], "1");
  EXPECT_EQ(d["InGame"], "0");
  EXPECT_EQ(d["Money"], "500");
  EXPECT_EQ(d["Language"], "2");  // no setup.txt: English
  EXPECT_NE(d["ShipTypesCount"], "0");
  const std::string log = File("logfile.txt");
  EXPECT_EQ(log.rfind("Logovac\xED soubor", 0), 0u);
  EXPECT_NE(log.find("audiomanager snad ok"), std::string::npos);
  EXPECT_NE(log.find("Device Finalize OK"), std::string::npos);
  EXPECT_NE(log.find("Shrnut\xED"), std::string::npos);
  EXPECT_FALSE(Exists("setup.txt"));  // the quit request writes no settings
}

TEST_F(GameRun, FirstMissionPlayedToTheEndPaysAndAutosaves) {
  int f = 5;
  std::string script = StartFirstMission(f);
  script += std::to_string(f) + " dump mission.txt\n";
  script += std::to_string(f + 2) + " tap 211\n";  // cheat: emplacement hit points 99999
  script += "20000 dump end.txt\n20001 quit\n";
  ASSERT_EQ(Run(script, "-cheat", 20002), 0) << File("stderr.txt");
  auto m = Dump("mission.txt");
  EXPECT_EQ(m["GameState"], "1");
  auto d = Dump("end.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "6");
  EXPECT_EQ(d["CurrentMission"], "2");
  EXPECT_GT(std::stoi(d["Money"]), 500);
  EXPECT_TRUE(Exists("data/save/save10.sav"));
}

TEST_F(GameRun, EscapeLosesTheMissionAndTheBriefingOffersItAgain) {
  int f = 5;
  std::string script = StartFirstMission(f);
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
  EXPECT_FALSE(Exists("data/save/save10.sav"));
}

TEST_F(GameRun, ExitWritesTheSettings) {
  std::string script = ClickAt(5, 40, 40);  // language flags: Czech
  script += ClickAt(9, 60, 440);            // exit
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
  EXPECT_FALSE(Exists("logfile.txt"));
}
