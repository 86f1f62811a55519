// Entry of the fuzz target that plays: one input holds a unit type file, a projectile type file
// and a map, each after a separator line of its own:
//
//   --- ship N        the "info.ini" of unit type N (a type folder of the game, else type 1)
//   --- projectile N  the "info.ini" of projectile type N (likewise)
//   --- map           "./data/files/mapy/1.xml", the map of mission 1
//
// A section runs to the next separator line; text before the first is ignored, and a section
// that is missing leaves the generated file. The files are written over a copy of the generated
// game folder, the form is started headless (the real loaders read them), and mission 1 is played
// for a few hundred ticks (every tenth with its frame drawn) with primary fire held, rockets, the
// upgrade abilities and reinforcement purchases. A loader's plat::ConvertError is a clean refusal;
// any other exception escapes, and fuzz::Finding is thrown when a tick runs away: it takes longer
// than kTickSeconds, or leaves more objects or particles than the caps. A tick that never ends
// or fills the memory on its own is caught by libFuzzer's -timeout and -rss_limit_mb.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Data.h"
#include "Doky.h"
#include "Driver.h"
#include "Errors.h"
#include "Files.h"
#include "GameObjects.h"
#include "Input.h"
#include "MainFm.h"
#include "ObjektManager.h"
#include "Scratch.h"
#include "TypeLoader.h"

namespace fuzz {

// The three files of one input, as the separator lines give them.
struct PlayInput {
  int32_t ship = 1, projectile = 1;
  std::optional<std::string> shipFile, projectileFile, mapFile;
};

// The type number of a separator line's rest ("3", " 12"); 0 for none.
inline int32_t SeparatorNumber(std::string_view rest) {
  size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  int32_t n = 0;
  size_t digits = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits < 6; ++i, ++digits)
    n = n * 10 + (rest[i] - '0');
  return digits ? n : 0;
}

inline PlayInput SplitPlayInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  PlayInput in;
  std::optional<std::string>* section = nullptr;
  size_t sectionStart = 0;
  auto close = [&](size_t end) {
    if (section) *section = std::string(all.substr(sectionStart, end - sectionStart));
  };
  for (size_t line = 0; line < all.size();) {
    size_t eol = all.find('\n', line);
    const size_t next = eol == std::string_view::npos ? all.size() : eol + 1;
    std::string_view text = all.substr(line, next - line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::optional<std::string>* starts = nullptr;
    if (text.starts_with("--- ship")) {
      starts = &in.shipFile;
      in.ship = SeparatorNumber(text.substr(8));
    } else if (text.starts_with("--- projectile")) {
      starts = &in.projectileFile;
      in.projectile = SeparatorNumber(text.substr(14));
    } else if (text == "--- map") {
      starts = &in.mapFile;
    }
    if (starts) {
      close(line);
      section = starts;
      sectionStart = next;
    }
    line = next;
  }
  close(all.size());
  return in;
}

// The game folder the fuzzed files are written into: the generated one, copied into the working
// directory once; each input first puts back the files the previous one overwrote.
class PlayGround {
 public:
  static constexpr int kTicks = 300;
  static constexpr int kFrameEvery = 10;
  static constexpr double kTickSeconds =
      2.0;                                  // one tick (and its frame) longer than this runs away
  static constexpr int kObjectCap = 50000;  // objects in the lists after a tick (2 kB each)
  static constexpr int kParticleCap = 200000;  // particles of either engine after a tick

  explicit PlayGround(const std::filesystem::path& gameFolder) {
    namespace fs = std::filesystem;
    if (!fs::exists(gameFolder / "database.vtdb"))
      throw Finding("no generated game folder at " + gameFolder.string());
    fs::copy(gameFolder, ".", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* kind : {"ships", "projectiles"}) {
      for (const auto& e : fs::directory_iterator(std::string("./data/") + kind)) {
        const std::optional<int32_t> n = TypeFolderNumber(e.path().filename().string());
        if (!n) continue;
        const std::string file = TypeFile(kind, *n);
        if (Keep(file)) (kind[0] == 's' ? ships_ : projectiles_).push_back(*n);
      }
    }
    if (!Keep(kMap) || ships_.empty() || projectiles_.empty())
      throw Finding("the game folder lacks type files or map 1");
  }

