// Entry functions of the fuzz targets for the content loaders. Each writes its input where the
// loader looks for it (relative to the current directory, a scratch folder), runs the loader,
// checks what it promises and leaves the shared state as it found it. A loader that throws by
// design throws plat::ConvertError, which the entry takes as a clean refusal; anything else
// escapes, and so does fuzz::Finding when a promise is broken.
#pragma once
#include <cstdint>
#include <string>

#include "Data.h"
#include "Enemy.h"
#include "Errors.h"
#include "Files.h"
#include "Images.h"
#include "MapObjects.h"
#include "ObjektManager.h"
#include "Picture.h"
#include "SaveGame.h"
#include "Scratch.h"
#include "Strela.h"
#include "Turret.h"
#include "TypeLoader.h"
#include "XMLLoading.h"

namespace fuzz {

// Save record: a decoded record encodes back to the same bytes; a file reads as a record
// exactly when its bytes decode to a usable one.
inline int Save(const uint8_t* data, size_t size) {
  RSaveGame rec;
  rec.Mission = -77;
  bool decoded = DecodeSaveRecord(data, size, rec);
  if (!decoded) {
    Check(rec.Mission == -77, "a refused record changed the output");
  } else {
    Check(size == kSaveRecordSize, "a record of the wrong size decoded");
    Check(rec.MapName.size() <= kSaveNameCapacity, "map name beyond its capacity");
    SaveBytes bytes = EncodeSaveRecord(rec);
    size_t nameEnd = 5 + rec.MapName.size();
    for (size_t i = 0; i < kSaveRecordSize; ++i)
      if (i < nameEnd || i >= 108)
        Check(bytes[i] == data[i], "the record does not encode back to its bytes");
  }

  // The loaded game ReadSaveRecord checks the record against: three entries in each table
  // and map files 1 and 2.
  ResetGameState();
  ArmorTypesCount = ShieldTypesCount = EngineTypesCount = GeneratorTypesCount = 3;
  PrimaryTypesCount = SecondaryTypesCount = 3;
  for (const char* map : {"./data/files/mapy/1.xml", "./data/files/mapy/2.xml"})
    if (!plat::FileExists(map)) WriteScratchFile(map, "<mapa></mapa>");
  const std::string file = "./data/save/save1.sav";
  WriteScratchFile(file, data, size);
  RSaveGame read;
  read.Mission = -77;
  bool ok = ReadSaveRecord(file, read);
  Check(ok == (decoded && SaveRecordUsable(rec)), "ReadSaveRecord disagrees with the decoder");
  Check(ok || read.Mission == -77, "a refused file changed the record");
  ResetGameState();
  return 0;
}

// Equipment file: the counts stay inside the tables.
inline int Parts(const uint8_t* data, size_t size) {
  ResetGameState();
  WriteScratchFile("./data/files/parts.xml", data, size);
  LoadParts();
  const std::pair<int32_t, int> counts[] = {
      {ArmorTypesCount, MaxArmorTypes},     {ShieldTypesCount, MaxShieldTypes},
      {EngineTypesCount, MaxEngineTypes},   {GeneratorTypesCount, MaxGeneratorTypes},
      {PrimaryTypesCount, MaxPrimaryTypes}, {SecondaryTypesCount, MaxSecondaryTypes},
      {UpgradeTypesCount, MaxUpgradeTypes}};
  for (auto [count, capacity] : counts)
    Check(count >= 0 && count <= capacity, "a table count outside its capacity");
  ResetGameState();
  return 0;
}

// Map file and spawn list: loaded after a fixed map with one entry, whose entry it appends to;
// every entry made is in the list once, and a completed load leaves the list sorted by distance
// with its back links right.
inline int Map(const uint8_t* data, size_t size) {
  ResetGameState();
  ClearSpawnList();
  const std::string before = "./data/files/mapy/2.xml";
  if (!plat::FileExists(before))
    WriteScratchFile(before, "<mapa><objekt><vzdalenost>500</vzdalenost></objekt></mapa>");
  LoadMap(before);
  Check(SpawnList && !SpawnList->Next && CurrentMap.ObjectCount == 1, "the fixed map did not load");
  const std::string file = "./data/files/mapy/1.xml";
  WriteScratchFile(file, data, size);
  bool refused = false;
  try {
    LoadMap(file);
  } catch (const plat::ConvertError&) {
    refused = true;
  }
  int64_t count = 0;
  const TObj* prev = nullptr;
  for (const TObj* e = SpawnList; e; e = e->Next) {
    ++count;
    Check(count <= CurrentMap.ObjectCount + 1, "the spawn list is longer than the entries made");
    if (!refused) {
      Check(e->Prev == prev, "broken back link after sorting");
      Check(!prev || prev->Distance <= e->Distance, "the spawn list is not sorted");
    }
    prev = e;
  }
  Check(count == CurrentMap.ObjectCount + 1, "entries lost from the spawn list");
  ClearSpawnList();
  Check(SpawnList == nullptr, "ClearSpawnList left a head");
  ResetGameState();
  return 0;
}

// The fixed pictures beside the fuzzed info.ini: a 32 x 32 picture under every name the loaders
// look for.
inline void WriteTypePictures(const std::string& folder, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    std::string path = folder + n + ".tga";
    if (plat::FileExists(path)) continue;
    plat::Picture pic;
    pic.width = 32;
    pic.height = 32;
    pic.hasAlpha = true;
    pic.pixels.resize(32 * 32 * 4);
    for (size_t i = 0; i < pic.pixels.size(); ++i) pic.pixels[i] = uint8_t(i * 7);
    plat::CreateFolder(folder);
    if (!plat::WriteTga(path, pic)) throw Finding("cannot write the fixed picture " + path);
  }
}

