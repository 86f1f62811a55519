/*
 * Drives the timer with clocks under the test's control and counts the ticks it runs in each idle
 * pass. A pass turns the time since the last one into lag, measured in ticks; the render handler
 * then calls Process, which runs the whole ticks due and keeps the fraction. Loop wires up these
 * handlers and can make the scene fail to begin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Timer.h"

using namespace plat;

namespace {

// A clock the test moves by hand.
class HandClock : public Clock {
 public:
  double Seconds() override { return now; }
  // Only records the request and leaves the time alone, so gaps between passes are exactly those
  // the test sets.
  void Sleep(double s) override { slept += s; }
  double now = 100, slept = 0;
};

// The render handler of the game: begin the scene (which may fail), then process.
struct Loop {
  // The handlers capture this, so a Loop must not be copied or moved, and the clock must outlive
  // it.
  explicit Loop(Clock* clock) : timer(clock) {
    timer.mayRender = true;
    timer.onProcess = [this] { ++ticks; };
    timer.onRender = [this](int fps) {
      ++frames;
      lastFps = fps;
      if (beginOk) timer.Process();
    };
  }
  // One idle pass after a gap; the ticks it ran.
  int Pass(HandClock& clock, double gap, bool active = true) {
    clock.now += gap;
    int before = ticks;
    timer.Idle(active);
    return ticks - before;
  }
  Timer timer;
  int ticks = 0, frames = 0, lastFps = -1;
  bool beginOk = true;
};

// The expected ticks follow from a whole frame rate: 0.033 s rounds to 30 frames a second, and 60
// / 30 gives 2 ticks. At 0.025 s the rate is 40 and the lag grows by 1.5, so the passes run 1, 2
// and 1 ticks. A rate that rounds to 0 replaces the lag with 1 instead of adding to it.
TEST(TimerTest, TicksPerFrameFollowTheLagCounter) {
  const struct {
    const char* what;
    std::vector<double> gaps;
    std::vector<int> ticks;
  } cases[] = {
      {"60 frames a second", {1.0 / 60}, {1}},
      {"33 ms", {0.033}, {2}},
      {"200 ms is cut from 12 to 8", {0.2}, {8}},
      {"1.5 s: rate 1 gives 60, cut to 8", {1.5}, {8}},
      {"exactly 2 s: 0.5 rounds to the even 0, which sets the lag to 1", {2.0}, {1}},
      {"1.9 s: rate 1", {1.9}, {8}},
      {"5 s", {5.0}, {1}},
      {"fractions carry", {0.025, 0.025, 0.025}, {1, 2, 1}},
      {"80 frames a second", {0.0125, 0.0125, 0.0125, 0.0125}, {0, 1, 1, 1}},
      {"a stall drops the carried fraction", {0.025, 2.0, 0.025}, {1, 1, 1}},
      {"100 ms steps", {0.1, 0.1}, {6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HandClock clock;
    Loop loop(&clock);
    for (size_t i = 0; i < c.gaps.size(); ++i)
      EXPECT_EQ(loop.Pass(clock, c.gaps[i]), c.ticks[i]) << i;
  }
}

TEST(TimerTest, FailedBeginSceneRunsNoneAndKeepsTheLag) {
  HandClock clock;
  Loop loop(&clock);
  loop.beginOk = false;
  EXPECT_EQ(loop.Pass(clock, 0.025), 0);
  EXPECT_DOUBLE_EQ(loop.timer.Lag(), 1.5);
  loop.beginOk = true;
  // The 1.5 ticks kept from the failed frame and 1.5 new ones make 3.
  EXPECT_EQ(loop.Pass(clock, 0.025), 3);
  EXPECT_DOUBLE_EQ(loop.timer.Lag(), 0);
}

TEST(TimerTest, InactiveRunsDueTicksWithoutFrames) {
  HandClock clock;
  Loop loop(&clock);
  EXPECT_EQ(loop.Pass(clock, 0.033, false), 2);
  EXPECT_EQ(loop.frames, 0);
  EXPECT_GT(clock.slept, 0);
  EXPECT_EQ(loop.Pass(clock, 0.033, true), 2);
  EXPECT_EQ(loop.frames, 1);
}

TEST(TimerTest, NothingRunsWhileRenderingIsOff) {
  HandClock clock;
  Loop loop(&clock);
  loop.timer.mayRender = false;
  EXPECT_EQ(loop.Pass(clock, 0.1), 0);
  EXPECT_EQ(loop.Pass(clock, 0.1, false), 0);
  EXPECT_EQ(loop.frames, 0);
  // Time that passes while rendering is off is not saved up; 0.1 s would otherwise add 6 ticks.
  EXPECT_DOUBLE_EQ(loop.timer.Lag(), 0);
}

TEST(TimerTest, SpeedScalesTheTicks) {
  HandClock clock;
  Loop loop(&clock);
  EXPECT_EQ(loop.timer.Speed(), 60);
  loop.timer.SetSpeed(120);
  // At 60 frames a second, speed 120 gives 120 / 60 = 2 ticks.
  EXPECT_EQ(loop.Pass(clock, 1.0 / 60), 2);
  loop.timer.SetSpeed(0);
  EXPECT_EQ(loop.Pass(clock, 1.0 / 60), 0);
  EXPECT_EQ(loop.Pass(clock, 2.5), 1);  // a stall still sets the lag to 1
}

TEST(TimerTest, TwoPassesAtOneInstantAddNothing) {
  HandClock clock;
  Loop loop(&clock);
  // A gap of zero has no frame rate to divide by, yet the frame is still drawn.
  EXPECT_EQ(loop.Pass(clock, 0), 0);
  EXPECT_DOUBLE_EQ(loop.timer.Lag(), 0);
  EXPECT_EQ(loop.frames, 1);
}

TEST(TimerTest, VirtualClockRunsOneTickPerFrameAndAveragesTheRate) {
  VirtualClock clock;
  Timer timer(&clock);
  int ticks = 0, fps = -1;
  timer.mayRender = true;
  timer.onProcess = [&] { ++ticks; };
  timer.onRender = [&](int f) {
    fps = f;
    timer.Process();
  };
  for (int i = 1; i <= 600; ++i) {
    timer.Idle(true);
    ASSERT_EQ(ticks, i);
  }
  EXPECT_EQ(timer.FrameRate(), 60);
  EXPECT_EQ(fps, 60);
  clock.SetStep(1.0 / 30);
  for (int i = 0; i < 60; ++i) timer.Idle(true);
  // Each step of 1/30 s is worth two ticks, so 60 passes add 120.
  EXPECT_EQ(ticks, 600 + 120);
  EXPECT_EQ(timer.FrameRate(), 30);
}

}  // namespace
