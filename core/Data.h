// Game-wide shared state: counters, settings, the current map, equipment tables, buy slots,
// the key history and copies of the graphics components.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace plat {
class Canvas;
class ImageList;
class FontList;
class Device;
class ParticleEngine;
}  // namespace plat

class TPreObjekt;
class TShootingEnemy;
class TStrela;
class TPlayerShip;
class TMys;
class TAudio;
class TManager;

// A fixed-capacity table numbered from 1. Access out of range never touches memory outside the
// table: operator[] then hands out a scratch entry (reset to its default each time), At returns
// nullptr and Get the default value.
template <class T, int N>
struct Table1 {
  static constexpr int Capacity = N;
  std::array<T, N> items{};

  static constexpr bool InRange(int i) { return i >= 1 && i <= N; }
  T& operator[](int i) {
    if (InRange(i)) return items[size_t(i - 1)];
    scratch_ = T{};
    return scratch_;
  }
  const T& operator[](int i) const {
    if (InRange(i)) return items[size_t(i - 1)];
    static const T empty{};
    return empty;
  }
  T* At(int i) { return InRange(i) ? &items[size_t(i - 1)] : nullptr; }
  const T* At(int i) const { return InRange(i) ? &items[size_t(i - 1)] : nullptr; }
  T Get(int i) const { return InRange(i) ? items[size_t(i - 1)] : T{}; }
  void Fill(const T& v) { items.fill(v); }

 private:
  T scratch_{};
};

// A text in both languages: index 0 Czech, 1 English (Language - 1).
using TLangText = std::array<std::string, 2>;

// The text for the given language: Czech for 1, English otherwise (as the text output chooses).
inline const std::string& LangText(const TLangText& t, int lang) {
  return t[lang == 1 ? 0 : 1];
}
// The text for the current Language.
const std::string& LangText(const TLangText& t);

// Values of the loaded map file.
struct RMap {
  TLangText Name;
  TLangText Desc;
  TLangText Task;
  int32_t ObjectCount = 0;
  int32_t Length = 0;
  int32_t Reward = 0;
  int32_t TechReward = 0;
  int32_t ParallaxBackDownMoves = 0;
  int32_t ParallaxFrontDownMoves = 0;
  int32_t ParallaxBackDownDelay = 0;
  int32_t ParallaxFrontDownDelay = 0;
  int32_t ParallaxDownGround = 0;
  int32_t DefaultSpeed = 0;  // hundredths of a pixel per tick
  int32_t PlayerStartY = 0;
  int32_t StoryAfter = 0;
  int32_t StartSupplies = 0;  // -1: the mission has no special energy
  bool AutoGetSupplies = false;
  bool ShowTimeRemain = false;
  bool ShowStars = false;
};

// Equipment records.
struct partPancir {
  int32_t MaxArmor = 0;
};

struct partStit {
  double ShieldRecharge = 0;
  int32_t MaxShield = 0;
  int32_t CriticalPercent = 0;
};

struct partMotor {
  double Accel = 0;
  double Speed = 0;
};

struct partGenerator {
  int32_t MaxEnergy = 0;
  double EnergyRecharge = 0;
};

struct RShot {
  int32_t Kind = 0;
  int32_t AngleRand = 0;
};

inline constexpr int MaxWeaponShots = 15;

struct partZbran {
  Table1<RShot, MaxWeaponShots> Shots;
  double EnergyUsage = 0;
  int32_t ReloadTime = 0;
};

struct partSekundarni {
  int32_t Kind = 0;
  int32_t ReloadTime = 0;
  int32_t MaxLoad = 0;
};

struct partZarizeni {
  TLangText Name;
  TLangText Desc;
  int32_t Tech = 0;
};

// One reinforcement offer.
struct RBuySlot {
  int32_t Price = 0;
  int32_t ShipType = 0;  // 0 = empty slot
};

