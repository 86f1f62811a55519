/*
 * Collects keyboard and mouse events in an InputState and turns them into per-tick answers. Event
 * code feeds the InputState; then Keyboard::Update copies its key states and Mouse::Update takes
 * and clears its pending motion and clicks. Queries between updates read those copies, so they
 * stay constant during a tick. The key table at the top translates between SDL scancodes,
 * DirectInput codes and Windows virtual-key codes, with 0 standing for no match.
 */
#include "Input.h"

#include <SDL.h>

namespace plat {

namespace {

// The limit equals the size of the key arrays and of the tables indexed by DirectInput code. It
// also stops negative codes before they are cast to size_t.
bool ValidKey(int code) {
  return code >= 0 && code < 256;
}
bool ValidButton(int b) {
  return b >= 0 && b < 3;
}

// Scancode and dik are used as array indexes without a check, so a new row must keep dik within
// 0..255 and should not repeat either code, as the later row would overwrite the earlier one.
struct KeyMap {
  SDL_Scancode scancode;
  int dik;
  // Not unique: both Shift keys are 16, and Return and keypad Enter are both 13, so no table leads
  // back from it. 0 marks a key without a code.
  int vk;
};

// Every key of a PC keyboard: SDL scancode, DirectInput code, Windows virtual-key code.
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 27},
    {SDL_SCANCODE_1, 0x02, '1'},
    {SDL_SCANCODE_2, 0x03, '2'},
    {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'},
    {SDL_SCANCODE_5, 0x06, '5'},
    {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'},
    {SDL_SCANCODE_8, 0x09, '8'},
    {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, 189},
    {SDL_SCANCODE_EQUALS, 0x0D, 187},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 8},
    {SDL_SCANCODE_TAB, 0x0F, 9},
    {SDL_SCANCODE_Q, 0x10, 'Q'},
    {SDL_SCANCODE_W, 0x11, 'W'},
    {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'},
    {SDL_SCANCODE_T, 0x14, 'T'},
    {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'},
    {SDL_SCANCODE_I, 0x17, 'I'},
    {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 221},
    {SDL_SCANCODE_RETURN, 0x1C, 13},
    {SDL_SCANCODE_LCTRL, 0x1D, 17},
    {SDL_SCANCODE_A, 0x1E, 'A'},
    {SDL_SCANCODE_S, 0x1F, 'S'},
    {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'},
    {SDL_SCANCODE_G, 0x22, 'G'},
    {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'},
    {SDL_SCANCODE_K, 0x25, 'K'},
    {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, 186},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 222},
    {SDL_SCANCODE_GRAVE, 0x29, 192},
    {SDL_SCANCODE_LSHIFT, 0x2A, 16},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 220},
    {SDL_SCANCODE_Z, 0x2C, 'Z'},
    {SDL_SCANCODE_X, 0x2D, 'X'},
    {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'},
    {SDL_SCANCODE_B, 0x30, 'B'},
    {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, 188},
    {SDL_SCANCODE_PERIOD, 0x34, 190},
    {SDL_SCANCODE_SLASH, 0x35, 191},
    {SDL_SCANCODE_RSHIFT, 0x36, 16},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 106},
    {SDL_SCANCODE_LALT, 0x38, 18},
    {SDL_SCANCODE_SPACE, 0x39, 32},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 20},
    {SDL_SCANCODE_F1, 0x3B, 112},
    {SDL_SCANCODE_F2, 0x3C, 113},
    {SDL_SCANCODE_F3, 0x3D, 114},
    {SDL_SCANCODE_F4, 0x3E, 115},
    {SDL_SCANCODE_F5, 0x3F, 116},
    {SDL_SCANCODE_F6, 0x40, 117},
    {SDL_SCANCODE_F7, 0x41, 118},
    {SDL_SCANCODE_F8, 0x42, 119},
    {SDL_SCANCODE_F9, 0x43, 120},
    {SDL_SCANCODE_F10, 0x44, 121},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 144},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 145},
    {SDL_SCANCODE_KP_7, 0x47, 103},
    {SDL_SCANCODE_KP_8, 0x48, 104},
    {SDL_SCANCODE_KP_9, 0x49, 105},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 109},
    {SDL_SCANCODE_KP_4, 0x4B, 100},
    {SDL_SCANCODE_KP_5, 0x4C, 101},
    {SDL_SCANCODE_KP_6, 0x4D, 102},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 107},
    {SDL_SCANCODE_KP_1, 0x4F, 97},
    {SDL_SCANCODE_KP_2, 0x50, 98},
    {SDL_SCANCODE_KP_3, 0x51, 99},
    {SDL_SCANCODE_KP_0, 0x52, 96},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 110},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 226},
    {SDL_SCANCODE_F11, 0x57, 122},
    {SDL_SCANCODE_F12, 0x58, 123},
    {SDL_SCANCODE_F13, 0x64, 124},
    {SDL_SCANCODE_F14, 0x65, 125},
    {SDL_SCANCODE_F15, 0x66, 126},
    {SDL_SCANCODE_KP_EQUALS, 0x8D, 0},
    {SDL_SCANCODE_KP_ENTER, 0x9C, 13},
    {SDL_SCANCODE_RCTRL, 0x9D, 17},
    {SDL_SCANCODE_MUTE, 0xA0, 173},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE, 174},
    {SDL_SCANCODE_VOLUMEUP, 0xB0, 175},
    {SDL_SCANCODE_KP_COMMA, 0xB3, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, 111},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, 44},
    {SDL_SCANCODE_RALT, 0xB8, 18},
    {SDL_SCANCODE_PAUSE, 0xC5, 19},
    {SDL_SCANCODE_HOME, 0xC7, 36},
    {SDL_SCANCODE_UP, 0xC8, 38},
    {SDL_SCANCODE_PAGEUP, 0xC9, 33},
    {SDL_SCANCODE_LEFT, 0xCB, 37},
    {SDL_SCANCODE_RIGHT, 0xCD, 39},
    {SDL_SCANCODE_END, 0xCF, 35},
    {SDL_SCANCODE_DOWN, 0xD0, 40},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, 34},
    {SDL_SCANCODE_INSERT, 0xD2, 45},
    {SDL_SCANCODE_DELETE, 0xD3, 46},
    {SDL_SCANCODE_LGUI, 0xDB, 91},
    {SDL_SCANCODE_RGUI, 0xDC, 92},
    {SDL_SCANCODE_APPLICATION, 0xDD, 93},
    {SDL_SCANCODE_POWER, 0xDE, 0},
    {SDL_SCANCODE_SLEEP, 0xDF, 95},
};

