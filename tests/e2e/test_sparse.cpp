// The program run with sparse files of 200 GB in place of game files, far more than it can hold:
// it reads each as an unreadable file, at once, and goes on as it does for one.
#include <chrono>
#include <functional>

#include "Archive.h"
#include "Device.h"
#include "E2E.h"
#include "platform/SparseFile.h"

using e2e::ClickAt;
using e2e::GameRun;
using e2e::StartFirstMission;
namespace fs = std::filesystem;

namespace {

// New game, the mission tab, start: the briefing of mission 1, whose map is read then.
std::string ToTheBriefing() {
  int f = 5;
  std::string s = StartFirstMission(f);
  s += std::to_string(f += 8) + " dump briefing.txt\n";
  s += std::to_string(f += 2) + " quit\n";
  return s;
}

struct HugeRun {
  const char* file;
  std::string script;
  int exitCode;
  std::function<void()> check;
};

TEST_F(GameRun, AFileTooLargeToHoldReadsAsUnreadable) {
  // What the program says when the archive cannot be read.
  plat::ArchiveReader none;
  const int missingArchive = none.Open((dir_ / "no-such-archive").string());
  ASSERT_NE(missingArchive, 0);

  const HugeRun runs[] = {
      {"setup.txt", ToTheBriefing(), 0,
       [this] {
         // The default settings: English.
         EXPECT_EQ(Dump("briefing.txt")["Language"], "2");
         EXPECT_EQ(Dump("briefing.txt")["Screen"], "4");
       }},
      {"data/files/mapy/1.xml", ToTheBriefing(), 0,
       [this] {
         // The mission starts on an empty map, as on a map that cannot be read.
         auto d = Dump("briefing.txt");
         EXPECT_EQ(d["Screen"], "4");
         EXPECT_EQ(d["CurrentMission"], "1");
         EXPECT_EQ(d["ObjectCount"], "0");
       }},
      {"data/ships/3/rov.tga", "1 quit\n", 0,
       [this] {
         const std::string log = File("logfile.txt");
         EXPECT_NE(log.find("./data/ships/3/rov.tga unreadable: the type has no main sprite"),
                   std::string::npos)
             << log;
       }},
      {"data/ships/3/info.ini", "1 quit\n", 0,
       [this] {
         // Read as a missing file: the type has the default name (the log's lines end in CR LF).
         const std::string log = File("logfile.txt");
         EXPECT_NE(log.find("\nNoName\r\n"), std::string::npos) << log;
       }},
      {"data/sfx/laser.wav", ToTheBriefing(), 0,
       [this] { EXPECT_EQ(Dump("briefing.txt")["Screen"], "4"); }},
      {"data/music/menu.ogg", ToTheBriefing(), 0,
       [this] { EXPECT_EQ(Dump("briefing.txt")["Screen"], "4"); }},
      {"database.vtdb", "1 quit\n", 1,
       [&] {
         EXPECT_EQ(File("stderr.txt"),
                   "Korvatan: " + std::string(plat::DeviceErrorText(missingArchive)) +
                       " (file \"database.vtdb\")\n");
       }},
  };
  for (const HugeRun& c : runs) {
    SCOPED_TRACE(c.file);
    std::string why;
    if (!testutil::MakeSparseFile(dir_ / c.file, testutil::kHugeFileSize, why)) {
      GTEST_SKIP() << why;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(c.script), c.exitCode) << File("stderr.txt");
    if (c.exitCode == 0) {
      EXPECT_EQ(File("stderr.txt"), "");
    }
    c.check();
    // Refused by its size, not read through (a generous limit: the sanitizer build is slow).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    fs::remove(dir_ / c.file);
    if (fs::exists(e2e::GameFolder() / c.file))
      fs::copy_file(e2e::GameFolder() / c.file, dir_ / c.file);
  }
}

}  // namespace
