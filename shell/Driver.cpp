/*
 * Runs the game from a script or from calling code instead of a player. ScriptPlayer feeds input
 * to the form before a frame and takes screenshots and state dumps after it, while HeadlessGame
 * builds and tears down a whole game within one process. Both work on the same globals as the game
 * itself, so two games cannot run side by side, and Start calls Stop first to clear what an
 * earlier one left.
 */
#include "Driver.h"

#include <cstdio>
#include <sstream>

#include "App.h"
#include "BackGroundUnit.h"
#include "Data.h"
#include "Doky.h"
#include "Files.h"
#include "GameObjects.h"
#include "MainFm.h"
#include "Managery.h"
#include "MapObjects.h"
#include "Numbers.h"
#include "ObjektManager.h"
#include "SAudio.h"

namespace {

// A list that does not exist counts as 0, so a dump can be taken before the object lists are made.
int Members(TManager* list) {
  return list ? list->Count() : 0;
}

}  // namespace

// Writes one name=value pair on each line in a fixed order. The player's lines and the cursor's
// are left out while those objects are missing, so a reader must look values up by name and not by
// position.
std::string StateDumpText() {
  std::ostringstream o;
  auto line = [&](const char* name, auto value) { o << name << '=' << value << '\n'; };
  line("GameState", GameState);
  line("CurrentMission", CurrentMission);
  line("MapDistance", MapDistance);
  line("FrameCounter", FrameCounter);
  line("Language", Language);
  line("InGame", int(InGame));
  line("Paused", int(Paused));
  line("GameOver", int(GameOver));
  line("GameOverFade", GameOverFade);
  line("ScrollStopped", int(ScrollStopped));
  line("Screen", Dock ? Dock->Screen : 0);
  if (TPlayerShip* p = PlayerShip) {
    line("Money", p->Money);
    line("Progress", p->Progress);
    line("CampaignRound", p->CampaignRound);
    line("NextMission", p->NextMission);
    line("KillScore", p->KillScore);
    line("BountyTotal", p->BountyTotal);
    line("PickupMoney", p->PickupMoney);
    line("SpecialEnergy", p->SpecialEnergy);
    line("HP", plat::Round(p->HP));
    line("Energy", plat::Round(p->Energy));
    line("Rockets", p->Rockets);
    std::string up;
    // Slots count from 1, so the first digit is slot 1: "100000000" means that only that one is
    // set.
    for (int i = 1; i <= 9; ++i) up += p->Upgrades[i] ? '1' : '0';
    line("Upgrades", up);
  }
  line("ObjectCount", CurrentMap.ObjectCount);
  line("ShipTypesCount", ShipTypesCount);
  if (MouseCursor) {
    line("CursorX", plat::FloatToStr(MouseCursor->X));
    line("CursorY", plat::FloatToStr(MouseCursor->Y));
  }
  line("PlayerObjects", Members(PlayerObjects));
  line("EnemyShots", Members(EnemyShots));
  line("Enemies", Members(Enemies));
  line("Prototypes", Members(Prototypes));
  line("FriendlyUnits", Members(FriendlyUnits));
  line("NeutralUnits", Members(NeutralUnits));
  line("BackgroundUnits", Members(BackgroundUnits));
  line("NeutralShots", Members(NeutralShots));
  line("RSS", [] {
    std::string s;
    plat::ReadWholeFile("/proc/self/status", s);
    const size_t at = s.find("VmRSS:");
    // The 6 steps over "VmRSS:" and strtol skips the blanks after it. Where the file or the entry
    // is missing, the value is 0.
    return at == std::string::npos ? 0L : std::strtol(s.c_str() + at + 6, nullptr, 10);
  }());  // resident kB (Linux)
  return o.str();
}

bool WriteStateDump(const std::string& path) {
  const std::string text = StateDumpText();
  return plat::WriteFileAtomic(path, text.data(), text.size());
}

