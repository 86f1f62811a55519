/*
 * Starts the device, loads the assets and the first game state, and then drives the game through
 * timer callbacks. Each IdlePass handles system events and lets the timer act; TimerRender draws a
 * frame and then calls the timer's Process, whose handler TimerProcess advances the game by one
 * tick. GameState selects the branch in both: 1 is a running mission, 2 is the dock. The
 * background is handed over between them by flags: a tick creates it, and the next frame loads it
 * before the mission is drawn. Many results are published through globals that point into the
 * form, so they hold only while it lives.
 */
#include "MainFm.h"

#include <cstdio>
#include <string>

#include "App.h"
#include "Archive.h"
#include "BackGroundUnit.h"
#include "Data.h"
#include "Doky.h"
#include "Errors.h"
#include "Files.h"
#include "GameObjects.h"
#include "Ini.h"
#include "LogManager.h"
#include "Managery.h"
#include "MapObjects.h"
#include "Numbers.h"
#include "ObjektManager.h"
#include "SAudio.h"
#include "Texts.h"
#include "TypeLoader.h"
#include "XMLLoading.h"

TMainForm* MainForm = nullptr;
// The three drawing switches stay off until the device's init handler has run, and TimerRender
// reads them for every mission frame.
bool DrawBackground = false;
bool DrawParticles1 = false;
bool DrawParticles2 = false;
bool ShowHud = true;

namespace {

// The virtual clock is given a step of 1/60 second, which matches the timer speed of 60 set in the
// constructor, so headless runs do not depend on real time.
std::unique_ptr<plat::Clock> MakeClock(bool headless) {
  if (headless) return std::make_unique<plat::VirtualClock>(1.0 / 60.0);
  return std::make_unique<plat::RealClock>();
}

}  // namespace

// A key that is absent takes the default given here. Vsync goes back through the reference because
// it belongs to the device settings, while the other values are globals.
void ReadSettings(const std::string& path, bool& vsync) {
  plat::IniFile ini(path);
  AutosaveOn = ini.ReadBool("Setup", "Autosave", true);
  MusicOn = ini.ReadBool("Setup", "Music", true);
  SoundsOn = ini.ReadBool("Setup", "Sound", true);
  ShowFpsOn = ini.ReadBool("Setup", "ShowFPS", false);
  vsync = ini.ReadBool("Setup", "Vsync", true);
  // Gives 1 for Czech and 2 otherwise, the same numbers that TimeLeftText takes.
  Language = 2 - (ini.ReadBool("Setup", "CzechLanguage", false) ? 1 : 0);
}

// Only connects the parts; nothing is opened until FormCreate. Members are built in the order of
// their declaration, so Device must stay declared before the parts that take its address, and
// Clock before Timer.
TMainForm::TMainForm(const StartOptions& options)
    : MyCanvas(&Device),
      Images(&Device),
      Fonts(&Device),
      Particles1(&MyCanvas, &Images),
      Particles2(&MyCanvas, &Images),
      Keyboard(&Input),
      Mouse(&Input),
      Clock(MakeClock(options.headless)),
      Timer(Clock.get()),
      options_(options) {
  MainForm = this;
  Device.settings.width = 1024;
  Device.settings.height = 768;
  Device.settings.windowed = options.windowed;
  Device.settings.headless = options.headless;
  Device.settings.caption = "Korvatan";
  Timer.SetSpeed(60);
  // Drawing stays off until the init handler has loaded the assets that a frame needs.
  Timer.mayRender = false;
  // The handlers capture this form's address, so the form must stay in place and outlive their
  // use.
  Timer.onRender = [this](int rate) { TimerRender(rate); };
  Timer.onProcess = [this] { TimerProcess(); };
  Device.onInit = [this](int& code) { DeviceInitDevice(code); };
  Device.onFinalize = [this] { DeviceFinalize(); };
  Device.onFormKey = [this](int key, bool alt) { FormKeyDown(key, alt); };
}

TMainForm::~TMainForm() {
  // The device is destroyed after the parts its finalize handler clears: finalize it first.
  FormDestroy();
  // Cleared only when it still names this form, so destroying an older form does not unhook a
  // newer one.
  if (MainForm == this) MainForm = nullptr;
  if (TextFonts == &Fonts) SetTextFonts(nullptr);  // the texts drew with this form's fonts
}

