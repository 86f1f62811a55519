// The idle-loop timer: a lag counter that turns frames into fixed-rate ticks.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Seconds() = 0;  // monotonic
  // Pause between idle passes while the window is inactive (the virtual clock never sleeps).
  virtual void Sleep(double /*seconds*/) {}
};

class RealClock : public Clock {
 public:
  double Seconds() override;
  void Sleep(double seconds) override;
};

// Advances a fixed step on every read (the headless clock: 1/60 s per idle pass).
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
  double Seconds() override {
    now_ += step_;
    return now_;
  }
  void SetStep(double s) { step_ = s; }

 private:
  double now_ = 0, step_;
};

class Timer {
 public:
  explicit Timer(Clock* clock);

  // One idle pass of the message loop: measures, adds to the lag, and calls the render
  // event (active) or runs the due ticks itself (inactive).
  void Idle(bool active);
  // Called by the render handler between end scene and present: runs trunc(lag) ticks.
  void Process();

  std::function<void(int frameRate)> onRender;
  std::function<void()> onProcess;

  int Speed() const { return speed_; }
  void SetSpeed(int s) { speed_ = s; }
  bool mayRender = false;
  int FrameRate() const { return frameRate_; }  // averaged over about one second
  double Lag() const { return lag_; }

 private:
  Clock* clock_;
  int speed_ = 60;
  double lag_ = 0, last_ = -1;
  int frameRate_ = 0;
  double fpsAccum_ = 0;
  int fpsFrames_ = 0;
};

}  // namespace plat
