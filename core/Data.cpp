/*
 * Defines the game's shared global state, with a reset that puts it back to its starting values,
 * and a few helpers that work on it. The loaders fill the type and equipment tables here, and
 * other code reads them through the same globals. The key helpers keep a short history, newest
 * first, that is timed by the frame counter.
 */
#include "Data.h"

#include "Numbers.h"

// The starting values here are repeated in ResetGameState, so a new or changed global has to be
// edited in both places.
int32_t FrameCounter = 1;
bool ShowDebugNumbers = false;
int32_t TestPart = 7;
bool InGame = false;
int32_t ViewOffsetY = 0;
bool BonusShootable = true;

int32_t GameState = 0;
int32_t CurrentMission = 0;
RMap CurrentMap;
int32_t MapDistance = 0;
int32_t Language = 0;
bool Paused = false;
bool ScrollStopped = false;
bool GameOver = false;
int32_t GameOverFade = 0;
bool StartMapRequested = false;
bool QuitRequested = false;
int32_t PendingBuyKind = 0;
int32_t LastBuyFrame = 0;
Table1<RBuySlot, MaxBuySlots> BuySlots;
Table1<int32_t, KeyBindingCount> KeyBindings;
std::array<int32_t, KeyHistorySize> KeyHistory{};
int32_t LastKeyFrame = 0;
int32_t LastMissionReward = 0;
int32_t LastStoryAfter = 0;
bool AutosaveOn = false;
bool ShowFpsOn = false;
bool CheatMode = false;
bool ShowDebugText = false;
bool ShowHitRects = false;
int32_t ParticleImage = 0;
bool BackgroundCreated = false;
bool BackgroundLoaded = false;

plat::Canvas* GameCanvas = nullptr;
plat::ImageList* GameImages = nullptr;
plat::FontList* GameFonts = nullptr;
plat::Device* GameDevice = nullptr;
plat::ParticleEngine* GameParticles2 = nullptr;

int32_t ShipTypesCount = 0;
// A null slot means that no type with that number has been loaded, so test an entry before using
// it.
Table1<TShootingEnemy*, MaxPrototypes> ShipTypes;
Table1<TStrela*, MaxPrototypes> ProjectileTypes;

Table1<partPancir, MaxArmorTypes> ArmorTypes;
int32_t ArmorTypesCount = 0;
Table1<partStit, MaxShieldTypes> ShieldTypes;
int32_t ShieldTypesCount = 0;
Table1<partMotor, MaxEngineTypes> EngineTypes;
int32_t EngineTypesCount = 0;
Table1<partGenerator, MaxGeneratorTypes> GeneratorTypes;
int32_t GeneratorTypesCount = 0;
Table1<partZbran, MaxPrimaryTypes> PrimaryTypes;
int32_t PrimaryTypesCount = 0;
Table1<partSekundarni, MaxSecondaryTypes> SecondaryTypes;
int32_t SecondaryTypesCount = 0;
Table1<partZarizeni, MaxUpgradeTypes> UpgradeTypes;
int32_t UpgradeTypesCount = 0;

TPlayerShip* PlayerShip = nullptr;
TAudio* AudioManager = nullptr;
TMys* MouseCursor = nullptr;
TShootingEnemy* LiqueurUnit = nullptr;

const std::string& LangText(const TLangText& t) {
  return LangText(t, Language);
}

// Takes off whole turns, rounding down, so negative angles also land in 0 up to but not including
// 360: -30 gives -1 turn and 330, 725 gives 2 turns and 5, and 360 gives 0.
double NormalizeAngle(double x) {
  int32_t turns = plat::Floor(x / 360);
  // The product is a 32-bit integer that wraps, never signed overflow.
  int32_t whole = int32_t(uint32_t(turns) * 360u);
  return x - whole;
}

void ClearKeyHistory() {
  KeyHistory.fill(0);
}

// A pause of more than 15 frames starts a new sequence: after a key at frame 100, one at 115 is
// added to the history, while one at 116 clears it first. The difference is taken in 64 bits so
// that it cannot overflow.
void PushKeyHistory(int32_t key) {
  if (int64_t(FrameCounter) - int64_t(LastKeyFrame) > 15) ClearKeyHistory();
  // Shifts from the oldest slot downwards; the other direction would copy the newest key over all
  // the rest.
  for (int i = KeyHistorySize - 1; i > 0; --i) KeyHistory[size_t(i)] = KeyHistory[size_t(i - 1)];
  KeyHistory[0] = key;
  LastKeyFrame = FrameCounter;
}

// Pointers are set to null and nothing is deleted, so whoever owns the objects has to free them
// separately.
void ResetGameState() {
  FrameCounter = 1;
  ShowDebugNumbers = false;
  TestPart = 7;
  InGame = false;
  ViewOffsetY = 0;
  BonusShootable = true;

  GameState = 0;
  CurrentMission = 0;
  CurrentMap = RMap{};
  MapDistance = 0;
  Language = 0;
  Paused = false;
  ScrollStopped = false;
  GameOver = false;
  GameOverFade = 0;
  StartMapRequested = false;
  QuitRequested = false;
  PendingBuyKind = 0;
  LastBuyFrame = 0;
  BuySlots.Fill(RBuySlot{});
  KeyBindings.Fill(0);
  KeyHistory.fill(0);
  LastKeyFrame = 0;
  LastMissionReward = 0;
  LastStoryAfter = 0;
  AutosaveOn = false;
  ShowFpsOn = false;
  CheatMode = false;
  ShowDebugText = false;
  ShowHitRects = false;
  ParticleImage = 0;
  BackgroundCreated = false;
  BackgroundLoaded = false;

  GameCanvas = nullptr;
  GameImages = nullptr;
  GameFonts = nullptr;
  GameDevice = nullptr;
  GameParticles2 = nullptr;

  ShipTypesCount = 0;
  ShipTypes.Fill(nullptr);
  ProjectileTypes.Fill(nullptr);

  // Tables and counts are cleared together because the parts loader continues from the current
  // counts; with old counts left in place, new entries would land behind the emptied ones.
  ArmorTypes.Fill({});
  ArmorTypesCount = 0;
  ShieldTypes.Fill({});
  ShieldTypesCount = 0;
  EngineTypes.Fill({});
  EngineTypesCount = 0;
  GeneratorTypes.Fill({});
  GeneratorTypesCount = 0;
  PrimaryTypes.Fill({});
  PrimaryTypesCount = 0;
  SecondaryTypes.Fill({});
  SecondaryTypesCount = 0;
  UpgradeTypes.Fill({});
  UpgradeTypesCount = 0;

  PlayerShip = nullptr;
  AudioManager = nullptr;
  MouseCursor = nullptr;
  LiqueurUnit = nullptr;
}
