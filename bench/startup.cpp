// Start-up: the whole program started headless in a copy of the generated game folder until its
// first dock frame (then it ends: the figure includes the shutdown), and loading the generated
// folder in-process (the archive's fonts and images, the parts file, the first map, every unit and
// projectile type).
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "Fonts.h"

namespace {

// The archive's fonts; false when one cannot be read.
bool LoadFonts(plat::FontList& fonts) {
  plat::ArchiveReader archive;
  if (archive.Open("database.vtdb") != 0) return false;
  for (int i = 0; i < archive.RecordCount(); ++i) {
    if (archive.Kind(i) != plat::RecordKind::Font) continue;
    plat::FontRecord rec;
    if (archive.ReadFont(i, rec) != 0 || !fonts.AddFromRecord(rec)) return false;
  }
  return true;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  bench::GameCopy folder;
  if (!folder.Ok() || !bench::fs::exists(bench::Program())) {
    state.SkipWithError("the program or the generated game folder is missing");
    return;
  }
  const std::string program = bench::Program().string();
  const char* argv[] = {program.c_str(), "--headless", "--seed", "1", "--frames", "1", nullptr};
  for (auto _ : state) {
    double seconds = 0;
    if (const char* error = bench::RunProgram(argv, seconds)) {
      state.SkipWithError(error);
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadGameFolder(benchmark::State& state) {
  bench::GameCopy folder;
  if (!folder.Ok()) {
    state.SkipWithError("the generated game folder is missing");
    return;
  }
  int images = 0;
  for (auto _ : state) {
    ResetGameState();
    plat::ImageList list;
    plat::FontList fonts;
    CreateObjectLists(nullptr, &list, nullptr);
    if (!LoadFonts(fonts) || bench::LoadArchiveImages(list) != 0) {
      state.SkipWithError("archive not readable");
      break;
    }
    LoadParts();
    LoadMap("./data/files/mapy/1.xml");
    LoadShipTypeFolders(list);
    LoadProjectileTypeFolders(list);
    images = list.Count();
    state.PauseTiming();
    bench::ClearScene();
    DestroyObjectLists();
    ClearSpawnList();
    ResetGameState();
    state.ResumeTiming();
  }
  state.counters["images"] = images;
}
BENCHMARK(BM_LoadGameFolder)->Unit(benchmark::kMillisecond);

}  // namespace
