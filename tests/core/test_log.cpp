/*
 * Runs the text log against a file in a temporary folder and compares what lands there byte for
 * byte. A run goes from OpenLog through WriteLog and LogPerformance to CloseLog, which appends a
 * summary with the average FPS. LogPerformance writes a line only on each 121st call since the log
 * was opened, so the tests put idle calls between the ones that count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Errors.h"
#include "LogManager.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Make("log"));
    dir_ = folder_.Path();
    path_ = (dir_ / "logfile.txt").string();
  }
  void TearDown() override {
    // The log is global to the process, so a test that ends early on a failed ASSERT would
    // otherwise leave it open for the next one, with its folder already gone.
    if (LogIsOpen()) CloseLog();
    folder_.Leave();
  }
  std::string Read() const { return testutil::ReadFile(path_); }
  // Calls LogPerformance n times with values that must never reach the file.
  static void Idle(int n) {
    // 120 idle calls are the longest silent run: the next call writes its line. The large values
    // would stand out in the file if an idle call were written.
    for (int i = 0; i < n; ++i) LogPerformance(77777, 88888, 99999, 123456);
  }

  testutil::TempFolder folder_;
  fs::path dir_;  // the folder's path
  std::string path_;
};

const std::string kStart = "Logovac\xED soubor\r\n";
const std::string kRejected = " fps nezapo\xE8\xEDt\xE1no - p\xF8\xEDli\x9A vysok\xE9!";
std::string Summary(int average) {
  return "Program vypnut!\r\n***\r\nShrnut\xED\r\nPr\xF9m\xECrn\xE9 FPS " +
         std::to_string(average) + "\r\n";
}

TEST_F(LogTest, WholeRunGivesExactBytes) {
  OpenLog(path_);
  WriteLog("0 - boom.wav");
  Idle(120);
  LogPerformance(60, 7, 9, 3725);  // call 121
  Idle(120);
  LogPerformance(1001, 12, 0, 59);  // call 242
  Idle(5);
  CloseLog();

  // The literals are split after \xE8 because the following "a" is a hex digit and would be read
  // as part of the escape.
  const std::string expected = kStart + "0 - boom.wav\r\n" +
                               "ID 2 INFO -> \xE8"
                               "as mapy 1:2:5 **** FPS = 60 **** ObjectCount = 7 **** "
                               "ParticleCount = 9\r\n" +
                               "ID 3 INFO -> \xE8"
                               "as mapy 0:0:59 **** FPS = 1001 **** ObjectCount = 12 **** "
                               "ParticleCount = 0" +
                               kRejected + "\r\n" + Summary((1 + 60) / 2);
  // The line counter starts at 1, so the first performance line has ID 2. A rejected line still
  // takes an ID but is left out of the average: the sum is 1 + 60 and the divisor 3 - 1.
  EXPECT_EQ(Read(), expected);
  EXPECT_FALSE(LogIsOpen());
}

// The sum and the line counter both start at 1, which is why a log without samples reports 1 and
// why 60 and 62 give 123 div 3 = 41. Samples above 1000 count in neither the sum nor the divisor.
TEST_F(LogTest, AverageOfTheAcceptedSamples) {
  struct Case {
    std::vector<int> fps;  // one per performance line
    int average;
  };
  const Case cases[] = {
      {{}, 1},                  // no line at all
      {{60, 62}, 41},           // (1 + 122) div 3
      {{1000}, 500},            // 1000 is accepted: (1 + 1000) div 2
      {{1001, 1001, 1001}, 1},  // all rejected: 1 div max(4 - 3, 1)
      {{1001, 59}, 30},         // (1 + 59) div (3 - 1)
      {{-8}, -3},               // truncates toward zero: (1 - 8) div 2
  };
  for (const Case& c : cases) {
    OpenLog(path_);
    for (int fps : c.fps) {
      Idle(120);
      LogPerformance(fps, 0, 0, 0);
    }
    CloseLog();
    const std::string log = Read();
    const std::string tail = Summary(c.average);
    // Without this check the subtraction below would wrap around for a log shorter than the
    // summary.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << "samples: " << c.fps.size();
  }
}

// There are 60 ticks to a second: 3725 = 1 * 3600 + 2 * 60 + 5 gives 1:2:5. Parts are not padded,
// and minutes run on past 59.
TEST_F(LogTest, MapTimeAsMinutesSecondsTicks) {
  struct Case {
    int ticks;
    const char* time;
  } const cases[] = {{3725, "1:2:5"}, {59, "0:0:59"},  {0, "0:0:0"},
                     {60, "0:1:0"},   {3600, "1:0:0"}, {216000 + 61, "60:1:1"}};
  for (const Case& c : cases) {
    OpenLog(path_);
    Idle(120);
    LogPerformance(1, 2, 3, c.ticks);
    CloseLog();
    const std::string want = std::string(" mapy ") + c.time + " ****";
    EXPECT_NE(Read().find(want), std::string::npos) << c.ticks;
  }
}

TEST_F(LogTest, OpenRewritesTheFileAndResetsTheCounters) {
  {
    // The inner block closes this stream, so the old text is on disk before the log opens the same
    // path.
    std::ofstream old(path_, std::ios::binary);
    old << "an older run's log that is much longer than the new one\r\n";
  }
  OpenLog(path_);
  Idle(100);
  // If the count went on, 100 + 120 calls would pass 121 and a performance line would appear.
  OpenLog(path_);  // a fresh start: the 100 calls above no longer count
  Idle(120);
  CloseLog();
  EXPECT_EQ(Read(), kStart + Summary(1));
}

TEST_F(LogTest, WritingWhileClosedDoesNothing) {
  WriteLog("before");
  LogPerformance(60, 0, 0, 0);
  CloseLog();
  EXPECT_FALSE(fs::exists(path_));

  OpenLog(path_);
  CloseLog();
  const std::string closed = Read();
  WriteLog("after");
  // Enough calls for two lines if they were counted while closed.
  Idle(300);
  CloseLog();
  EXPECT_EQ(Read(), closed);
}

TEST_F(LogTest, FailureToCreateNamesTheFile) {
  const std::string bad = (dir_ / "no-such-folder" / "logfile.txt").string();
  try {
    OpenLog(bad);
    FAIL() << "no error";
  } catch (const plat::GameError& e) {
    EXPECT_EQ(e.File(), bad);
  }
  EXPECT_FALSE(LogIsOpen());
  WriteLog("ignored");  // still closed: nothing happens
}

TEST_F(LogTest, FailureToWriteIsReported) {
  // On Linux, writes to /dev/full fail as if the disk were full.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The first line may still sit in the buffer; the failure shows at the latest on close.
  EXPECT_THROW(
      {
        OpenLog("/dev/full");
        for (int i = 0; i < 100000; ++i) WriteLog(std::string(100, 'x'));
        CloseLog();
      },
      plat::GameError);
  // The log must count as closed after the error, whichever of the calls threw it.
  EXPECT_FALSE(LogIsOpen());
}

}  // namespace
