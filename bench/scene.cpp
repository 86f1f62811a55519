// One frame of the busy scene on the headless software renderer: the object lists in the
// frame's order (300 units, 2,000 shots, 30 player objects) and 5,000 particles, with the
// generated game's own unit, shot and particle pictures.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "Device.h"
#include "GameObjects.h"

namespace {

// Leaves out the units (bit 0 clear) or the shots (bit 1 clear) by hiding them.
void ShowParts(unsigned parts) {
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots})
    for (TPreObjekt* m = l->First; m; m = m->Next) {
      const bool shot = m->RectCount > 0 && m->Rects[1].right == 8;
      m->Attached = shot ? !(parts & 2) : !(parts & 1);
    }
}

void BM_SceneFrame(benchmark::State& state) {
  bench::GameCopy folder;
  if (!folder.Ok()) {
    state.SkipWithError("the generated game folder is missing");
    return;
  }
  plat::Device device;
  device.settings.headless = true;
  device.settings.antialiasedTextures = true;
  if (device.Initialize() != 0) {
    state.SkipWithError("no headless device");
    return;
  }
  {
    plat::Canvas canvas(&device);
    plat::ImageList images(&device);
    plat::ParticleEngine particles(&canvas, &images);
    ResetGameState();
    plat::SeedRandom(1);
    CreateObjectLists(&canvas, &images, &particles);
    if (bench::LoadArchiveImages(images) != 0) state.SkipWithError("archive not readable");
    LoadShipTypeFolders(images);
    LoadProjectileTypeFolders(images);
    bench::SceneImages img;
    // An ordinary unit and an ordinary shot (type 1 is the emplacement).
    img.unit = ShipTypes[2] ? ShipTypes[2]->Image : nullptr;
    img.shot = ProjectileTypes[1] ? ProjectileTypes[1]->Image : nullptr;
    img.particle = images.IndexOf("particles");
    bench::BuildScene(img);
    bench::FillParticles(particles, img.particle);
    for (auto _ : state) {
      device.Clear(0xFF000000);
      device.BeginScene();
      // Shots and units share lists; the scene's parts are told apart by what they draw with.
      ShowParts(unsigned(state.range(0)));
      BackgroundUnits->DrawAll();
      Enemies->DrawAll();
      EnemyShots->DrawAll();
      FriendlyUnits->DrawAll();
      NeutralUnits->DrawAll();
      PlayerObjects->DrawAll();
      NeutralShots->DrawAll();
      if (state.range(0) & 4) particles.Render();
      device.EndScene();
      device.Present();
    }
    const plat::Image* pi = images[img.particle];
    state.counters["particle_px"] = pi ? pi->VisibleWidth() * pi->VisibleHeight() : 0;
    state.counters["unit_px"] = img.unit ? img.unit->VisibleWidth() * img.unit->VisibleHeight() : 0;
    state.counters["shot_px"] = img.shot ? img.shot->VisibleWidth() * img.shot->VisibleHeight() : 0;
    bench::ClearScene();
    particles.Clear();
    DestroyObjectLists();
    ResetGameState();
  }
  device.Finalize();
}
// 7: the whole frame; 1 units, 2 shots, 4 particles alone.
BENCHMARK(BM_SceneFrame)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
