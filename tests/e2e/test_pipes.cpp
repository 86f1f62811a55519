// The program run with named pipes in place of game files: it never waits on one, reads each as
// a missing file, and writes nothing through one.
#include <functional>
#include <vector>

#include "Archive.h"
#include "Device.h"
#include "E2E.h"
#include "platform/Pipes.h"

using e2e::ClickAt;
using e2e::GameRun;
using e2e::StartFirstMission;
namespace fs = std::filesystem;

namespace {

// The campaign played on with pipes as slot 1, the autosave and the settings: the first mission
// won (the autosave fails), a save into slot 1 (fails), slot 1 in the load list (free, so the
// click loads nothing), then exit from the menu (the settings are not written).
std::string PlayOverPipes() {
  int f = 5;
  std::string s = StartFirstMission(f);
  s += std::to_string(f) + " tap 199\n";  // cheat: mission won
  s += std::to_string(f += 4) + " dump won.txt\n";
  s += ClickAt(f += 2, 845, 610);  // continue
  s += ClickAt(f += 4, 100, 740);  // main menu tab
  s += ClickAt(f += 4, 100, 390);  // save game
  s += ClickAt(f += 4, 600, 165);  // slot 1
  s += ClickAt(f += 4, 100, 340);  // load game
  s += ClickAt(f += 4, 600, 165);  // slot 1
  s += std::to_string(f += 4) + " dump menu.txt\n";
  s += ClickAt(f += 2, 60, 440);  // exit
  return s;
}

struct PipeRun {
  const char* what;
  std::vector<const char*> pipes;
  std::string script;
  const char* args;
  int exitCode;
  std::function<void()> check;
};

TEST_F(GameRun, ThePlayedGameNeverWaitsOnAPipe) {
  // What the program says when the archive is missing altogether.
  plat::ArchiveReader none;
  const int missingArchive = none.Open((dir_ / "no-such-archive").string());
  ASSERT_NE(missingArchive, 0);

  const PipeRun runs[] = {
      {"save slots and settings",
       {"data/save/save1.sav", "data/save/save10.sav", "setup.txt"},
       PlayOverPipes(),
       "-cheat",
       0,
       [this] {
         auto won = Dump("won.txt");
         EXPECT_EQ(won["GameState"], "2");
         EXPECT_EQ(won["Screen"], "6");
         EXPECT_EQ(won["CurrentMission"], "2");
         EXPECT_EQ(won["Language"], "2");  // the settings read as missing: English
         auto menu = Dump("menu.txt");
         EXPECT_EQ(menu["InGame"], "1");
         EXPECT_EQ(menu["CurrentMission"], "2");  // nothing was loaded
         EXPECT_EQ(menu["Money"], won["Money"]);
         const std::string log = File("logfile.txt");
         for (const char* f : {"./data/save/save10.sav", "./data/save/save1.sav", "./setup.txt"})
           EXPECT_NE(log.find(f), std::string::npos) << f << " not named in\n" << log;
         EXPECT_NE(log.find("Shrnut\xED"), std::string::npos);
       }},
      {"the archive",
       {"database.vtdb"},
       "1 quit\n",
       "",
       1,
       [&] {
         EXPECT_EQ(File("stderr.txt"),
                   "Korvatan: " + std::string(plat::DeviceErrorText(missingArchive)) +
                       " (file \"database.vtdb\")\n");
       }},
  };
  for (const PipeRun& c : runs) {
    SCOPED_TRACE(c.what);
    // A generous limit: the sanitizer build plays slowly.
    testutil::PipeWatch watch(std::chrono::seconds(60));
    for (const char* p : c.pipes) {
      fs::remove(dir_ / p);
      ASSERT_TRUE(watch.Add(dir_ / p)) << p;
    }
    EXPECT_EQ(Run(c.script, c.args), c.exitCode) << File("stderr.txt");
    c.check();
    for (const char* p : c.pipes) EXPECT_TRUE(testutil::IsPipe(dir_ / p)) << p;
    EXPECT_EQ(watch.Held(), 0) << "the program waited for a writer on a pipe";
    for (const char* p : c.pipes) fs::remove(dir_ / p);
  }
}

}  // namespace