// One type loader with a prototype list of its own, emptied afterwards.
template <class Run>
void WithPrototypes(Run run) {
  ResetGameState();
  plat::ImageList images;
  TManager protos;
  protos.Images = &images;
  Prototypes = &protos;
  struct Restore {
    TManager& protos;
    ~Restore() {
      protos.Clear();
      FlushGraveyard();
      Prototypes = nullptr;
      ResetGameState();
    }
  } restore{protos};
  run(images, protos);
}

// Unit type: nothing in this loader throws; the prototype and its turrets are whole.
inline int ShipType(const uint8_t* data, size_t size) {
  const std::string folder = "./data/ships/1/";
  WriteTypePictures(folder,
                    {"rov", "hor", "dol", "anim1", "anim3", "turret1", "turret2", "buy", "nobuy"});
  WriteScratchFile(folder + "info.ini", data, size);
  WithPrototypes([&](plat::ImageList& images, TManager& protos) {
    LoadShipType(images, folder, 1);
    TShootingEnemy* p = ShipTypes[1];
    Check(p && protos.Contains(p), "no prototype for the unit type");
    Check(p->LayerCount == 3, "layer count is not the highest picture");
    Check(p->TurretCount == 2, "turret count is not the highest picture");
    Check(p->WeaponCount >= 0 && p->WeaponCount <= 5, "weapon count out of range");
    Check(p->RectCount >= 0 && p->RectCount <= MaxHitRects, "hit rectangle count out of range");
    for (int i = 1; i <= p->LayerCount; ++i) {
      const RSpriteLayer& l = p->Layers[i];
      if (l.Image) Check(l.FrameCount == l.Image->PatternCount(), "layer frames not the image's");
    }
    for (int i = 1; i <= p->TurretCount; ++i)
      Check(p->Turrets[i].Turret && protos.Contains(p->Turrets[i].Turret),
            "turret slot without its prototype");
    for (int i = 0; i < images.Count(); ++i)
      Check(images[i]->PatternWidth() > 0 && images[i]->PatternHeight() > 0,
            "image without pattern size");
  });
  return 0;
}

// Projectile type: a bad colour throws ConvertError by design; otherwise the prototype is whole.
inline int ProjectileType(const uint8_t* data, size_t size) {
  const std::string folder = "./data/projectiles/1/";
  WriteTypePictures(folder, {"shot", "death"});
  WriteScratchFile(folder + "info.ini", data, size);
  WithPrototypes([&](plat::ImageList& images, TManager& protos) {
    try {
      LoadProjectileType(images, folder, 1);
    } catch (const plat::ConvertError&) {
      return;
    }
    TStrela* p = ProjectileTypes[1];
    Check(p && protos.Contains(p), "no prototype for the projectile type");
    Check(p->HasDeathAnim, "death picture present but no death animation");
    Check(p->EmitterCount >= 0 && p->EmitterCount <= 5, "emitter count out of range");
    Check(p->ExplosionEmitterCount >= 0 && p->ExplosionEmitterCount <= 5,
          "burst emitter count out of range");
    for (int i = 1; i <= p->EmitterCount; ++i)
      Check(p->Emitters[i].Period >= 1, "trail emitter period below 1");
    Check(p->RectCount >= 0 && p->RectCount <= MaxHitRects, "hit rectangle count out of range");
  });
  return 0;
}

}  // namespace fuzz
