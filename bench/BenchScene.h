// The busy mission scene of the benchmarks: 300 units, 2,000 shots, 30 player objects in the
// game's object lists and 5,000 particles, and helpers to run them in a copy of the generated
// game folder.
#pragma once
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/platform/TempFolder.h"
#include "Archive.h"
#include "Canvas.h"
#include "Data.h"
#include "Images.h"
#include "Managery.h"
#include "MapObjects.h"
#include "Numbers.h"
#include "ObjektManager.h"
#include "Particles.h"
#include "TypeLoader.h"
#include "XMLLoading.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

inline fs::path GameFolder() {
  return fs::path(KORVATAN_BINARY_DIR) / "game";
}
inline fs::path Program() {
  return fs::path(KORVATAN_BINARY_DIR) / "korvatan";
}

// A private copy of the generated game folder, made the working directory while it lives.
class GameCopy {
 public:
  GameCopy() {
    if (!fs::exists(GameFolder() / "database.vtdb") || !folder_.Enter("bench")) return;
    fs::copy(GameFolder(), folder_.Path(), fs::copy_options::recursive);
  }
  bool Ok() const { return !folder_.Path().empty(); }
  const fs::path& Dir() const { return folder_.Path(); }

 private:
  testutil::TempFolder folder_;
};

// Runs the program argv[0] with the arguments (a list ended by a null) on SDL's dummy video and
// audio drivers and waits for its end. seconds: the time from its start to its end. Null when it
// ended with status 0, else what went wrong.
inline const char* RunProgram(const char* const argv[], double& seconds) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return "cannot start the program";
  int status = 0;
  waitpid(pid, &status, 0);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the program failed";
  return nullptr;
}

// The interface images and fonts of the archive into the image list; 0 or the archive's code.
inline int LoadArchiveImages(plat::ImageList& images) {
  plat::ArchiveReader archive;
  int code = archive.Open("database.vtdb");
  for (int i = 0; code == 0 && i < archive.RecordCount(); ++i) {
    if (archive.Kind(i) != plat::RecordKind::Image) continue;
    plat::ImageRecord rec;
    code = archive.ReadImage(i, rec);
    if (code == 0 && !images.AddFromRecord(rec)) code = -1;
  }
  return code;
}

// A scene object that draws its image the way units (a scaled, possibly mirrored sprite) or
// shots (a sprite turned about its centre) draw theirs.
class SceneObject : public TPreObjekt {
 public:
  SceneObject(TManager* m, float x, float y, int w, int h, bool shot)
      : TPreObjekt(m, {x, y}), shot_(shot) {
    AddHitRect({0, 0, w, h});
  }
  void Draw() override {
    plat::Canvas* canvas = Manager ? Manager->Canvas : nullptr;
    if (!canvas || !Image) return;
    const float top = float(double(Y) + ViewOffsetY);
    if (shot_)
      canvas->DrawRot(Image, 0, X + ImageWidth() / 2.0f, top + ImageHeight() / 2.0f, angle, 1,
                      0xFFFFFFFF, plat::fxAdd);
    else
      canvas->DrawEx(Image, 0, float(plat::Round(X)), float(plat::Round(top)), float(Scale),
                     0xFFFFFFFF, Mirrored, plat::fxBlend);
  }
  float angle = 0;

 private:
  bool shot_;
};

// Images for the scene: the first unit and projectile types' pictures when loaded, else none.
struct SceneImages {
  plat::Image* unit = nullptr;
  plat::Image* shot = nullptr;
  int particle = -1;
};

inline void Fill(TManager* list, int count, int w, int h, float vx, bool shot, plat::Image* image) {
  for (int i = 0; i < count; ++i) {
    const float x = float(plat::Random(1024));
    const float y = float(plat::Random(700));
    auto* o = new SceneObject(list, x, y, w, h, shot);
    o->Image = image;
    o->Mirrored = !shot && i % 5 == 0;
    o->VX = o->Mirrored ? -vx : vx;  // cancels the scroll of unit lists so the scene stays put
    o->angle = float(plat::Random(628)) / 100;
  }
}

// 5,000 particles that live longer than any run, so the count stays put.
inline void FillParticles(plat::ParticleEngine& engine, int image) {
  for (int i = 0; i < 5000; ++i) {
    auto p = std::make_unique<plat::ImageParticle>();
    auto* raw = engine.Add(std::move(p));
    if (image >= 0) raw->SetImage(image);
    raw->pos = {float(plat::Random(1024)), float(plat::Random(768))};
    raw->vel = {float(plat::Random(200) - 100) / 1000, float(plat::Random(200) - 100) / 1000};
    raw->life = 1 << 30;
    raw->z = plat::Random(3);
    raw->effect = plat::fxAdd;
    raw->colors[0] = raw->colors[1] = raw->colors[2] = raw->colors[3] = 0x80FFFFFF;
  }
}

// Lists made by CreateObjectLists filled with the scene; returns the emplacement stand-in that the
// collision pass tests as a single object.
inline TPreObjekt* BuildScene(const SceneImages& img) {
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots})
    l->CollideCalls = l->WarmUp + 1;
  CurrentMap.DefaultSpeed = 150;
  auto* ship = new SceneObject(PlayerObjects, 40, 600, 120, 100, false);
  ship->Image = img.unit;
  Fill(PlayerObjects, 29, 30, 20, 0, false, img.unit);  // turrets and the like: 30 objects
  Fill(Enemies, 200, 60, 40, 1.5f, false, img.unit);    // 300 units
  Fill(FriendlyUnits, 40, 60, 40, 1.5f, false, img.unit);
  Fill(NeutralUnits, 30, 60, 40, 1.5f, false, img.unit);
  Fill(BackgroundUnits, 30, 60, 40, 1.5f, false, img.unit);
  Fill(PlayerObjects, 800, 8, 4, 0, true, img.shot);  // 2,000 shots
  Fill(EnemyShots, 1000, 8, 4, 0, true, img.shot);
  Fill(NeutralShots, 200, 8, 4, 0, true, img.shot);
  return ship;
}

inline void ClearScene() {
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots, Prototypes})
    if (l) l->Clear();
  FlushGraveyard();
}

}  // namespace bench
