// Keyboard and mouse, read once per tick; an input source that is either real events or a
// script injected by code.
#pragma once
#include <array>
#include <cstdint>

namespace plat {

// DirectInput key codes the game names.
namespace dik {
inline constexpr int Escape = 0x01, Key1 = 0x02, Key9 = 0x0A, Key0 = 0x0B, Minus = 0x0C,
                     Equals = 0x0D, Back = 0x0E, Tab = 0x0F, Q = 0x10, W = 0x11, E = 0x12,
                     R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17, O = 0x18, P = 0x19,
                     Return = 0x1C, LControl = 0x1D, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21,
                     G = 0x22, H = 0x23, J = 0x24, K = 0x25, L = 0x26, LShift = 0x2A, Z = 0x2C,
                     X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32, RShift = 0x36,
                     Multiply = 0x37, LMenu = 0x38, Space = 0x39, F1 = 0x3B, F2 = 0x3C,
                     F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, F8 = 0x42, F9 = 0x43,
                     F10 = 0x44, Numpad7 = 0x47, Numpad8 = 0x48, Numpad9 = 0x49, Subtract = 0x4A,
                     Numpad4 = 0x4B, Numpad5 = 0x4C, Numpad6 = 0x4D, Add = 0x4E, Numpad1 = 0x4F,
                     Numpad2 = 0x50, Numpad3 = 0x51, Numpad0 = 0x52, Decimal = 0x53, F11 = 0x57,
                     F12 = 0x58, NumpadEnter = 0x9C, RControl = 0x9D, Divide = 0xB5,
                     RMenu = 0xB8, Home = 0xC7, Up = 0xC8, Prior = 0xC9, Left = 0xCB,
                     Right = 0xCD, End = 0xCF, Down = 0xD0, Next = 0xD1, Insert = 0xD2,
                     Delete = 0xD3;
}  // namespace dik

// Windows virtual-key codes of the form's key handler.
namespace vk {
inline constexpr int Return = 13, Escape = 27, P = 80;
}

// What the input devices see; the SDL event pump or a test script feeds it.
class InputState {
 public:
  void KeyDown(int dikCode);
  void KeyUp(int dikCode);
  void MouseMotion(int dx, int dy);
  void MouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
  void Reset();

  std::array<bool, 256> keys{};
  int pendingDx = 0, pendingDy = 0;
  bool pendingPress[3]{}, pendingRelease[3]{};
  bool buttonDown[3]{};
};

class Keyboard {
 public:
  explicit Keyboard(InputState* source) : source_(source) {}
  bool Initialize() { return true; }
  void Finalize() {}
  // Snapshot of all 256 keys; the previous snapshot is kept for Pressed.
  void Update();
  bool Held(int dikCode) const;     // down in this snapshot
  bool Pressed(int dikCode) const;  // down now, up in the previous snapshot

 private:
  InputState* source_;
  std::array<bool, 256> now_{}, prev_{};
};

class Mouse {
 public:
  explicit Mouse(InputState* source) : source_(source) {}
  bool Initialize() { return true; }
  void Finalize() {}
  // Takes the buffered motion and button events since the last update.
  void Update();
  int DeltaX() const { return dx_; }
  int DeltaY() const { return dy_; }
  bool Pressed(int button) const;   // a press arrived since the last update
  bool Released(int button) const;  // a release arrived since the last update

 private:
  InputState* source_;
  int dx_ = 0, dy_ = 0;
  bool press_[3]{}, release_[3]{};
};

// SDL scancode to DirectInput code (0 when the key has none), and back (0 when none).
int ScancodeToDik(int sdlScancode);
int DikToScancode(int dikCode);
// DirectInput code to the form's virtual-key code (0 when the form does not see the key).
int DikToVirtualKey(int dikCode);

}  // namespace plat