// The order matters: settings and the random seed come before Initialize, because the init handler
// loads the data and builds the whole game state. Sound follows once the device is up.
bool TMainForm::FormCreate() {
  bool vsync = true;
  ReadSettings("./setup.txt", vsync);
  Device.settings.vsync = vsync;
  PendingBuyKind = 0;
  // Must be set before Initialize, since the init handler builds the buy slots for this mission.
  CurrentMission = 1;
  ScrollStopped = false;
  // Seeding comes before loading, so random draws made during start-up belong to the repeatable
  // sequence too.
  if (options_.seeded)
    plat::SeedRandom(options_.seed);
  else
    plat::RandomizeFromClock();
  int code = Device.Initialize();
  if (code != 0) {
    std::string text = plat::DeviceErrorText(code);
    // The file name is known only when reading the archive failed; other device errors show their
    // plain text.
    if (!initErrorFile_.empty()) text = plat::GameError(text, initErrorFile_).what();
    plat::ShowErrorBox("Korvatan", text);
    return false;
  }
  deviceStarted_ = true;
  AudioManager = new TAudio(options_.headless ? plat::CreateSilentSound() : plat::CreateSdlSound());
  WriteLog("audiomanager snad ok");
  Timer.mayRender = true;
  if (!options_.headless) plat::HidePointer();
  // Reset first, so a second start in the same process does not inherit the cheat mode of the one
  // before.
  CheatMode = false;
  for (const std::string& arg : plat::CommandLine())
    if (arg == "-cheat") CheatMode = true;
  return true;
}

void TMainForm::FormDestroy() {
  // Also after a failed or interrupted start: the device is up once its init handler ran.
  if (deviceStarted_ || Device.IsUp()) {
    Device.Finalize();
    deviceStarted_ = false;
  }
}

int AppException(const std::string& what) {
  WriteLog("Exception: " + what);
  std::fprintf(stderr, "korvatan: %s\n", what.c_str());
  std::fflush(stderr);
  return 1;
}

// Reports its result through exitCode, where zero means success. A failed record ends the loading
// loops, but the set-up below them still runs, so the code after the loops must cope with absent
// fonts and images.
void TMainForm::DeviceInitDevice(int& exitCode) {
  OpenLog("logfile.txt");
  exitCode = 0;
  const char* const archivePath = "database.vtdb";
  initErrorFile_.clear();
  plat::ArchiveReader archive;
  int archiveCode = archive.Open(archivePath);
  exitCode = archiveCode;
  if (archiveCode == 0) {
    // Fonts and images are read in two passes over the same records. A read failure keeps the
    // archive's own code, while a record that was read but not accepted becomes devErrFont or
    // devErrImage.
    for (int i = 0; i < archive.RecordCount() && exitCode == 0; ++i) {
      if (archive.Kind(i) != plat::RecordKind::Font) continue;
      plat::FontRecord rec;
      exitCode = archive.ReadFont(i, rec);
      if (exitCode == 0 && !Fonts.AddFromRecord(rec)) exitCode = plat::devErrFont;
    }
  }
  // The list gives null for a font that was not loaded, hence the tests.
  if (Fonts[3]) Fonts[3]->spacing = 2.0f;
  if (Fonts[2]) Fonts[2]->spacing = 4.0f;
  WriteLog("fonts snad ok");
  if (exitCode == 0) {
    for (int i = 0; i < archive.RecordCount() && exitCode == 0; ++i) {
      if (archive.Kind(i) != plat::RecordKind::Image) continue;
      plat::ImageRecord rec;
      exitCode = archive.ReadImage(i, rec);
      if (exitCode == 0 && !Images.AddFromRecord(rec)) exitCode = plat::devErrImage;
    }
  }
  if (exitCode != 0) initErrorFile_ = archivePath;
  WriteLog("images snad ok");
  // Looked up only now because the index exists once the images are loaded.
  ParticleImage = Images.IndexOf("particles");
  Timer.mayRender = exitCode == 0;
  WriteLog("render snad ok");
  // These globals borrow the form's members and own nothing.
  GameFonts = &Fonts;
  GameImages = &Images;
  GameCanvas = &MyCanvas;
  GameDevice = &Device;
  GameParticles2 = &Particles2;
  DrawBackground = DrawParticles1 = DrawParticles2 = true;
  LoadParts();
  WriteLog("LoadParts snad ok");
  LoadMap("./data/files/mapy/1.xml");
  WriteLog("LoadMap snad ok");
  // Must come before the player's ship is made below, because the ship is constructed with
  // PlayerObjects.
  CreateObjectLists(&MyCanvas, &Images, &Particles2);
  Keyboard.Initialize();
  Mouse.Initialize();
  KeyBindings[4] = 57;
  KeyBindings[5] = 29;
  MapDistance = 0;
  ShowDebugText = false;
  LoadShipTypeFolders(Images);
  BuildBuySlots(CurrentMission);
  LoadProjectileTypeFolders(Images);
  SetTextFonts(&Fonts);
  Device.ApplyState(DeviceState);
  WriteLog("V\xFDpis obr\xE1zk\xF9:");
  for (int i = 0; i < Images.Count(); ++i) WriteLog(Images[i]->Name());
  WriteLog("Konec v\xFDpisu obr\xE1zk\xF9");
  PlayerShip = new TPlayerShip(PlayerObjects, plat::Point2{210, 200});
  // A new game starts with the value 1 for each piece of equipment and 500 money; ApplyEquipment
  // follows once these are set.
  PlayerShip->Armor = PlayerShip->Shield = PlayerShip->Engine = PlayerShip->Generator = 1;
  PlayerShip->PrimaryKind = PlayerShip->SecondaryKind = 1;
  PlayerShip->Money = 500;
  PlayerShip->ApplyEquipment();
  PlayerShip->ResetPosition();
  Dock = new TDock();
  // The first frame therefore shows the dock, not a mission.
  GameState = 2;
}

