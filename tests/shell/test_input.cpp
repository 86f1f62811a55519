// The player-input step: cheat and debug keys, movement, afterburner, dash, special shot, air
// strike and reinforcement purchases.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "Input.h"
#include "ShellWorld.h"

using namespace shelltest;
namespace dik = plat::dik;

namespace {

// Each test starts from a fresh ShellWorld with fixed engine, cursor and frame values, then drives
// the input step tick by tick through Input and Tap. No other pass runs in between, so a changed
// velocity, energy or counter comes from the step alone.
class InputTest : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ship->ApplyEquipment();
    // Set after ApplyEquipment so that these values win. They match what the step itself writes
    // back when no shift key is down, which the afterburner cases show, so the expected velocities
    // hold over several ticks.
    ship->EngineAccel = 0.5;
    ship->EngineSpeed = 2;
    // Well inside the range of heights where purchases are accepted; at 0 or 768 they are refused.
    cursor->Y = 300;
    MapDistance = 100;
    FrameCounter = 100;
  }

  // One tick of input with exactly these keys down (a key down in the tick before is held,
  // not pressed).
  void Input(std::initializer_list<int> keys) {
    // Keys left down by the call before are released first, so the list given is the whole
    // keyboard state. Mouse buttons are not touched here; a test that presses one must release it
    // itself.
    for (int k = 0; k < 256; ++k) form->Input.KeyUp(k);
    for (int k : keys) form->Input.KeyDown(k);
    form->Keyboard.Update();
    form->Mouse.Update();
    // Counted up before the step runs, so the step sees the new number: with FrameCounter at 100,
    // a purchase in the next Input is recorded as frame 101.
    ++FrameCounter;
    form->PlayerInputProcess();
  }
  // The key pressed in one tick and released in the next (which also runs the step).
  void Tap(int key) {
    Input({key});
    Input({});
  }
};

// Every key is tried in both modes from the same starting state. The switches that start on are
// expected to read 0 after a press and those that start off to read 1.
TEST_F(InputTest, CheatKeysActOnlyInCheatMode) {
  struct Case {
    int key;
    const char* what;
    std::function<int()> value;
    int cheat;  // the value after one press in cheat mode
  } cases[] = {
      {dik::F6, "ShowHitRects", [] { return int(ShowHitRects); }, 1},
      {dik::F7, "ShowDebugText", [] { return int(ShowDebugText); }, 1},
      {dik::F8, "ShowHud", [] { return int(ShowHud); }, 0},
      {dik::F9, "ShowDebugNumbers", [] { return int(ShowDebugNumbers); }, 1},
      {dik::F1, "DrawParticles1", [] { return int(DrawParticles1); }, 0},
      {dik::F2, "DrawParticles2", [] { return int(DrawParticles2); }, 0},
      {dik::T, "TestPart up", [] { return TestPart; }, 8},
      {dik::R, "TestPart down", [] { return TestPart; }, 6},
      {dik::Subtract, "speed down", [this] { return form->Timer.Speed(); }, 50},
      {dik::Add, "speed up", [this] { return form->Timer.Speed(); }, 80},
      {dik::Delete, "hit points", [this] { return int(ship->HP); }, 99999},
  };
  for (bool cheat : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (cheat ? " with -cheat" : " without -cheat"));
      // Everything a key in the table can change is set again for each case, since the cases share
      // one world and a press in cheat mode leaves its effect behind.
      CheatMode = cheat;
      ShowHitRects = ShowDebugText = ShowDebugNumbers = false;
      ShowHud = DrawParticles1 = DrawParticles2 = true;
      TestPart = 7;
      form->Timer.SetSpeed(60);
      ship->HP = 40;
      // Read after the reset, so without cheat mode the expected result is the starting value
      // itself, such as a speed still at 60.
      const int before = c.value();
      Tap(c.key);
      EXPECT_EQ(c.value(), cheat ? c.cheat : before);
    }
  }
}

