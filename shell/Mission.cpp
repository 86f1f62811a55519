// Mission start and end, the spawn step and the form's key handler.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "BackGroundUnit.h"
#include "Data.h"
#include "Doky.h"
#include "Files.h"
#include "GameObjects.h"
#include "LogManager.h"
#include "MainFm.h"
#include "MapObjects.h"
#include "Numbers.h"
#include "ObjektManager.h"
#include "SAudio.h"
#include "SaveGame.h"

namespace {

std::string MapFileName(int mission) {
  return "./data/files/mapy/" + std::to_string(mission) + ".xml";
}

// The list a map unit of this prototype joins.
TManager* ListFor(const TShootingEnemy& p) {
  // The first match wins: a neutral unit that is also marked Behind or Friendly still joins
  // NeutralUnits.
  if (p.Neutral) return NeutralUnits;
  if (p.Behind) return BackgroundUnits;
  if (p.Friendly) return FriendlyUnits;
  return Enemies;
}

// The prototype of a unit type, or none for a number without a loaded type.
TShootingEnemy* ShipPrototype(int kind) {
  return ShipTypes.Get(kind);
}

// v * k kept within the 32-bit range.
int32_t Scale32(int32_t v, int32_t k) {
  const int64_t r = int64_t(v) * k;
  return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

// Drops the head of the spawn list (spawned or skipped).
void ConsumeHead() {
  // The node is fully unlinked before it is deleted, and ObjectCount falls with it. An empty list
  // changes nothing.
  TObj* head = SpawnList;
  if (!head) return;
  SpawnList = head->Next;
  if (SpawnList) SpawnList->Prev = nullptr;
  head->Next = nullptr;
  delete head;
  CurrentMap.ObjectCount -= 1;
}

}  // namespace

// Places every unit due within 1024 of the current distance, after a pending purchase. Only the
// head is examined, so the list must be sorted by distance. Each way through the loop must consume
// the head or clear PendingBuyKind, or it would never end. At distance 500 it takes units up to
// 1524.
void TMainForm::SpawnStep() {
  while ((SpawnList && SpawnList->Distance <= MapDistance + 1024) || PendingBuyKind > 0) {
    const bool reinforcement = PendingBuyKind > 0;
    // Null for a purchase, so every later use of e has to stay behind a test of reinforcement.
    TObj* e = reinforcement ? nullptr : SpawnList;
    const int kind = reinforcement ? PendingBuyKind : e->Kind;
    TShootingEnemy* p = ShipPrototype(kind);
    if (!p) {
      // A number without a loaded type (0 for messages, unknown kinds) spawns nothing.
      if (reinforcement) {
        PendingBuyKind = 0;
      } else {
        WriteLog("Objekt typu " + std::to_string(kind) + " na vzd\xE1lenosti " +
                 std::to_string(e->Distance) + " nelze vytvo\xF8it");
        ConsumeHead();
      }
      continue;
    }
    if (!reinforcement && e->Trigger != 0) {
      // Checked first because the number is used as an index into Upgrades.
      if (e->Trigger < 1 || e->Trigger > 9) {
        WriteLog("Objekt na vzd\xE1lenosti " + std::to_string(e->Distance) +
                 " m\xE1 neplatnou podm\xEDnku " + std::to_string(e->Trigger));
        ConsumeHead();
        continue;
      }
      // The unit appears only when the player owns that upgrade; otherwise its entry is dropped
      // for good.
      if (!PlayerShip->Upgrades[e->Trigger]) {
        ConsumeHead();
        continue;
      }
    }
    const int w = p->ImageWidth();
    const int h = p->ImageHeight();
    TShootingEnemy* u;
    if (reinforcement) {
      // Centres the bought unit on the cursor's height, just beyond the left edge: height 60 with
      // the cursor at 400 and no view offset gives y = 370.
      const double y = (MouseCursor ? MouseCursor->Y : 0) - ViewOffsetY - (h / 2);
      u = new TShootingEnemy(NeutralUnits, plat::Point2{float(-w), float(y)});
    } else {
      // The distance still to go becomes the screen position: 1300 at map distance 276 gives x =
      // 1024, the right edge.
      u = new TShootingEnemy(ListFor(*p),
                             plat::Point2{float(int64_t(e->Distance) - MapDistance), float(e->Y)});
    }
    u->Kind = kind;
    // Kind 2 is special throughout: it is remembered here, its hit points depend on upgrade 8, and
    // its movement is forced to mode 6 further down.
    if (u->Kind == 2) LiqueurUnit = u;
    u->RectCount = p->RectCount;
    for (int i = 1; i <= p->RectCount && i <= MaxHitRects; ++i) u->Rects[i] = p->Rects[i];
    u->MaxHP = p->MaxHP;
    if (u->Kind == 2) u->MaxHP = PlayerShip->Upgrades[8] ? 2000 : 1600;
    u->Score = p->Score;
    u->AccelX = p->AccelX;
    u->AccelY = p->AccelY;
    u->MaxVX = p->MaxVX;
    u->MaxVY = p->MaxVY;
    // The map's speed is added to the type's own limit; bought units keep the plain limit.
    if (!reinforcement) u->MaxVX = float(p->MaxVX + e->Speed);
    u->Image = p->Image;
    u->Frame = 0;
    u->DestroySound = p->DestroySound;
    u->FrameCount = u->Image ? u->Image->PatternCount() : 0;
    u->FrameTime = p->FrameTime;
    u->PatternRepeat = p->PatternRepeat;
    u->Neutral = p->Neutral;
    u->ShowHitpoints = p->ShowHitpoints;
    u->DefeatDeath = p->DefeatDeath;
    u->Friendly = p->Friendly;
    // Replaces the map's height for ground units. With h = 100, Ground = 20 and ParallaxDownGround
    // = 50, Y is 80 + 767 - 50 - 100 = 697, so image row 20 lies at 717, on the ground line.
    if (p->Ground != 0)
      u->Y = float(std::abs(int64_t(h) - p->Ground) + 767 - CurrentMap.ParallaxDownGround - h);
    u->CollideDeath = p->CollideDeath;
    // A purchase has no map entry, so the fields an entry would supply get fixed values: no bonus,
    // no bounty, aimed by the mouse and mirrored.
    if (reinforcement) {
      u->BonusKind = 0;
      u->BountyTarget = false;
      u->AimAtMouse = true;
      u->BossStopX = -1;
      u->Mirrored = true;
    } else {
      u->BonusKind = e->Bonus;
      u->BountyTarget = e->Bounty;
      u->AimAtMouse = e->TargetCursor;
      u->BossStopX = e->StopAt;
      if (e->Mirror) u->Mirrored = true;
      // A mirrored unit starts beyond the left edge instead of at the position worked out from its
      // distance.
      if (u->Mirrored) u->X = float(-w);
    }
    u->Asteroid = p->Asteroid;
    u->ExplodeKind = p->ExplodeKind;
    u->ExplodeCount = p->ExplodeCount;
    u->Randomize = p->Randomize;
    u->Trash = p->Trash;
    u->HP = u->MaxHP;
    u->HasTiltImages = p->HasTiltImages;
    u->LayerCount = p->LayerCount;
    for (int i = 1; i <= MaxSpriteLayers; ++i) u->Layers[i] = p->Layers[i];
    u->TurretCount = std::min<int32_t>(p->TurretCount, MaxTurretMounts);
    for (int i = 1; i <= u->TurretCount; ++i) {
      u->Turrets[i].PosX = p->Turrets[i].PosX;
      u->Turrets[i].PosY = p->Turrets[i].PosY;
      u->Turrets[i].Behind = p->Turrets[i].Behind;
      // Gives the unit a turret of its own, so turning it does not touch the prototype's. The
      // mount position is written again afterwards, so the prototype's value holds whatever the
      // call leaves there.
      u->AddTurret(i);
      TTurret* t = u->Turrets[i].Turret;
      TTurret* t0 = p->Turrets[i].Turret;
      u->Turrets[i].PosX = p->Turrets[i].PosX;
      u->Turrets[i].PosY = p->Turrets[i].PosY;
      if (!t) continue;
      if (t0) {
        t->MinAngle = t0->MinAngle;
        t->Weapons[1] = t0->Weapons[1];
        t->MaxAngle = t0->MaxAngle;
        t->AngularVelocity = t0->AngularVelocity;
        t->MirrorMaxAngle = t0->MirrorMaxAngle;
        t->MirrorMinAngle = t0->MirrorMinAngle;
        t->AngleLimited = t0->AngleLimited;
      }
      // The turret starts in the middle of its range: limits 90 and 180 give 135. A mirrored unit
      // uses the mirrored limits.
      t->Angle = u->Mirrored ? (t->MirrorMaxAngle + t->MirrorMinAngle) / 2
                             : (t->MaxAngle + t->MinAngle) / 2;
    }
    u->WeaponCount = std::min<int32_t>(p->WeaponCount, MaxWeapons);
    for (int i = 1; i <= u->WeaponCount; ++i) u->Weapons[i] = p->Weapons[i];
    if (reinforcement) {
      u->MoveMode = 0;
    } else {
      u->MoveMode = e->MoveMode;
      u->MoveParam1 = e->MoveParam(1);
      u->MoveParam2 = e->MoveParam(2);
      u->MoveParam3 = e->MoveParam(3);
    }
    if (u->Kind == 2) u->MoveMode = 6;
    if (u->Asteroid) {
      // Integer division turns the draws 0 to 4 into 0 and 5 into 1, so colour 1 comes up once in
      // six.
      const int colour = plat::Random(6) / 5;
      const int size = plat::Random(3) + 1;
      u->AsteroidColor = colour;
      u->AsteroidSize = size;
      u->MaxHP = (colour == 0 ? 20 : 50) * size;
      // Only the first hit rectangle grows with the size, which is 1 to 3.
      plat::Rect& r = u->Rects[1];
      r.left = Scale32(r.left, size);
      r.top = Scale32(r.top, size);
      r.right = Scale32(r.right, size);
      r.bottom = Scale32(r.bottom, size);
      const int frameTime = plat::Random(2) + 3;
      u->FrameTime = frameTime;
      u->BonusKind = 0;
      u->BountyTarget = false;
      plat::Point2 v;
      TPreObjekt::RandomCirclePoint(v, 1.5);
      // Shifting by 3 keeps the drift to the left: an offset within 1.5 gives a speed between -4.5
      // and -1.5.
      u->VX = v.x - 3;
      u->VY = v.y;
    }
    if (reinforcement)
      PendingBuyKind = 0;
    else
      ConsumeHead();
  }
}

// Clears the tallies of the last mission and sets up the ground as an immobile neutral unit, which
// the collision pass then tests as BottomZone.
void TMainForm::StartMap() {
  PlayerShip->KillScore = 0;
  PlayerShip->BountyTotal = 0;
  PlayerShip->PickupMoney = 0;
  PlayerShip->MissionProgress = 0;
  auto* zone = new TShootingEnemy(NeutralUnits, plat::Point2{-80, 0});
  zone->VX = zone->VY = 0;
  zone->MaxVX = zone->MaxVY = 0;
  zone->HP = 999999;
  const int h = CurrentMap.ParallaxDownGround;
  // The rectangle is relative to the unit, so its left side of 80 cancels the position -80 and it
  // spans x from 0 to 1024. A ground height of 50 covers y from 718 to 768; zero adds no
  // rectangle.
  if (h > 0) zone->AddHitRect(plat::Rect{80, 768 - h, 80 + 1024, 768});
  BottomZone = zone;
  if (AudioManager) AudioManager->PlayMusic("mapa.ogg");
  StartMapRequested = false;
}

// Ends a mission, won or lost, and prepares the next one: the field is emptied, a win is paid, and
// the map for CurrentMission is loaded. It can be reached from a tick, a frame or a key press, so
// a caller must not go on using mission objects afterwards.
void TMainForm::EndMap(bool won) {
  ScrollStopped = false;
  if (MouseCursor) MouseCursor->Mode = 1;
  GameState = 2;
  if (Dock) Dock->Screen = won ? 6 : 5;
  MapDistance = 0;
  Particles1.Clear();
  Particles2.Clear();
  // The player's ship outlives the mission; everything else in the lists goes.
  PlayerObjects->ClearExcept(PlayerShip);
  EnemyShots->Clear();
  NeutralShots->Clear();
  Enemies->Clear();
  FriendlyUnits->Clear();
  NeutralUnits->Clear();
  BackgroundUnits->Clear();
  // Both pointers name units of the lists just cleared, so they must not survive them.
  BottomZone = nullptr;
  LiqueurUnit = nullptr;
  PendingBuyKind = 0;
  ClearSpawnList();
  const RMap completed = CurrentMap;
  if (won) {
    // Counters and amounts from the stored game and the map stop at the 32-bit limits.
    // The last map is the one without a next map file, or without a next number at all.
    const bool hasNext =
        CurrentMission < INT32_MAX && plat::FileExists(MapFileName(CurrentMission + 1));
    if (hasNext) {
      ++CurrentMission;
    } else {
      // After the last map the campaign starts over. Money is reset before the pay is added, so
      // earnings of 300 and a reward of 200 leave 1000.
      CurrentMission = 1;
      PlayerShip->CampaignRound = plat::SatAdd32(PlayerShip->CampaignRound, 1);
      PlayerShip->Money = 500;
    }
    PlayerShip->AddMoney(plat::Sat32(PlayerShip->MissionEarnings() + completed.Reward));
    LastStoryAfter = completed.StoryAfter;
    LastMissionReward = completed.Reward;
    PlayerShip->Progress = plat::Sat32(int64_t(PlayerShip->Progress) + PlayerShip->MissionProgress +
                                       completed.TechReward);
    if (AudioManager) AudioManager->PlayMusic("menu.ogg");
    // Runs after Progress has been raised, so a win can unlock upgrades at once. Upgrades already
    // owned are kept.
    for (int i = 1; i <= 9; ++i)
      if (!PlayerShip->Upgrades[i] && PlayerShip->Progress >= UpgradeTypes[i].Tech)
        PlayerShip->Upgrades[i] = true;
  } else {
    if (AudioManager) AudioManager->PlayMusic("menu.ogg");
  }
  // After a loss CurrentMission is unchanged, so the same map is loaded again from the start.
  LoadMap(MapFileName(CurrentMission));
  BuildBuySlots(CurrentMission);
  // Saved only after the pay, the unlocks and the step to the next mission are in place.
  if (AutosaveOn && won) SaveGame("./data/save/save10.sav");
  // With both flags cleared, the next mission's first tick makes a new background and the
  // following frame loads it.
  BackgroundLoaded = false;
  BackgroundCreated = false;
  PlayerShip->ApplyEquipment();
  PlayerShip->ResetPosition();
  PlayerShip->CreateTurrets();
  FlushGraveyard();
}
