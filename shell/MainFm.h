// The main form: the graphics, input and timer components, start-up and shutdown, the game
// tick and the frame, mission start and end, the in-mission display and the player input.
#pragma once
#include <memory>
#include <string>

#include "Canvas.h"
#include "Device.h"
#include "Fonts.h"
#include "Images.h"
#include "Input.h"
#include "Particles.h"
#include "Sound.h"
#include "Timer.h"

class TDock;

// How the program was started: the normal game, or the headless driver of tests.
struct StartOptions {
  bool headless = false;
  bool windowed = false;
  bool seeded = false;
  uint32_t seed = 0;
  int frames = 0;  // 0: run until quit
  std::string script;
};

class TMainForm {
 public:
  explicit TMainForm(const StartOptions& options);
  ~TMainForm();

  // The form's handlers.
  bool FormCreate();  // false when the device could not start (the error box was shown)
  void FormDestroy();
  void FormKeyDown(int key, bool alt);
  void DeviceInitDevice(int& exitCode);
  void DeviceFinalize();
  void TimerProcess();
  void TimerRender(int frameRate);

  // Mission flow.
  void StartMap();
  void EndMap(bool won);
  void SpawnStep();
  void PlayerInputProcess();
  void RenderDevices();
  void ShowDebugInfo();

  // One idle pass of the message loop; false once the program should end.
  bool IdlePass();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  plat::Device Device;
  plat::DeviceState DeviceState;
  plat::Canvas MyCanvas;
  plat::ImageList Images;
  plat::FontList Fonts;
  plat::ParticleEngine Particles1;
  plat::ParticleEngine Particles2;
  plat::InputState Input;
  plat::Keyboard Keyboard;
  plat::Mouse Mouse;
  std::unique_ptr<plat::Clock> Clock;
  plat::Timer Timer;

  const StartOptions& Options() const { return options_; }

 private:
  StartOptions options_;
  bool terminated_ = false;
  bool deviceStarted_ = false;
  std::string initErrorFile_;  // the file a failed device start could not load
};

extern TMainForm* MainForm;
extern bool DrawBackground;
extern bool DrawParticles1;
extern bool DrawParticles2;
extern bool ShowHud;

// The application's exception handler: the exception's text goes to the log and to standard
// error; returns the program's exit status (non-zero).
int AppException(const std::string& what);

// The display's time left: "\xC8as " or "Time " (language 1 or 2), minutes, ":" and two-digit
// seconds of the ticks from distance to length (0:00 once past it).
std::string TimeLeftText(int32_t length, int32_t distance, int32_t language);

// Settings file "./setup.txt".
void ReadSettings(const std::string& path, bool& vsync);