void ScriptPlayer::BeforeFrame(int frame) {
  using V = shell::ScriptCommand::Verb;
  for (const shell::ScriptCommand* c : script_.ForFrame(frame)) {
    switch (c->verb) {
      case V::KeyDown:
        form_.Input.KeyDown(c->a);
        break;
      case V::KeyUp:
        form_.Input.KeyUp(c->a);
        break;
      case V::Move:
        form_.Input.MouseMotion(c->a, c->b);
        break;
      case V::Mouse: {
        // The raw motion that the cursor's sensitivity turns into the wanted point.
        double sens = MouseCursor ? MouseCursor->Sensitivity : 1.5;
        double cx = MouseCursor ? MouseCursor->X : 0, cy = MouseCursor ? MouseCursor->Y : 0;
        // With the cursor at 100, a target of 400 and a sensitivity of 1.5, the motion sent is
        // 200. Rounding to whole units can leave the cursor slightly off the target.
        form_.Input.MouseMotion(plat::Round((c->a - cx) / sens), plat::Round((c->b - cy) / sens));
        break;
      }
      case V::ButtonDown:
        form_.Input.MouseButton(c->a, true);
        break;
      case V::ButtonUp:
        form_.Input.MouseButton(c->a, false);
        break;
      case V::Vk:
        form_.FormKeyDown(c->a, c->alt);
        break;
      // Shot, Dump and Quit wait for AfterFrame, so that they act on the finished frame.
      default:
        break;
    }
  }
}

bool ScriptPlayer::AfterFrame(int frame) {
  using V = shell::ScriptCommand::Verb;
  for (const shell::ScriptCommand* c : script_.ForFrame(frame)) {
    if (c->verb == V::Shot) {
      if (!form_.Device.SaveScreenshot(c->path))
        std::fprintf(stderr, "cannot write the screenshot \"%s\"\n", c->path.c_str());
    } else if (c->verb == V::Dump) {
      if (!WriteStateDump(c->path))
        std::fprintf(stderr, "cannot write the state dump \"%s\"\n", c->path.c_str());
    } else if (c->verb == V::Quit) {
      QuitRequested = true;  // the next tick ends the program, as Exit's request does
    }
  }
  // A failed write is only reported and Quit goes through QuitRequested, so this function does not
  // end the caller's loop itself.
  return true;
}

// Only Background is deleted. The strips and SpaceImage just drop their pointers, because the
// pictures are entries of GameImages.
void ResetShellState() {
  delete Background;
  Background = nullptr;
  BackStrip = RParallaxLayer{};
  FrontStrip = RParallaxLayer{};
  SpaceImage = nullptr;
  DrawBackground = DrawParticles1 = DrawParticles2 = false;
  ShowHud = true;
}

void FreeObjectWorld() {
  // PlayerObjects stands for all eight lists: when it is null, none is touched. They are emptied
  // before the flush and destroyed last, since Clear needs them to exist.
  if (PlayerObjects) {
    for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                        BackgroundUnits, NeutralShots, Prototypes})
      l->Clear();
    FlushGraveyard();
    DestroyObjectLists();
  }
  // The ship pointer is cleared along with the objects, which also makes StateDumpText leave out
  // the player's lines.
  PlayerShip = nullptr;
  ClearSpawnList();
}

bool HeadlessGame::Start(uint32_t seed, const std::vector<std::string>& args) {
  Stop();
  ResetGameState();
  ResetShellState();
  args_ = {"korvatan"};
  args_.insert(args_.end(), args.begin(), args.end());
  // The pointers lead into the strings of args_, a member that outlives this call. They are taken
  // only after the last insert, because a growing vector may move its strings.
  std::vector<char*> argv;
  for (std::string& a : args_) argv.push_back(a.data());
  plat::SetCommandLine(int(argv.size()), argv.data());
  StartOptions opt;
  opt.headless = true;
  opt.seeded = true;
  opt.seed = seed;
  form = std::make_unique<TMainForm>(opt);
  // Set before FormCreate, so that Stop also clears up after a start that failed.
  started_ = true;
  return form->FormCreate();
}

// The order matters: the objects go while the form still exists, FormDestroy runs before the form
// is released, and the globals are reset last. A second call does nothing.
void HeadlessGame::Stop() {
  if (!started_) return;
  started_ = false;
  FreeObjectWorld();
  form->FormDestroy();
  delete Dock;
  Dock = nullptr;
  delete AudioManager;
  AudioManager = nullptr;
  ResetShellState();
  form.reset();
  ResetGameState();
  std::vector<char*> none;
  plat::SetCommandLine(0, none.data());
}

// Puts the game straight into a mission by setting the state and the request itself. It needs an
// earlier Start, since form is null before that and after Stop.
void HeadlessGame::StartMission() {
  GameState = 1;
  StartMapRequested = true;
  form->StartMap();
}
