// Fixtures of the shell tests: a temporary working folder, a main form whose shared state is
// built by hand (lists, emplacement, cursor, small prototypes), and a form started for real in a
// copy of the generated game folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "App.h"
#include "BackGroundUnit.h"
#include "Data.h"
#include "Doky.h"
#include "Driver.h"
#include "GameObjects.h"
#include "LogManager.h"
#include "MainFm.h"
#include "Managery.h"
#include "MapObjects.h"
#include "ObjektManager.h"
#include "Particles.h"
#include "Picture.h"
#include "SAudio.h"
#include "platform/Headless.h"
#include "platform/TempFolder.h"

namespace shelltest {

namespace fs = std::filesystem;

using testutil::rgba::Solid;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

inline Rgb At(const plat::Picture& p, int x, int y) {
  const plat::Color c = testutil::At(p, x, y);
  return {plat::ColorR(c), plat::ColorG(c), plat::ColorB(c)};
}

using testutil::ReadFile;
using testutil::WriteFile;

// A map file with the given body (elements inside <mapa>).
inline void WriteMap(int n, const std::string& body) {
  WriteFile("./data/files/mapy/" + std::to_string(n) + ".xml",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<mapa>" + body + "</mapa>");
}

// A map file's values; the entries are <objekt> elements (see Unit).
struct MapSpec {
  int length = 3000, reward = 0, tech = 0, storyAfter = 0, supplies = -1, ground = 80;
  bool autoGet = false, showTime = true, showStars = false;
  std::string entries;
};

inline std::string Unit(int kind, int distance, int y = 200, const std::string& extra = "") {
  return "<objekt><typ>" + std::to_string(kind) + "</typ><y>" + std::to_string(y) +
         "</y><vzdalenost>" + std::to_string(distance) + "</vzdalenost>" + extra + "</objekt>";
}

inline void WriteMap(int n, const MapSpec& m) {
  auto el = [](const char* name, int v) {
    return std::string("<") + name + ">" + std::to_string(v) + "</" + name + ">";
  };
  WriteMap(n, "<jmeno><cz>Mapa " + std::to_string(n) + "</cz><us>Map " + std::to_string(n) +
                  "</us></jmeno>" + el("delka", m.length) + el("odmena", m.reward) +
                  el("odmenatech", m.tech) + el("startsupplies", m.supplies) +
                  el("autogetsupplies", m.autoGet) + el("showtimeremain", m.showTime) +
                  el("showstars", m.showStars) + "<parallax>" + el("parallax_back_down_moves", 3) +
                  el("parallax_front_down_moves", 1) + el("parallax_down_ground", m.ground) +
                  el("defaultspeed", 100) + el("playerstarty", 620) +
                  el("storyafter", m.storyAfter) + "</parallax>" + m.entries);
}

// The members of a list of the given class, in list order (turrets only when asked for).
template <class T = TShootingEnemy>
std::vector<T*> Members(TManager* list) {
  std::vector<T*> out;
  for (TPreObjekt* o = list->First; o; o = o->Next) {
    if (!std::is_same_v<T, TTurret> && dynamic_cast<TTurret*>(o)) continue;
    if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
  }
  return out;
}

// The form's RenderDevices on a cleared screen, then what `after` draws, read back.
inline plat::Picture DrawnFrame(TMainForm& form, const std::function<void()>& after = {}) {
  form.Device.Clear(0xFF000000);
  EXPECT_TRUE(form.Device.BeginScene());
  form.RenderDevices();
  if (after) after();
  form.MyCanvas.Flush();
  form.Device.EndScene();
  plat::Picture pic;
  EXPECT_TRUE(form.Device.ReadPixels(pic));
  return pic;
}

// A list member that stays where it is and draws nothing: it only counts.
class StillObject : public TPreObjekt {
 public:
  explicit StillObject(TManager* list) : TPreObjekt(list, plat::Point2{-500, -500}) {}
  void Draw() override {}
};

// A particle that lives on and draws nothing.
class StillParticle : public plat::Particle {
 public:
  StillParticle() { life = 1000000; }
};

// Runs the test in a fresh temporary folder as the working directory.
class TempFolderTest : public ::testing::Test {
 protected:
  void EnterTempFolder() {
    ASSERT_TRUE(folder_.Enter("shell"));
    dir_ = folder_.Path();
  }
  void LeaveTempFolder() {
    folder_.Leave();
    dir_.clear();
  }
  // The log so far (the log is closed to read it).
  std::string LogText() {
    CloseLog();
    return ReadFile(dir_ / "logfile.txt");
  }

  testutil::TempFolder folder_;
  fs::path dir_;  // the folder's path
};

// A form that is not started: the tests set up the shared state it works on by hand.
class ShellWorld : public TempFolderTest {
 protected:
  void SetUp() override {
    EnterTempFolder();
    ResetGameState();
    ResetShellState();
    MusicOn = SoundsOn = false;
    OpenLog("logfile.txt");
    StartOptions opt;
    opt.headless = true;
    form = std::make_unique<TMainForm>(opt);
    form->Device.onInit = nullptr;  // nothing of the game is loaded by the device
    if (withDevice) {
      ASSERT_EQ(form->Device.Initialize(), 0);
    }
    CreateObjectLists(&form->MyCanvas, &form->Images, &form->Particles2);
    GameImages = &form->Images;
    GameCanvas = &form->MyCanvas;
    GameParticles2 = &form->Particles2;
    GameDevice = &form->Device;

    EngineTypesCount = GeneratorTypesCount = ArmorTypesCount = ShieldTypesCount = 1;
    PrimaryTypesCount = SecondaryTypesCount = 1;
    EngineTypes[1].Accel = 0.5;
    EngineTypes[1].Speed = 2;
    GeneratorTypes[1].MaxEnergy = 100;
    ArmorTypes[1].MaxArmor = 50;
    SecondaryTypes[1].MaxLoad = 4;
    form->Images.AddFromPicture(Solid(64, 64), "particles", 16, 16);
    ParticleImage = form->Images.IndexOf("particles");

    ship = new TPlayerShip(PlayerObjects, plat::Point2{210, 200});
    PlayerShip = ship;
    ship->Armor = ship->Shield = ship->Engine = ship->Generator = 1;
    ship->PrimaryKind = ship->SecondaryKind = 1;
    cursor = std::make_unique<TMys>();
    MouseCursor = cursor.get();
    GameState = 1;
  }

  void TearDown() override {
    FreeObjectWorld();
    ResetShellState();
    cursor.reset();
    MouseCursor = nullptr;
    CloseLog();
    form->FormDestroy();
    form.reset();
    ResetGameState();
    LeaveTempFolder();
  }

  // Unit type `kind`: a prototype in Prototypes with a w x h picture of one pattern.
  TShootingEnemy* Proto(int kind, int w = 40, int h = 20) {
    const std::string name = "unit" + std::to_string(kind);
    form->Images.AddFromPicture(Solid(w, h), name, w, h);
    auto* p = new TShootingEnemy(Prototypes, plat::Point2{0, 0});
    p->Image = form->Images.Find(name);
    p->Kind = kind;
    p->MaxHP = 30;
    p->HP = 30;
    p->Score = 12;
    p->MaxVX = 2;
    p->MaxVY = 1;
    p->RectCount = 1;
    p->Rects[1] = plat::Rect{1, 2, w - 1, h - 2};
    ShipTypes[kind] = p;
    ShipTypesCount = std::max(ShipTypesCount, kind);
    return p;
  }

  // A map entry appended to the spawn list (call in ascending distance) and counted.
  TObj* Entry(int kind, int distance, int y = 100) {
    auto* e = new TObj();
    e->Kind = kind;
    e->Distance = distance;
    e->Y = y;
    if (!SpawnList) {
      SpawnList = e;
    } else {
      TObj* last = SpawnList;
      while (last->Next) last = last->Next;
      last->Next = e;
      e->Prev = last;
    }
    CurrentMap.ObjectCount += 1;
    return e;
  }

  static int SpawnCount() {
    int n = 0;
    for (TObj* e = SpawnList; e; e = e->Next) ++n;
    return n;
  }

  bool withDevice = false;  // set before SetUp: a headless device to draw on
  std::unique_ptr<TMainForm> form;
  TPlayerShip* ship = nullptr;
  std::unique_ptr<TMys> cursor;
};

// The form started for real (FormCreate) in a copy of the generated game folder.
class FormWorld : public TempFolderTest {
 protected:
  static fs::path GameFolder() { return fs::path(KORVATAN_BINARY_DIR) / "game"; }

  void SetUp() override {
    if (!fs::exists(GameFolder() / "database.vtdb"))
      FAIL() << "the generated game folder is missing: build the gamedata target";
    EnterTempFolder();
    fs::copy(GameFolder(), dir_, fs::copy_options::recursive);
    Prepare();
    Start();
  }

  // Changes to the folder before the start (maps, settings).
  virtual void Prepare() {}

  void Start(const std::vector<std::string>& args = {}) {
    startResult_ = game_.Start(7, args);
    form = game_.form.get();
    if (expectStart_) {
      ASSERT_TRUE(startResult_);
    }
  }

  // Ends the started form and frees everything it made.
  void Stop() {
    game_.Stop();
    form = nullptr;
  }

  void TearDown() override {
    Stop();
    LeaveTempFolder();
  }

  // One idle pass: one frame and, on the virtual clock, one tick.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) form->IdlePass();
  }

  // Starts mission `CurrentMission` from the dock as the briefing's start item does.
  void StartMission() { game_.StartMission(); }

  // Mission n loaded, started from the dock and run for a few ticks.
  void PlayMission(int n) {
    CurrentMission = n;
    ClearSpawnList();
    LoadMap("./data/files/mapy/" + std::to_string(n) + ".xml");
    StartMission();
    Frame(3);
    ASSERT_EQ(GameState, 1);
  }

  // Key state seen by the next tick's keyboard read.
  void KeyDown(int dik) { form->Input.KeyDown(dik); }
  void KeyUp(int dik) { form->Input.KeyUp(dik); }

  HeadlessGame game_;
  TMainForm* form = nullptr;
  bool expectStart_ = true;  // cleared by tests of a failing start
  bool startResult_ = false;
};

}  // namespace shelltest