  int Play(const uint8_t* data, size_t size) {
    for (const std::string& file : changed_) WriteScratchFile(file, generated_[file]);
    changed_.clear();
    const PlayInput in = SplitPlayInput(data, size);
    Overwrite(TypeFile("ships", Pick(ships_, in.ship)), in.shipFile);
    Overwrite(TypeFile("projectiles", Pick(projectiles_, in.projectile)), in.projectileFile);
    Overwrite(kMap, in.mapFile);

    HeadlessGame game;
    try {
      Check(game.Start(7), "the headless form did not start");
      Check(GameState == 2 && PlayerShip && Dock, "the start did not end in the dock");
      for (int i = 4; i <= MaxUpgrades; ++i) PlayerShip->Upgrades[i] = true;
      PlayerShip->ApplyEquipment();
      game.StartMission();
      TMainForm& form = *game.form;
      form.Input.KeyDown(plat::dik::LControl);  // primary fire held throughout
      for (int t = 1; t <= kTicks && GameState == 1 && !form.Terminated(); ++t) {
        Keys(form.Input, t);
        const auto t0 = std::chrono::steady_clock::now();
        if (t % kFrameEvery == 0)
          form.IdlePass();  // a frame drawn, and its tick
        else
          form.TimerProcess();  // a tick alone: drawing is most of the time
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Check(took < kTickSeconds, "a tick ran away: it took too long");
        Check(Objects() < kObjectCap, "a tick ran away: too many objects");
        Check(form.Particles1.Count() < kParticleCap && form.Particles2.Count() < kParticleCap,
              "a tick ran away: too many particles");
      }
    } catch (const plat::ConvertError&) {
      // a loader refused the data, as it is meant to
    }
    return 0;
  }

 private:
  static constexpr const char* kMap = "./data/files/mapy/1.xml";

  static std::string TypeFile(const char* kind, int32_t n) {
    return std::string("./data/") + kind + "/" + std::to_string(n) + "/info.ini";
  }

  static int32_t Pick(const std::vector<int32_t>& numbers, int32_t n) {
    for (int32_t k : numbers)
      if (k == n) return n;
    return 1;
  }

  bool Keep(const std::string& file) {
    std::string bytes;
    if (!plat::ReadWholeFile(file, bytes)) return false;
    generated_[file] = std::move(bytes);
    return true;
  }

  void Overwrite(const std::string& file, const std::optional<std::string>& bytes) {
    if (!bytes) return;
    WriteScratchFile(file, *bytes);
    changed_.push_back(file);
  }

  // The player's keys of tick t: movement right, then left, then up with the afterburner; rockets
  // every 30 ticks; a double tap (dash) at 120; keys 1 to 9 (special shot, air strike and the
  // purchase of the first slot it can) at 50, 150 and 250.
  static void Keys(plat::InputState& in, int t) {
    namespace dik = plat::dik;
    auto hold = [&](int key, bool down) { down ? in.KeyDown(key) : in.KeyUp(key); };
    hold(dik::Right, t < 100);
    hold(dik::Left, t >= 100 && t < 200);
    hold(dik::Up, t >= 200);
    hold(dik::LShift, t >= 200);
    hold(dik::Space, t % 30 == 10);
    hold(dik::D, t == 120 || t == 123);
    for (int k = dik::Key1; k <= dik::Key9; ++k) hold(k, t % 100 == 50);
  }

  static int64_t Objects() {
    int64_t n = 0;
    for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                        BackgroundUnits, NeutralShots})
      if (l) n += l->Count();
    return n;
  }

  std::map<std::string, std::string> generated_;  // the fuzzed files as generated
  std::vector<std::string> changed_;              // files the previous input overwrote
  std::vector<int32_t> ships_, projectiles_;      // the type folders of the game
};

}  // namespace fuzz
