// Readers on large inputs: a map of n entries (read and its spawn list sorted) and an INI file of
// n sections (read, then one key of the last section looked up).
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/platform/TempFolder.h"
#include "Ini.h"
#include "MapObjects.h"

namespace {

// n entries at distances with many ties, in no order.
std::string MapText(int n) {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<mapa><delka>5000</delka>";
  uint32_t r = 12345;
  for (int i = 0; i < n; ++i) {
    r = r * 1103515245u + 12345u;
    text += "<objekt><typ>1</typ><y>200</y><vzdalenost>" + std::to_string((r >> 16) % 5000) +
            "</vzdalenost></objekt>";
  }
  return text + "</mapa>";
}

void BM_LoadMap(benchmark::State& state) {
  testutil::TempFolder folder;
  if (!folder.Make("bench-map")) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = (folder / "map.xml").string();
  testutil::WriteFile(path, MapText(int(state.range(0))));
  for (auto _ : state) {
    LoadMap(path);
    benchmark::DoNotOptimize(SpawnList);
    state.PauseTiming();
    ClearSpawnList();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadMap)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ReadIniSections(benchmark::State& state) {
  testutil::TempFolder folder;
  if (!folder.Make("bench-ini")) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const int n = int(state.range(0));
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "[Section" + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\n";
  const std::string path = (folder / "big.ini").string();
  testutil::WriteFile(path, text);
  const std::string last = "Section" + std::to_string(n - 1);
  for (auto _ : state) {
    plat::IniFile ini(path);
    benchmark::DoNotOptimize(ini.ReadInteger(last, "Key", -1));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadIniSections)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