// The log closes first, so nothing later in the shutdown can rely on it. The object lists, the
// ship and the dock are not freed here.
void TMainForm::DeviceFinalize() {
  WriteLog("Device Finalize OK");
  CloseLog();
  Particles1.Clear();
  Particles2.Clear();
  Images.Clear();
  Fonts.Clear();
  Mouse.Finalize();
  Keyboard.Finalize();
  Timer.mayRender = false;
}

// One game tick. Input is refreshed before it is used, and FrameCounter advances even while the
// mission is paused.
void TMainForm::TimerProcess() {
  ++FrameCounter;
  if (AudioManager) AudioManager->UpdateFades();
  // The fade rises on every second tick, so from 0 it passes 200 after about 402 ticks, roughly
  // 6.7 seconds, and the next line then ends the mission as lost.
  if (GameOver && FrameCounter % 2 == 1) ++GameOverFade;
  if (GameOverFade > 200) EndMap(false);
  if (QuitRequested) {
    Terminate();
    return;
  }
  Mouse.Update();
  if (MouseCursor)
    MouseCursor->Update(Mouse.Pressed(0), Mouse.Pressed(1), Mouse.DeltaX(), Mouse.DeltaY(),
                        Mouse.Released(0), Mouse.Released(1));
  Keyboard.Update();
  if (GameState == 1) {
    // One new star every six ticks, about ten a second.
    if (FrameCounter % 6 == 1 && CurrentMap.ShowStars) TFastStar::Create(&Particles1);
    LogPerformance(Timer.FrameRate(),
                   PlayerObjects->Count() + EnemyShots->Count() + Enemies->Count(),
                   Particles1.Count() + Particles2.Count(), MapDistance);
    if (CurrentMap.AutoGetSupplies && MapDistance % 10 == 1) PlayerShip->AddSpecialEnergy(1);
    // Distance zero marks a mission's start. EndMap cleared BackgroundCreated, so the old
    // background is replaced here, and the ship is restored before the first move.
    if (MapDistance == 0) {
      if (!BackgroundCreated) {
        delete Background;
        Background = new TMyBackGround();
      }
      PlayerShip->RestoreAll();
      PlayerShip->ResetPosition();
    }
    // Stands before the pause test, so due units and a pending purchase are placed even while
    // paused.
    SpawnStep();
    if (Paused) return;
    if (MouseCursor) MouseCursor->Mode = 3;
    // Only the distance stops with ScrollStopped; movement and collisions below go on.
    if (!ScrollStopped) ++MapDistance;
    Particles1.Update();
    Particles2.Update();
    if (!GameOver) {
      PlayerInputProcess();
      if (GameState != 1) return;  // the instant-win key ended the mission
    }
    // Collisions are tested at the new positions, and the purge comes last so that both earlier
    // passes work on complete lists.
    Managery_ProvedMove();
    Managery_ProvedKolize();
    Managery_ProvedUpdate();
    FlushGraveyard();
  } else if (GameState == 2) {
    Dock->Process();
    // A request is acted on only in the dock state, and StartMap clears it.
    if (StartMapRequested) StartMap();
  }
}