inline constexpr int MaxArmorTypes = 30;
inline constexpr int MaxShieldTypes = 30;
inline constexpr int MaxEngineTypes = 30;
inline constexpr int MaxGeneratorTypes = 30;
inline constexpr int MaxPrimaryTypes = 60;
inline constexpr int MaxSecondaryTypes = 30;
inline constexpr int MaxUpgradeTypes = 9;
inline constexpr int MaxBuySlots = 9;
inline constexpr int MaxPrototypes = 200;
inline constexpr int KeyHistorySize = 5;
inline constexpr int KeyBindingCount = 10;

// Variables with a start value of their own.
extern int32_t FrameCounter;   // 1
extern bool ShowDebugNumbers;  // false
extern int32_t TestPart;       // 7
extern bool InGame;            // false
extern int32_t ViewOffsetY;    // 0, never changed
extern bool BonusShootable;    // true, never changed

// Game state.
extern int32_t GameState;  // 1 mission, 2 dock
extern int32_t CurrentMission;
extern RMap CurrentMap;
extern int32_t MapDistance;
extern int32_t Language;  // 1 Czech, 2 English
extern bool Paused;
extern bool ScrollStopped;
extern bool GameOver;
extern int32_t GameOverFade;
extern bool StartMapRequested;
extern bool QuitRequested;
extern int32_t PendingBuyKind;
extern int32_t LastBuyFrame;
extern Table1<RBuySlot, MaxBuySlots> BuySlots;
extern Table1<int32_t, KeyBindingCount> KeyBindings;    // 4 secondary fire, 5 primary fire
extern std::array<int32_t, KeyHistorySize> KeyHistory;  // newest at 0
extern int32_t LastKeyFrame;
extern int32_t LastMissionReward;
extern int32_t LastStoryAfter;
extern bool AutosaveOn;
extern bool ShowFpsOn;
extern bool CheatMode;
extern bool ShowDebugText;
extern bool ShowHitRects;
extern int32_t ParticleImage;
// The mission background was created / its pictures loaded; cleared so that the next mission
// builds a fresh one.
extern bool BackgroundCreated;
extern bool BackgroundLoaded;

// Copies of the main form's graphics components.
extern plat::Canvas* GameCanvas;
extern plat::ImageList* GameImages;
extern plat::FontList* GameFonts;
extern plat::Device* GameDevice;
extern plat::ParticleEngine* GameParticles2;

// Prototype tables (the prototypes themselves are owned by the Prototypes list).
extern int32_t ShipTypesCount;
extern Table1<TShootingEnemy*, MaxPrototypes> ShipTypes;
extern Table1<TStrela*, MaxPrototypes> ProjectileTypes;

// Equipment tables and their counts.
extern Table1<partPancir, MaxArmorTypes> ArmorTypes;
extern int32_t ArmorTypesCount;
extern Table1<partStit, MaxShieldTypes> ShieldTypes;
extern int32_t ShieldTypesCount;
extern Table1<partMotor, MaxEngineTypes> EngineTypes;
extern int32_t EngineTypesCount;
extern Table1<partGenerator, MaxGeneratorTypes> GeneratorTypes;
extern int32_t GeneratorTypesCount;
extern Table1<partZbran, MaxPrimaryTypes> PrimaryTypes;
extern int32_t PrimaryTypesCount;
extern Table1<partSekundarni, MaxSecondaryTypes> SecondaryTypes;
extern int32_t SecondaryTypesCount;
extern Table1<partZarizeni, MaxUpgradeTypes> UpgradeTypes;
extern int32_t UpgradeTypesCount;

// Single instances.
extern TPlayerShip* PlayerShip;
extern TAudio* AudioManager;
extern TMys* MouseCursor;
extern TShootingEnemy* LiqueurUnit;

// An angle in degrees brought into [0, 360).
double NormalizeAngle(double x);
// Record that a key went down (double-tap detection).
void PushKeyHistory(int32_t key);
void ClearKeyHistory();

// Every variable above back to its start value (pointers to nullptr; nothing is freed).
void ResetGameState();
