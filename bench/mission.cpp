// Mission 1 played headless from its first to its last frame by the whole program, timed as a
// process: new game, the briefing's start, then the left button held with the crosshair
// sweeping the sky until the completed screen comes up. Reports frames per second.
#include <benchmark/benchmark.h>

#include <fstream>

#include "BenchScene.h"

namespace {

std::map<std::string, std::string> ReadDump(const bench::fs::path& p) {
  std::map<std::string, std::string> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

void BM_Mission1(benchmark::State& state) {
  bench::GameCopy folder;
  if (!folder.Ok() || !bench::fs::exists(bench::Program())) {
    state.SkipWithError("the program or the generated game folder is missing");
    return;
  }
  // The mission starts in the dock tick of frame 15 and is won once the distance passes the
  // map's length (6600) by more than 200.
  const int start = 15, last = start + 6600 + 200 + 4;
  {
    std::ofstream s("mission.txt");
    s << "5 mouse 85 290\n6 click left\n9 mouse 900 740\n10 click left\n"
      << "14 mouse 845 615\n15 click left\n"
      << start + 1 << " dump first.txt\n"
      << start + 3 << " tap 211\n"  // cheat: the emplacement survives the whole mission
      << start + 4 << " button down left\n";
    for (int f = start + 10, i = 0; f < last - 10; f += 30, ++i)
      s << f << " mouse " << 200 + (i * 97) % 800 << ' ' << 100 + (i * 53) % 450 << '\n';
    s << last << " dump last.txt\n";
  }
  const std::string program = bench::Program().string(), frames = std::to_string(last);
  const char* argv[] = {program.c_str(), "--headless", "--seed",       "7",      "--script",
                        "mission.txt",   "--frames",   frames.c_str(), "-cheat", nullptr};
  for (auto _ : state) {
    double seconds = 0;
    if (const char* error = bench::RunProgram(argv, seconds)) {
      state.SkipWithError(error);
      return;
    }
    auto first = ReadDump("first.txt"), end = ReadDump("last.txt");
    if (first["GameState"] != "1" || end["GameState"] != "2" || end["Screen"] != "6") {
      state.SkipWithError("the run did not go from the mission's start to its completed screen");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["frames"] = last;
    state.counters["fps"] = last / seconds;
    state.counters["kills"] = std::stod(end["KillScore"]);
  }
}
BENCHMARK(BM_Mission1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
