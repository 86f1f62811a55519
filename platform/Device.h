// The graphics device: a window (or full screen) showing the fixed 1024 x 768 logical screen,
// or headless into a software surface.
#pragma once
#include <functional>
#include <string>

#include "Picture.h"
#include "Types.h"

namespace plat {

class InputState;

struct DeviceSettings {
  int width = 1024, height = 768;
  bool windowed = false;
  bool vsync = false;
  bool headless = false;
  // Pictures drawn scaled or turned are filtered (bilinear); straight copies at size 1 never.
  // Off until the render states turn it on.
  bool antialiasedTextures = false;
  std::string caption = "Korvatan";
};

// Render states applied to a started device. Only texture filtering changes what a 2D frame
// shows here; the others are kept as set.
struct DeviceState {
  bool AntialiasedTextures = true;
  bool ImageDithering = true;
  bool AntialiasedLines = true;
  bool DepthBuffer = false;
  bool Lighting = false;
  bool MipMapping = false;
  bool SpecularLighting = false;
};

class Device {
 public:
  Device();
  ~Device();

  DeviceSettings settings;
  // Runs onInit (its exit code: 0 success) after the device is up; returns 0 or an error code.
  int Initialize();
  void Finalize();  // calls onFinalize first
  void ApplyState(const DeviceState& state);
  std::function<void(int& exitCode)> onInit;
  std::function<void()> onFinalize;

  void Clear(Color color);
  bool BeginScene();
  void EndScene();
  void Present();

  bool ToggleFullscreen();
  bool Active() const;            // the window has focus (always true headless)
  bool ReadPixels(Picture& out);  // the last frame drawn
  bool SaveScreenshot(const std::string& path);

  // Events: pumps SDL (window mode) into the input state; form key-down events go to
  // onFormKey (virtual-key code, Alt held). Returns false when the window was closed.
  bool PumpEvents(InputState& input);
  // Headless: reads only the quit event (SIGTERM or SIGINT arrive as one) and drops the rest.
  // Returns false once a quit arrived.
  bool PumpQuit();
  std::function<void(int vkCode, bool alt)> onFormKey;
  // A form key event from code (tests, scripts); delivered by the next PumpEvents.
  void QueueFormKey(int vkCode, bool alt);

  bool IsUp() const;
  // The canvas drawing on this device flushes its batch through this hook.
  void SetFlushHook(std::function<void()> hook);
  void Flush();

  void* renderer = nullptr;  // backend renderer, for the canvas and textures
  void* window = nullptr;
  void* surface = nullptr;  // the headless screen the software renderer draws into

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

// Error codes of Initialize.
inline constexpr int devErrVideo = -100, devErrWindow = -101, devErrRenderer = -102,
                     devErrSurface = -103, devErrFont = -104, devErrImage = -105;
const char* DeviceErrorText(int code);

}  // namespace plat
