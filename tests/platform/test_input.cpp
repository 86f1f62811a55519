/*
 * Checks how key and mouse events become state that a program can poll. The first tests write into
 * an InputState by hand and read it through Keyboard and Mouse, which take in changes only when
 * Update is called. The key map tests compare the lookups between SDL scancodes, dik codes and
 * virtual key codes. The PumpTest cases push made-up events into SDL's queue, then call
 * Device::PumpEvents, which passes them on to the InputState and to the onFormKey callback.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Device.h"
#include "Input.h"

using namespace plat;

namespace {

// Held follows the state at the last Update, while Pressed is true only for the Update that first
// sees the key go down. Once an Update has seen the release, the next press counts as new again.
TEST(KeyboardTest, HeldAndPressedAcrossUpdates) {
  InputState in;
  Keyboard kb(&in);
  in.KeyDown(dik::Space);
  kb.Update();
  EXPECT_TRUE(kb.Held(dik::Space));
  EXPECT_TRUE(kb.Pressed(dik::Space));
  kb.Update();  // still down: held, no longer pressed
  EXPECT_TRUE(kb.Held(dik::Space));
  EXPECT_FALSE(kb.Pressed(dik::Space));
  in.KeyUp(dik::Space);
  kb.Update();
  EXPECT_FALSE(kb.Held(dik::Space));
  EXPECT_FALSE(kb.Pressed(dik::Space));
  in.KeyDown(dik::Space);
  kb.Update();
  EXPECT_TRUE(kb.Pressed(dik::Space));
  // Out-of-range codes are never down and never crash.
  in.KeyDown(300);
  in.KeyDown(-1);
  kb.Update();
  EXPECT_FALSE(kb.Held(300));
  EXPECT_FALSE(kb.Pressed(-1));
}

// Motion adds up between reads: 3 + 4 = 7 across and -2 + 7 = 5 down. A click that begins and ends
// before one Update still reports both Pressed and Released, so a quick click isn't lost.
TEST(MouseTest, EachReadTakesWhatArrivedSinceTheLast) {
  InputState in;
  Mouse mouse(&in);
  in.MouseMotion(3, -2);
  in.MouseMotion(4, 7);
  in.MouseButton(0, true);
  in.MouseButton(0, false);  // a press and a release in one read
  in.MouseButton(2, true);
  mouse.Update();
  EXPECT_EQ(mouse.DeltaX(), 7);
  EXPECT_EQ(mouse.DeltaY(), 5);
  EXPECT_TRUE(mouse.Pressed(0));
  EXPECT_TRUE(mouse.Released(0));
  EXPECT_FALSE(mouse.Pressed(1));
  EXPECT_TRUE(mouse.Pressed(2));
  EXPECT_FALSE(mouse.Released(2));
  mouse.Update();  // nothing new
  EXPECT_EQ(mouse.DeltaX(), 0);
  EXPECT_EQ(mouse.DeltaY(), 0);
  EXPECT_FALSE(mouse.Pressed(0));
  EXPECT_FALSE(mouse.Released(0));
  EXPECT_FALSE(mouse.Pressed(2));
  in.MouseButton(2, false);
  in.MouseButton(7, true);  // no such button
  mouse.Update();
  EXPECT_TRUE(mouse.Released(2));
  EXPECT_FALSE(mouse.Pressed(7));
  EXPECT_FALSE(mouse.Released(-1));
}

TEST(KeyMapTest, EveryMappedKeyRoundTrips) {
  std::set<int> seen;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    int code = ScancodeToDik(sc);
    // Code 0 means the key has no mapping. Several scancodes may share it, so they are skipped
    // before the set looks for duplicates.
    if (code == 0) continue;
    EXPECT_TRUE(seen.insert(code).second) << "two keys give " << code;
    EXPECT_EQ(DikToScancode(code), sc) << SDL_GetScancodeName(SDL_Scancode(sc));
  }
  for (int code = 0; code < 256; ++code) {
    int sc = DikToScancode(code);
    if (sc != 0) {
      EXPECT_EQ(ScancodeToDik(sc), code);
    }
  }
  // Without this, an empty map would pass both loops.
  EXPECT_GT(seen.size(), 100u);
  EXPECT_EQ(ScancodeToDik(-1), 0);
  EXPECT_EQ(ScancodeToDik(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(DikToScancode(999), 0);
}

// Fixed pairs are needed beside the round trip, which would still pass if two keys had swapped
// their codes in both directions.
TEST(KeyMapTest, KeysOfAPcKeyboardHaveTheirCodes) {
  const std::pair<SDL_Scancode, int> keys[] = {
      {SDL_SCANCODE_ESCAPE, dik::Escape},
      {SDL_SCANCODE_1, dik::Key1},
      {SDL_SCANCODE_9, dik::Key9},
      {SDL_SCANCODE_0, dik::Key0},
      {SDL_SCANCODE_A, dik::A},
      {SDL_SCANCODE_D, dik::D},
      {SDL_SCANCODE_S, dik::S},
      {SDL_SCANCODE_W, dik::W},
      {SDL_SCANCODE_T, dik::T},
      {SDL_SCANCODE_R, dik::R},
      {SDL_SCANCODE_P, dik::P},
      {SDL_SCANCODE_Z, dik::Z},
      {SDL_SCANCODE_M, dik::M},
      {SDL_SCANCODE_F1, dik::F1},
      {SDL_SCANCODE_F3, dik::F3},
      {SDL_SCANCODE_F6, dik::F6},
      {SDL_SCANCODE_F9, dik::F9},
      {SDL_SCANCODE_F10, dik::F10},
      {SDL_SCANCODE_F11, dik::F11},
      {SDL_SCANCODE_F12, dik::F12},
      {SDL_SCANCODE_LEFT, dik::Left},
      {SDL_SCANCODE_RIGHT, dik::Right},
      {SDL_SCANCODE_UP, dik::Up},
      {SDL_SCANCODE_DOWN, dik::Down},
      {SDL_SCANCODE_HOME, dik::Home},
      {SDL_SCANCODE_END, dik::End},
      {SDL_SCANCODE_DELETE, dik::Delete},
      {SDL_SCANCODE_INSERT, dik::Insert},
      {SDL_SCANCODE_PAGEUP, dik::Prior},
      {SDL_SCANCODE_PAGEDOWN, dik::Next},
      {SDL_SCANCODE_LSHIFT, dik::LShift},
      {SDL_SCANCODE_RSHIFT, dik::RShift},
      {SDL_SCANCODE_LCTRL, dik::LControl},
      {SDL_SCANCODE_RCTRL, dik::RControl},
      {SDL_SCANCODE_LALT, dik::LMenu},
      {SDL_SCANCODE_RALT, dik::RMenu},
      {SDL_SCANCODE_SPACE, dik::Space},
      {SDL_SCANCODE_RETURN, dik::Return},
      {SDL_SCANCODE_TAB, dik::Tab},
      {SDL_SCANCODE_BACKSPACE, dik::Back},
      {SDL_SCANCODE_MINUS, dik::Minus},
      {SDL_SCANCODE_EQUALS, dik::Equals},
      {SDL_SCANCODE_KP_ENTER, dik::NumpadEnter},
      {SDL_SCANCODE_KP_MULTIPLY, dik::Multiply},
      {SDL_SCANCODE_KP_DIVIDE, dik::Divide},
      {SDL_SCANCODE_KP_MINUS, dik::Subtract},
      {SDL_SCANCODE_KP_PLUS, dik::Add},
      {SDL_SCANCODE_KP_0, dik::Numpad0},
      {SDL_SCANCODE_KP_5, dik::Numpad5},
      {SDL_SCANCODE_KP_9, dik::Numpad9},
      {SDL_SCANCODE_KP_PERIOD, dik::Decimal},
  };
  for (auto [sc, code] : keys) EXPECT_EQ(ScancodeToDik(sc), code) << SDL_GetScancodeName(sc);
}

// The mapping is many to one: Return and the keypad's Enter both give vk::Return. Letters and
// digits give their ASCII character, and codes with no key, such as 0 and 512, give 0.
TEST(KeyMapTest, FormKeysAsVirtualKeyCodes) {
  EXPECT_EQ(DikToVirtualKey(dik::Escape), vk::Escape);
  EXPECT_EQ(DikToVirtualKey(dik::P), vk::P);
  EXPECT_EQ(DikToVirtualKey(dik::Return), vk::Return);
  EXPECT_EQ(DikToVirtualKey(dik::NumpadEnter), vk::Return);
  EXPECT_EQ(DikToVirtualKey(dik::A), 'A');
  EXPECT_EQ(DikToVirtualKey(dik::Key0), '0');
  EXPECT_EQ(DikToVirtualKey(dik::F1), 112);
  EXPECT_EQ(DikToVirtualKey(dik::Left), 37);
  EXPECT_EQ(DikToVirtualKey(0), 0);
  EXPECT_EQ(DikToVirtualKey(512), 0);
}

class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.settings.headless = true;
    ASSERT_EQ(device.Initialize(), 0);
    // The SDL queue is shared by the whole process, so events left over from start-up or an
    // earlier test must go before the pump first runs.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    device.onFormKey = [this](int code, bool alt) { formKeys.emplace_back(code, alt); };
  }
  // Only queues the event; the caller must still call PumpEvents. SDL copies the event, so the
  // local may go out of scope, and a result of 1 means it was queued.
  void Key(SDL_Scancode sc, bool down, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  Device device;
  InputState input;
  std::vector<std::pair<int, bool>> formKeys;
};

TEST_F(PumpTest, KeysReachTheInputStateAndTheForm) {
  Key(SDL_SCANCODE_LCTRL, true);
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  Key(SDL_SCANCODE_KP_ENTER, true);
  Key(SDL_SCANCODE_P, true);
  Key(SDL_SCANCODE_P, true, 0, true);  // auto-repeat: not a new form key
  ASSERT_TRUE(device.PumpEvents(input));
  EXPECT_TRUE(input.keys[dik::LControl]);
  EXPECT_TRUE(input.keys[dik::NumpadEnter]);
  // Virtual key codes with their Alt flags, in the order pushed: Ctrl 17, Escape 27, Return 13,
  // keypad Enter 13, P 80. Only Return carried KMOD_LALT, and the repeated P adds no sixth entry.
  const std::vector<std::pair<int, bool>> expected = {
      {17, false}, {27, false}, {13, true}, {13, false}, {80, false}};
  EXPECT_EQ(formKeys, expected);
  Key(SDL_SCANCODE_LCTRL, false);
  ASSERT_TRUE(device.PumpEvents(input));
  EXPECT_FALSE(input.keys[dik::LControl]);
  // P never got a key-up event, so it stays down across the second pump.
  EXPECT_TRUE(input.keys[dik::P]);
}

TEST_F(PumpTest, MouseEventsAreBuffered) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = -3;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL numbers its right button 3; it arrives as button 1 in Mouse.
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(device.PumpEvents(input));
  Mouse mouse(&input);
  mouse.Update();
  EXPECT_EQ(mouse.DeltaX(), 10);
  EXPECT_EQ(mouse.DeltaY(), -6);
  EXPECT_TRUE(mouse.Pressed(1));
  EXPECT_TRUE(mouse.Released(1));
  EXPECT_FALSE(mouse.Pressed(0));
}

TEST_F(PumpTest, QueuedFormKeysAndQuit) {
  device.QueueFormKey(vk::P, false);
  device.QueueFormKey(vk::Return, true);
  EXPECT_TRUE(formKeys.empty());  // delivered by the pump only
  ASSERT_TRUE(device.PumpEvents(input));
  const std::vector<std::pair<int, bool>> expected = {{80, false}, {13, true}};
  EXPECT_EQ(formKeys, expected);
  // The first pump emptied the queue, so a second one delivers nothing more and the count stays at
  // 2.
  ASSERT_TRUE(device.PumpEvents(input));
  EXPECT_EQ(formKeys.size(), 2u);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(device.PumpEvents(input));
}

}  // namespace
