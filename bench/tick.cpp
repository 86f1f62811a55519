// One move-collide-purge tick over full lists: 300 units, 2,000 shots, 30 player objects.
#include <benchmark/benchmark.h>

#include "Managery.h"
#include "Numbers.h"

namespace {

class BenchObject : public TPreObjekt {
 public:
  BenchObject(TManager* m, float x, float y, int w, int h) : TPreObjekt(m, {x, y}) {
    AddHitRect({0, 0, w, h});
  }
  void Draw() override {}
};

float RandomX() {
  const int32_t v = plat::Random(1024);
  return float(v);
}
float RandomY() {
  const int32_t v = plat::Random(700);
  return float(v);
}

void Fill(TManager* list, int count, int w, int h, float vx) {
  for (int i = 0; i < count; ++i) {
    const float x = RandomX();
    const float y = RandomY();
    auto* o = new BenchObject(list, x, y, w, h);
    o->VX = vx;  // cancels the scroll of unit lists so the scene stays put
  }
}

void BM_Tick(benchmark::State& state) {
  ResetGameState();
  plat::SeedRandom(1);
  CreateObjectLists(nullptr, nullptr, nullptr);
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots})
    l->CollideCalls = l->WarmUp + 1;
  CurrentMap.DefaultSpeed = 150;
  auto* ship = new BenchObject(PlayerObjects, 40, 600, 120, 100);
  Fill(PlayerObjects, 29, 30, 20, 0);  // turrets and the like: 30 player objects
  Fill(Enemies, 200, 60, 40, 1.5f);    // 300 units
  Fill(FriendlyUnits, 40, 60, 40, 1.5f);
  Fill(NeutralUnits, 30, 60, 40, 1.5f);
  Fill(BackgroundUnits, 30, 60, 40, 1.5f);
  Fill(PlayerObjects, 800, 8, 4, 0);  // 2,000 shots
  Fill(EnemyShots, 1000, 8, 4, 0);
  Fill(NeutralShots, 200, 8, 4, 0);
  for (auto _ : state) {
    Managery_ProvedMove();
    Managery_Kolize(ship);
    Managery_ProvedUpdate();
  }
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots})
    l->Clear();
  DestroyObjectLists();
  ResetGameState();
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

}  // namespace
