#include "Timer.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "Numbers.h"

namespace plat {

namespace {
constexpr double kMaxLag = 8;
constexpr double kInactiveSleep = 0.005;
}  // namespace

double RealClock::Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Timer::Timer(Clock* clock) : clock_(clock) {
  if (clock_) last_ = clock_->Seconds();
}

void Timer::Idle(bool active) {
  if (!clock_) return;
  double now = clock_->Seconds();
  double delta = now - last_;
  last_ = now;
  // Switched off by the program: neither frames nor ticks.
  if (!mayRender) return;

  // Passes per second as an integer; two passes at the same instant add nothing.
  if (delta > 0) {
    double perSecond = 1.0 / delta;
    if (perSecond < 2147483647.0) {
      int rate = Round(perSecond);
      if (rate == 0)
        lag_ = 1;
      else
        lag_ += double(speed_) / double(rate);
    }
  }
  if (lag_ > kMaxLag) lag_ = kMaxLag;
  if (lag_ < 0) lag_ = 0;

  if (delta > 0) fpsAccum_ += delta;
  if (active) ++fpsFrames_;
  if (fpsAccum_ >= 1.0 - 1e-9) {
    frameRate_ = Round(double(fpsFrames_) / fpsAccum_);
    fpsAccum_ = 0;
    fpsFrames_ = 0;
  }

  if (active) {
    if (onRender) onRender(frameRate_);
  } else {
    // Inactive: no frames, but the game logic goes on.
    Process();
    clock_->Sleep(kInactiveSleep);
  }
}

void Timer::Process() {
  int n = Trunc(lag_);
  if (n <= 0) return;
  lag_ -= n;
  for (int i = 0; i < n; ++i)
    if (onProcess) onProcess();
}

}  // namespace plat