// Draws the frame first and runs the timer's ticks near the end. When the scene cannot begin, the
// frame is left out together with its ticks.
void TMainForm::TimerRender(int /*frameRate*/) {
  Device.Clear(0x00000000);
  if (!Device.BeginScene()) return;
  if (!BackgroundLoaded && BackgroundCreated && Background) {
    if (CurrentMap.ShowStars) {
      // Scatters 50 stars over the screen at heights 128 to 639, so that the sky is not empty
      // until the regular stars arrive.
      for (int i = 0; i < 50; ++i) {
        TFastStar* star = TFastStar::Create(&Particles1);
        const int x = plat::Random(1024);
        const int y = plat::Random(512) + 128;
        if (star) star->pos = plat::Point2{float(x), float(y)};
      }
    }
    Background->Load();
  }
  if (GameState == 1 && BackgroundLoaded && BackgroundCreated && Background) {
    // Drawn from back to front: later calls cover earlier ones, so moving a line changes what
    // hides what.
    if (DrawBackground) Background->DrawSpace();
    if (DrawParticles1) Particles1.Render();
    BackgroundUnits->DrawAll();
    if (DrawBackground) {
      Background->DrawLayer(MapDistance, BackStrip, 256);
      Background->DrawLayer(MapDistance, FrontStrip, 256);
    }
    Enemies->DrawAll();
    EnemyShots->DrawAll();
    FriendlyUnits->DrawAll();
    NeutralUnits->DrawAll();
    PlayerObjects->DrawAll();
    NeutralShots->DrawAll();
    if (DrawParticles2) Particles2.Render();
    // When the view is shifted down, a black bar covers the uncovered strip at the top.
    if (ViewOffsetY > 0) {
      MyCanvas.FillRect(0, 0, 1024, float(ViewOffsetY), 0xFF000000, plat::fxBlend);
      MyCanvas.FrameRect(0, 0, 1024, float(ViewOffsetY), 0xFF000000, plat::fxBlend);
    }
    if (ShowDebugText) ShowDebugInfo();
    if (ShowHud && !GameOver) RenderDevices();
    if (MouseCursor) MouseCursor->Draw();
    if (GameOver) {
      // The fade serves as the alpha byte: 128 gives 0x80000000, half-transparent black, and
      // adding 0xFFFFFF gives the text white at the same alpha.
      const uint32_t a = uint32_t(std::min(GameOverFade, 255));
      MyCanvas.FillRect(0, float(ViewOffsetY), 1024, 768, a << 24, plat::fxBlend);
      MyCanvas.FrameRect(0, float(ViewOffsetY), 1024, 768, a << 24, plat::fxBlend);
      TextOutLang("Prohr\xE1l jsi!", "You have failed!", 3, 420, 350, (a << 24) + 0xFFFFFF,
                  (a << 24) + 0xFFFFFF);
    }
    // The message appears just past the end and the mission closes 200 further on: for length 3600
    // it shows from 3601, and the win is taken at 3801.
    if (MapDistance > CurrentMap.Length) {
      if (plat::Font* f = Fonts[0]) f->TextOut(MyCanvas, "Mise spln\xECna! ", 420, 340, 0xFFFFFFFF);
    }
    // A mission lost during its last ticks is not paid as won.
    if (int64_t(MapDistance) > int64_t(CurrentMap.Length) + 200 && !GameOver) EndMap(true);
  }
  if (GameState == 2) Dock->Render();
  if (ShowDebugText) {
    struct Counter {
      const char* text;
      int value;
      float x, y;
      uint32_t color;
    } counters[] = {
        {"Objektu ", PlayerObjects->Count() + EnemyShots->Count() + Enemies->Count(), 0, 10,
         0xFF00FF00},
        {"*nase ", PlayerObjects->Count(), 200, 10, 0xFFF0FF00},
        {"*nepratelske ", EnemyShots->Count(), 400, 10, 0xFFF0FF00},
        {"*AI ", Enemies->Count(), 600, 10, 0xFFF0FF00},
        {"Particles ", Particles1.Count() + Particles2.Count(), 0, 20, 0xFF00FF00},
        {"Particles1 ", Particles1.Count(), 0, 250, 0xFF00FFF0},
        {"Particles2 ", Particles2.Count(), 0, 500, 0xFF00FFF0},
        {"Tick ", Timer.Speed(), 0, 30, 0xFF00FF00},
    };
    if (plat::Font* f = Fonts[0])
      for (const Counter& c : counters)
        f->TextOut(MyCanvas, c.text + std::to_string(c.value), c.x, c.y, c.color, plat::fxBlendMul);
  }
  if (ShowFpsOn) {
    const std::string fps = "FPS " + std::to_string(Timer.FrameRate());
    TextOutLang(fps, fps, 4, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF);
  }
  MyCanvas.Flush();
  Device.EndScene();
  // Ticks run after the scene is closed, so the picture presented shows the state before them.
  Timer.Process();
  Device.Present();
}

// Escape abandons a mission as lost, or returns the dock to screen 1. It is ignored on screen 6,
// which EndMap sets after a win.
void TMainForm::FormKeyDown(int key, bool alt) {
  if (key == plat::vk::Escape && Dock && Dock->Screen != 6) {
    if (GameState == 1)
      EndMap(false);
    else
      Dock->Screen = 1;
  }
  if (key == plat::vk::P) Paused = !Paused;
  if (key == plat::vk::Return && alt) Device.ToggleFullscreen();
}

bool TMainForm::IdlePass() {
  if (terminated_) return false;
  // Headless runs read no input events, but still end on the quit event of SIGTERM or SIGINT.
  const bool open = options_.headless ? Device.PumpQuit() : Device.PumpEvents(Input);
  if (!open) {
    terminated_ = true;
    return false;
  }
  // Work started here can call Terminate, so the flag is read again for the result.
  Timer.Idle(Device.Active());
  return !terminated_;
}
