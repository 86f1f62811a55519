// The keyboard and mouse of one mission tick turned into the player's actions.
#include "Data.h"
#include "GameObjects.h"
#include "Input.h"
#include "MainFm.h"
#include "Numbers.h"

namespace dik = plat::dik;

// Steering works with the EngineAccel and EngineSpeed that the last call left behind, because the
// boost that sets them comes after the four direction blocks. Dashes follow the speed limits on
// purpose of order: what they add to VX and VY is not clamped in the same tick. Shots and
// purchases come last and pay from SpecialEnergy as it stands after the blocks before them.
void TMainForm::PlayerInputProcess() {
  TPlayerShip* ship = PlayerShip;
  auto pressed = [this](int k) { return Keyboard.Pressed(k); };
  auto held = [this](int k) { return Keyboard.Held(k); };

  if (CheatMode) {
    if (pressed(dik::F6)) ShowHitRects = !ShowHitRects;
    if (pressed(dik::F7)) ShowDebugText = !ShowDebugText;
    if (pressed(dik::Home)) {
      EndMap(true);
      return;  // the mission is over; nothing of it is left to steer
    }
    if (pressed(dik::Delete)) {
      ship->MaxHP = 99999;
      ship->HP = 99999;
    }
    if (pressed(dik::Divide)) ship->ApplyEquipment();
    if (pressed(dik::Multiply)) ship->ApplyEquipment();
    // The guard keeps the speed from going negative: 10 steps down to 0, while 9 stays as it is.
    if (pressed(dik::Subtract) && Timer.Speed() >= 10) Timer.SetSpeed(Timer.Speed() - 10);
    if (pressed(dik::Add)) Timer.SetSpeed(Timer.Speed() + 20);
    if (pressed(dik::NumpadEnter)) Timer.SetSpeed(60);
    if (pressed(dik::F8)) ShowHud = !ShowHud;
    if (pressed(dik::F9)) ShowDebugNumbers = !ShowDebugNumbers;
    if (pressed(dik::F1)) DrawParticles1 = !DrawParticles1;
    if (pressed(dik::T)) {
      TestPart += 1;
      if (TestPart > 15) TestPart = 0;
    }
    if (pressed(dik::R)) {
      TestPart -= 1;
      if (TestPart < 0) TestPart = 15;
    }
    if (pressed(dik::F2)) DrawParticles2 = !DrawParticles2;
  }

  if (pressed(dik::F3)) DrawBackground = !DrawBackground;

  const float a = float(ship->EngineAccel);
  const float s = float(ship->EngineSpeed);
  if (held(dik::Left) || held(dik::A)) {
    // The outer test spares a ship that is already faster than its limit, such as one in a dash.
    // With s = 5 and a = 2, a VX of -4 goes to -6 and is cut to -5, but a VX of -11 is left alone.
    if (ship->VX >= -s) {
      ship->VX -= a;
      if (ship->VX < -s) ship->VX = -s;
    }
  }
  if (held(dik::Right) || held(dik::D)) {
    if (ship->VX <= s) {
      ship->VX += a;
      if (ship->VX > s) ship->VX = s;
    }
  }
  if (held(dik::Up) || held(dik::W)) {
    if (ship->VY >= -s) {
      ship->VY -= a;
      if (ship->VY < -s) ship->VY = -s;
    }
  }
  if (held(dik::Down) || held(dik::S)) {
    if (ship->VY <= s) {
      ship->VY += a;
      if (ship->VY > s) ship->VY = s;
    }
  }

  const partMotor& engine = EngineTypes[ship->Engine];
  if ((held(dik::LShift) || held(dik::RShift)) && !ship->EnergyLocked && ship->Upgrades[6]) {
    // Computed from the engine type and not from the ship's present values, so holding Shift does
    // not multiply the boost tick after tick. The cost is 1/150 of MaxEnergy a tick; falling below
    // zero sets EnergyLocked, which bars the boost while it is set.
    ship->EngineAccel = 1.4 * engine.Accel;
    ship->EngineSpeed = 1.4 * engine.Speed;
    ship->Energy -= double(ship->MaxEnergy) / 150;
    if (ship->Energy < 0) {
      ship->Energy = 0;
      ship->EnergyLocked = true;
    }
  } else {
    ship->EngineAccel = engine.Accel;
    ship->EngineSpeed = engine.Speed;
  }

  if (ship->Upgrades[7])
    for (int k = 0; k <= 255; ++k)
      if (pressed(k)) PushKeyHistory(k);
  struct DashPair {
    int k1, k2;
    float dx, dy;
  } const dashes[] = {{dik::Down, dik::S, 0, 8},
                      {dik::Up, dik::W, 0, -8},
                      {dik::Right, dik::D, 11, 0},
                      {dik::Left, dik::A, -11, 0}};
  for (const DashPair& d : dashes) {
    auto inPair = [&](int k) { return k == d.k1 || k == d.k2; };
    // Both entries must belong to the same pair, so Down followed by S counts as a double press
    // too. The history is cleared afterwards so that the same two presses do not start a second
    // dash.
    if (inPair(KeyHistory[0]) && inPair(KeyHistory[1])) {
      ship->DashBurst();
      ship->VX += d.dx;
      ship->VY += d.dy;
      ClearKeyHistory();
      ship->DashBurst();
      ship->Energy *= 0.6;
    }
  }

  if ((Mouse.Pressed(2) || pressed(dik::Key1)) && ship->Upgrades[7] && ship->SpecialEnergy >= 50) {
    if (TTurret* t = ship->Turrets[1].Turret) {
      const RWeapon& w = t->Weapons[1];
      t->Fire(12, 0, w.Angle, 0, TPoint{w.MuzzleX, w.MuzzleY});
    }
    ship->SpecialEnergy -= 50;
  }

  if ((pressed(dik::Return) || pressed(dik::NumpadEnter) || pressed(dik::Key1 + 1)) &&
      ship->Upgrades[9] && ship->SpecialEnergy >= 450) {
    struct Strike {
      int c, b, spread;
    } const strikes[] = {{-200, -870, 7}, {-145, -795, 7},  {-90, -820, 7},  {-35, -870, 7},
                         {20, -795, 7},   {-160, -900, 10}, {-100, -940, 10}};
    for (const Strike& st : strikes) {
      const int r1 = plat::Random(80);
      const int r2 = plat::Random(80);
      const double mx = MouseCursor ? MouseCursor->X : 0;
      const double my = MouseCursor ? MouseCursor->Y : 0;
      // The x part is taken relative to the ship. With r2 = 40, mx = 500, X = 400, my = 95 and c =
      // -200 it is 40 + 500 - 400 - 20 - 200 = -80; with b = -870 and r1 = 30, y is -900.
      const TPoint offset{plat::Round(r2 + mx - ship->X - (my + 5) / 5 + st.c), st.b - r1};
      ship->Fire(13, 0, 165.0, st.spread, offset);
    }
    ship->SpecialEnergy -= 450;
  }

  if (MapDistance > 5) {
    if (held(KeyBindings[5]) ||
        (MouseCursor && (MouseCursor->LeftHeld || MouseCursor->LeftPressed)))
      ship->FirePrimary();
    if (pressed(KeyBindings[4]) || (MouseCursor && MouseCursor->RightPressed))
      ship->FireSecondary();
  }

  for (int k = 1; k <= 9; ++k) {
    const RBuySlot& slot = BuySlots[k];
    const double my = MouseCursor ? MouseCursor->Y : -1;
    // DirectInput numbers the keys 1 to 9 as 2 to 10, hence k + 1. After a purchase at frame 100
    // the next can come at 141, and as LastBuyFrame changes inside the loop, two number keys
    // pressed in one tick buy only once.
    if (pressed(k + 1) && ship->SpecialEnergy >= slot.Price && ViewOffsetY < my &&
        my < ViewOffsetY + 768 && FrameCounter > LastBuyFrame + 40 && slot.ShipType != 0) {
      PendingBuyKind = slot.ShipType;
      ship->SpecialEnergy = plat::SatSub32(ship->SpecialEnergy, slot.Price);
      LastBuyFrame = FrameCounter;
    }
  }
}