// Arrays start zeroed, so codes missing from kKeys read as 0. The up arrow's row sets
// toDik[SDL_SCANCODE_UP] = 0xC8, toScancode[0xC8] = SDL_SCANCODE_UP and toVk[0xC8] = 38.
struct Tables {
  int toDik[SDL_NUM_SCANCODES] = {};
  int toScancode[256] = {};
  int toVk[256] = {};
  Tables() {
    for (const KeyMap& k : kKeys) {
      toDik[k.scancode] = k.dik;
      toScancode[k.dik] = k.scancode;
      toVk[k.dik] = k.vk;
    }
  }
};

const Tables& Maps() {
  // Built on the first call and shared from then on; C++ makes this initialisation happen once
  // even with several threads.
  static const Tables tables;
  return tables;
}

}  // namespace

// Keys are held as a state, not as events, so repeated downs change nothing, and a down and up
// between two Keyboard::Update calls leave no trace. Code 0, which ScancodeToDik returns for
// unknown keys, is accepted and sets slot 0, which no row of kKeys uses.
void InputState::KeyDown(int dikCode) {
  if (ValidKey(dikCode)) keys[size_t(dikCode)] = true;
}

void InputState::KeyUp(int dikCode) {
  if (ValidKey(dikCode)) keys[size_t(dikCode)] = false;
}

// Motion adds up until Mouse::Update takes it: (3, 0) and then (2, -1) give (5, -1).
void InputState::MouseMotion(int dx, int dy) {
  pendingDx += dx;
  pendingDy += dy;
}

// Press and release have separate flags, so a quick click between two updates reports both. They
// are flags, not counts: two presses before an update read as one. buttonDown follows the current
// state and is not cleared by Mouse::Update.
void InputState::MouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  if (down)
    pendingPress[button] = true;
  else
    pendingRelease[button] = true;
  buttonDown[button] = down;
}

// Held keys and buttons simply become up, and no release is recorded for the buttons.
void InputState::Reset() {
  *this = InputState();
}

void Keyboard::Update() {
  // The old snapshot must be saved before now_ is overwritten. A second update in the same tick
  // would make both snapshots alike and lose the press.
  prev_ = now_;
  if (source_)
    now_ = source_->keys;
  else
    now_.fill(false);
}

bool Keyboard::Held(int dikCode) const {
  return ValidKey(dikCode) && now_[size_t(dikCode)];
}

// True for a single update per key stroke: a key down in updates 2 to 4 gives true at 2 only.
bool Keyboard::Pressed(int dikCode) const {
  return ValidKey(dikCode) && now_[size_t(dikCode)] && !prev_[size_t(dikCode)];
}

void Mouse::Update() {
  // Clearing first means that a null source reads as no motion and no clicks, not as the previous
  // tick's values.
  dx_ = dy_ = 0;
  for (int b = 0; b < 3; ++b) press_[b] = release_[b] = false;
  if (!source_) return;
  dx_ = source_->pendingDx;
  dy_ = source_->pendingDy;
  // Taking the motion also empties it, so it is not counted twice. Two Mouse objects on one source
  // would therefore each get only part of the events.
  source_->pendingDx = source_->pendingDy = 0;
  for (int b = 0; b < 3; ++b) {
    press_[b] = source_->pendingPress[b];
    release_[b] = source_->pendingRelease[b];
    source_->pendingPress[b] = source_->pendingRelease[b] = false;
  }
}

bool Mouse::Pressed(int button) const {
  return ValidButton(button) && press_[button];
}
bool Mouse::Released(int button) const {
  return ValidButton(button) && release_[button];
}

int ScancodeToDik(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return Maps().toDik[sdlScancode];
}

int DikToScancode(int dikCode) {
  return ValidKey(dikCode) ? Maps().toScancode[dikCode] : 0;
}

// A result of 0 covers codes out of range, codes not in kKeys and listed keys without a
// virtual-key code, such as keypad equals.
int DikToVirtualKey(int dikCode) {
  return ValidKey(dikCode) ? Maps().toVk[dikCode] : 0;
}

}  // namespace plat
