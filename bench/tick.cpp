// One game tick over the busy scene: 300 units, 2,000 shots, 30 player objects, 5,000 particles.
// BM_Tick is the whole tick's share of the lists and particles (move, the eleven collision
// steps, purge, particle update); BM_MoveCollidePurge leaves the particles out.
#include <benchmark/benchmark.h>

#include "BenchScene.h"

namespace {

template <bool WithParticles>
void RunTick(benchmark::State& state) {
  ResetGameState();
  plat::SeedRandom(1);
  CreateObjectLists(nullptr, nullptr, nullptr);
  plat::ParticleEngine particles(nullptr, nullptr);
  TPreObjekt* ship = bench::BuildScene({});
  if (WithParticles) bench::FillParticles(particles, -1);
  for (auto _ : state) {
    if (WithParticles) particles.Update();
    Managery_ProvedMove();
    Managery_Kolize(ship);
    Managery_ProvedUpdate();
  }
  state.counters["objects"] = double(
      PlayerObjects->Count() + EnemyShots->Count() + Enemies->Count() + FriendlyUnits->Count() +
      NeutralUnits->Count() + BackgroundUnits->Count() + NeutralShots->Count());
  state.counters["particles"] = double(particles.Count());
  bench::ClearScene();
  DestroyObjectLists();
  ResetGameState();
}

void BM_Tick(benchmark::State& state) {
  RunTick<true>(state);
}
void BM_MoveCollidePurge(benchmark::State& state) {
  RunTick<false>(state);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCollidePurge)->Unit(benchmark::kMillisecond);

}  // namespace