TEST_F(InputTest, CheatRefillsAndTheTimerSpeed) {
  CheatMode = true;
  // Both keys must do the whole refill, so each round first spoils every value that the key
  // restores.
  for (int key : {dik::Divide, dik::Multiply}) {
    ship->HP = 1;
    ship->Energy = 3;
    ship->Rockets = 0;
    GameOver = true;
    GameOverFade = 50;
    LastBuyFrame = 90;
    Tap(key);
    EXPECT_EQ(ship->HP, ship->MaxHP) << key;
    EXPECT_EQ(ship->Energy, ship->MaxEnergy) << key;
    EXPECT_EQ(ship->Rockets, 4) << key;
    EXPECT_FALSE(GameOver) << key;
    EXPECT_EQ(LastBuyFrame, 0) << key;
  }
  ship->Upgrades[9] = false;  // numpad Enter launches no air strike here
  // Numpad Enter sets the speed to 60 whatever it was before, here coming down from 130.
  form->Timer.SetSpeed(130);
  Tap(dik::NumpadEnter);
  EXPECT_EQ(form->Timer.Speed(), 60);
  // Numpad minus stops at the last step of ten.
  form->Timer.SetSpeed(10);
  Tap(dik::Subtract);
  EXPECT_EQ(form->Timer.Speed(), 0);
  Tap(dik::Subtract);
  EXPECT_EQ(form->Timer.Speed(), 0);
  // Less than one whole step of ten is left, so the key does nothing: 9 stays 9 and is not cut to
  // 0.
  form->Timer.SetSpeed(9);
  Tap(dik::Subtract);
  EXPECT_EQ(form->Timer.Speed(), 9);
  // TestPart wraps at both ends.
  TestPart = 15;
  // The valid values run from 0 to 15: one up from 15 gives 0, and one down from 0 gives 15 again.
  Tap(dik::T);
  EXPECT_EQ(TestPart, 0);
  Tap(dik::R);
  EXPECT_EQ(TestPart, 15);
}

TEST_F(InputTest, KeysActOnPressNotWhileHeld) {
  CheatMode = true;
  Input({dik::F6});
  EXPECT_TRUE(ShowHitRects);
  Input({dik::F6});  // still down
  Input({dik::F6});
  EXPECT_TRUE(ShowHitRects);
  Input({});
  Input({dik::F6});
  EXPECT_FALSE(ShowHitRects);
}

TEST_F(InputTest, BackgroundSwitchWorksWithoutCheatMode) {
  CheatMode = false;
  DrawBackground = true;
  // Tap also runs the step with the key released, so this shows too that the release does not
  // switch the background back.
  Tap(dik::F3);
  EXPECT_FALSE(DrawBackground);
  Tap(dik::F3);
  EXPECT_TRUE(DrawBackground);
}

// The limit applies only to what the key adds. From -1.8 a step of -0.5 would give -2.3, which is
// cut to -2, while a ship already at -2.1 keeps its speed instead of being slowed to -2.
TEST_F(InputTest, MovementAddsTheAccelerationUpToTheSpeed) {
  struct Case {
    std::initializer_list<int> keys;
    float vx0, vy0;
    float vx, vy;
  } cases[] = {
      {{dik::Left}, 0, 0, -0.5f, 0},         {{dik::A}, 0, 0, -0.5f, 0},
      {{dik::Right}, 0, 0, 0.5f, 0},         {{dik::D}, 0, 0, 0.5f, 0},
      {{dik::Up}, 0, 0, 0, -0.5f},           {{dik::W}, 0, 0, 0, -0.5f},
      {{dik::Down}, 0, 0, 0, 0.5f},          {{dik::S}, 0, 0, 0, 0.5f},
      {{dik::Left, dik::Right}, 0, 0, 0, 0},  // opposite keys cancel
      {{dik::Left, dik::A}, 0, 0, -0.5f, 0},  // two keys of one direction act once
      {{dik::Left}, -1.8f, 0, -2, 0},         // cut at the speed
      {{dik::Left}, -2.1f, 0, -2.1f, 0},      // already beyond: left alone
      {{dik::Down}, 0, 1.9f, 0, 2},          {{dik::Right, dik::Down}, 0, 0, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    ship->VX = c.vx0;
    ship->VY = c.vy0;
    Input(c.keys);
    EXPECT_FLOAT_EQ(ship->VX, c.vx) << "case starting " << c.vx0 << "," << c.vy0;
    EXPECT_FLOAT_EQ(ship->VY, c.vy) << "case starting " << c.vx0 << "," << c.vy0;
    Input({});
  }
}

TEST_F(InputTest, AfterburnerNeedsTheUpgradeAndFreeEnergy) {
  struct Case {
    bool upgrade, locked;
    int key;
    double energy;
    double accel, speed, energyAfter;
    bool lockedAfter;
  } cases[] = {
      {true, false, dik::LShift, 50, 0.7, 2.8, 50 - 100.0 / 150, false},
      {true, false, dik::RShift, 50, 0.7, 2.8, 50 - 100.0 / 150, false},
      {true, false, dik::LShift, 0.5, 0.7, 2.8, 0, true},  // runs dry: locked
      {false, false, dik::LShift, 50, 0.5, 2, 50, false},
      {true, true, dik::LShift, 50, 0.5, 2, 50, true},
      {true, false, 0, 50, 0.5, 2, 50, false},  // no shift: the engine's own values
  };
  for (const Case& c : cases) {
    ship->Upgrades[6] = c.upgrade;
    ship->EnergyLocked = c.locked;
    ship->Energy = c.energy;
    // Values that no case expects, so a pass proves that the step writes both anew in each tick,
    // with or without the boost, and does not multiply what it finds.
    ship->EngineAccel = 9;
    ship->EngineSpeed = 9;
    // Key 0 in the table stands for no key at all and must not reach Input, which would press key
    // code 0.
    if (c.key)
      Input({c.key});
    else
      Input({});
    EXPECT_DOUBLE_EQ(ship->EngineAccel, c.accel);
    EXPECT_DOUBLE_EQ(ship->EngineSpeed, c.speed);
    EXPECT_DOUBLE_EQ(ship->Energy, c.energyAfter);
    EXPECT_EQ(ship->EnergyLocked, c.lockedAfter);
  }
}

// A dash adds 11 sideways or 8 up or down and costs 20 energy. The arrow and the letter of one
// direction count as the same key, so Right followed by D dashes as well.
TEST_F(InputTest, DoubleTapDashes) {
  struct Case {
    int first, second;
    float dvx, dvy;
  } cases[] = {
      {dik::D, dik::D, 11, 0},   {dik::Right, dik::D, 11, 0}, {dik::A, dik::Left, -11, 0},
      {dik::Up, dik::Up, 0, -8}, {dik::W, dik::Up, 0, -8},    {dik::S, dik::Down, 0, 8},
      {dik::D, dik::A, 0, 0},  // two different pairs: no dash
  };
  ship->Upgrades[7] = true;
  for (const Case& c : cases) {
    // Without this the last key of one case could pair with the first key of the next: the cases
    // follow each other within a few ticks.
    ClearKeyHistory();
    ship->Energy = 50;
    Tap(c.first);
    // The first tap has already moved the ship by 0.5; clearing it leaves only what the second tap
    // adds.
    ship->VX = ship->VY = 0;
    Input({c.second});
    const bool dash = c.dvx != 0 || c.dvy != 0;
    // the held key of the second tap moves too
    const float moveX = c.second == dik::D || c.second == dik::Right  ? 0.5f
                        : c.second == dik::A || c.second == dik::Left ? -0.5f
                                                                      : 0;
    const float moveY = c.second == dik::S || c.second == dik::Down ? 0.5f
                        : c.second == dik::W || c.second == dik::Up ? -0.5f
                                                                    : 0;
    // The sum 11.5 also fixes the order: movement comes before the dash. The other way round, the
    // ship would already be beyond its speed of 2 and the 0.5 would not be added.
    EXPECT_FLOAT_EQ(ship->VX, moveX + c.dvx) << c.first << "," << c.second;
    EXPECT_FLOAT_EQ(ship->VY, moveY + c.dvy) << c.first << "," << c.second;
    EXPECT_NEAR(ship->Energy, dash ? 30 : 50, 1e-9) << c.first << "," << c.second;
    if (dash) {
      // A dash uses up its taps, so a third tap cannot pair with the second one for another dash.
      EXPECT_EQ(KeyHistory[0], 0);
    }
    Input({});
  }
}

TEST_F(InputTest, DashNeedsTheUpgradeAndTwoTapsWithinFifteenTicks) {
  ship->Upgrades[7] = false;
  ship->Energy = 50;
  Tap(dik::D);
  Input({dik::D});
  EXPECT_DOUBLE_EQ(ship->Energy, 50);
  // Without the upgrade no tap stays in the history, so buying it later cannot complete an old
  // pair.
  EXPECT_EQ(KeyHistory[0], 0);
  Input({});

  ship->Upgrades[7] = true;
  ClearKeyHistory();
  Tap(dik::D);
  // Tap takes the press and one released tick, these are 15 more, and the next press is the 17th
  // tick after the first, just too late.
  for (int i = 0; i < 15; ++i) Input({});
  ship->VX = 0;
  Input({dik::D});  // 17 ticks after the first tap
  EXPECT_FLOAT_EQ(ship->VX, 0.5f);
  Input({});

  // Both keys of a pair in one tick count as a double tap, and a dash ignores the energy.
  ClearKeyHistory();
  ship->Energy = 0;
  ship->VX = 0;
  Input({dik::D, dik::Right});
  // Movement gives 0.5 and the dash 11, even with no energy to pay the 20; the energy stays at 0
  // and does not go negative.
  EXPECT_FLOAT_EQ(ship->VX, 11.5f);
  EXPECT_DOUBLE_EQ(ship->Energy, 0);
}

TEST_F(InputTest, KeyOneFiresTheSpecialShotAndBuysSlotOneWithWhatIsLeft) {
  Proto(4)->Neutral = true;
  BuySlots[1] = RBuySlot{30, 4};
  ship->Upgrades[7] = true;
  ship->SpecialEnergy = 80;
  LastBuyFrame = 0;
  // One press pays for two things: 50 for the special shot and 30 for slot 1, which takes the 80
  // down to exactly 0.
  Tap(dik::Key1);
  EXPECT_EQ(ship->SpecialEnergy, 0);
  EXPECT_EQ(PendingBuyKind, 4);
  EXPECT_EQ(LastBuyFrame, 101);

  // Below 50 no special shot; the middle button fires it too.
  ship->SpecialEnergy = 49;
  PendingBuyKind = 0;
  form->Input.MouseButton(2, true);
  Input({});
  form->Input.MouseButton(2, false);
  EXPECT_EQ(ship->SpecialEnergy, 49);
  // The same button with enough energy: 60 less the 50 for the shot leaves 10.
  ship->SpecialEnergy = 60;
  form->Input.MouseButton(2, true);
  Input({});
  form->Input.MouseButton(2, false);
  EXPECT_EQ(ship->SpecialEnergy, 10);
}

// The strike costs 450, so 460 leaves 10 and 449 is refused without any charge. Each of the three
// keys has to launch it alone.
TEST_F(InputTest, AirStrikeFiresSevenShotsFromAboveTheScreen) {
  auto* proto = new TStrela(Prototypes, plat::Point2{0, 0});
  proto->Image = form->Images.Find("particles");
  ProjectileTypes[13] = proto;
  ship->Upgrades[9] = true;
  for (int key : {dik::Return, dik::NumpadEnter, dik::Key1 + 1}) {
    ship->SpecialEnergy = 460;
    const int before = PlayerObjects->Count();
    Tap(key);
    EXPECT_EQ(ship->SpecialEnergy, 10) << key;
    auto shots = Members<TStrela>(PlayerObjects);
    EXPECT_EQ(PlayerObjects->Count() - before, 7) << key;
    for (TStrela* s : shots) EXPECT_LT(s->Y, 0) << key;
    // The shots are removed before the next key, because Members collects every TStrela in the
    // list and not only the new ones.
    for (TStrela* s : shots) s->Free();
    FlushGraveyard();
  }
  ship->SpecialEnergy = 449;
  Tap(dik::Return);
  EXPECT_EQ(ship->SpecialEnergy, 449);
  // The table entry is a bare pointer to the prototype made above, so it is cleared to keep it
  // from outliving this test.
  ProjectileTypes[13] = nullptr;
}

// A purchase needs a filled slot, energy of at least the price, the cursor strictly between 0 and
// 768, and more than 40 ticks since the last one: 141 - 100 = 41 passes, 140 - 100 = 40 does not.
// Each refused case breaks just one of these. With energy -1 even a free slot is too dear, as -1
// is below 0.
TEST_F(InputTest, PurchaseRules) {
  Proto(4)->Neutral = true;
  struct Case {
    const char* what;
    int slot, price, type, energy;
    double cursorY;
    int frame, lastBuy;
    bool bought;
  } cases[] = {
      {"all conditions hold", 3, 30, 4, 30, 300, 141, 100, true},
      {"too little energy", 3, 30, 4, 29, 300, 141, 100, false},
      {"cooldown: 40 ticks", 3, 30, 4, 30, 300, 140, 100, false},
      {"cursor on the top edge", 3, 30, 4, 30, 0, 141, 100, false},
      {"cursor on the bottom edge", 3, 30, 4, 30, 768, 141, 100, false},
      {"cursor just inside", 9, 30, 4, 30, 767.5, 141, 100, true},
      {"empty slot", 3, 0, 0, 30, 300, 141, 100, false},
      {"no special energy, free slot", 3, 0, 4, -1, 300, 141, 100, false},
      {"first purchase needs FrameCounter above 40", 1, 0, 4, 0, 300, 40, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slots are numbered from 1. Emptying them all leaves the case's own slot as the only one that
    // could sell.
    for (int i = 1; i <= 9; ++i) BuySlots[i] = RBuySlot{};
    BuySlots[c.slot] = RBuySlot{c.price, c.type};
    ship->SpecialEnergy = c.energy;
    cursor->Y = c.cursorY;
    LastBuyFrame = c.lastBuy;
    PendingBuyKind = 0;
    FrameCounter = c.frame - 1;  // Input adds one
    // The digit keys have consecutive codes, so slot 3 is Key1 + 2.
    Input({dik::Key1 + c.slot - 1});
    EXPECT_EQ(PendingBuyKind, c.bought ? c.type : 0);
    EXPECT_EQ(ship->SpecialEnergy, c.bought ? c.energy - c.price : c.energy);
    EXPECT_EQ(LastBuyFrame, c.bought ? c.frame : c.lastBuy);
    // Releases the key, so that the next case using the same slot is a new press.
    Input({});
  }
}

// The energy would pay for both slots, yet only the lower one is bought: 100 - 10 = 90. The
// purchase puts the current tick into LastBuyFrame, so the second key falls within the 40-tick
// cooldown.
TEST_F(InputTest, OnePurchasePerTick) {
  Proto(4)->Neutral = true;
  Proto(5)->Neutral = true;
  BuySlots[3] = RBuySlot{10, 4};
  BuySlots[4] = RBuySlot{10, 5};
  ship->SpecialEnergy = 100;
  Input({dik::Key1 + 2, dik::Key1 + 3});
  EXPECT_EQ(PendingBuyKind, 4);
  EXPECT_EQ(ship->SpecialEnergy, 90);
}

// A negative price adds energy, and the subtraction must not overflow 32 bits. Only the first case
// is cut: -1 + 2^31 is exactly INT32_MAX, and -200 + 2^31 - 100 is INT32_MAX - 299. Negative
// energy is no obstacle here, because it is still above the price.
TEST_F(InputTest, PurchaseAtAPriceAtTheLimitsKeepsTheEnergyInRange) {
  Proto(4)->Neutral = true;
  struct Case {
    int32_t price, energy, after;
  } cases[] = {
      {INT32_MIN, 30, INT32_MAX},  // 30 + 2^31 stops at the top
      {INT32_MIN, -1, INT32_MAX},
      {INT32_MIN + 100, -200, INT32_MAX - 299},
      {INT32_MAX, INT32_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    for (int i = 1; i <= 9; ++i) BuySlots[i] = RBuySlot{};
    BuySlots[3] = RBuySlot{c.price, 4};
    ship->SpecialEnergy = c.energy;
    // Input adds one to FrameCounter, so 101 ticks have passed and the cooldown cannot refuse the
    // purchase.
    LastBuyFrame = FrameCounter - 100;
    PendingBuyKind = 0;
    Input({dik::Key1 + 2});
    EXPECT_EQ(PendingBuyKind, 4);
    EXPECT_EQ(ship->SpecialEnergy, c.after);
    Input({});
  }
}

}  // namespace
