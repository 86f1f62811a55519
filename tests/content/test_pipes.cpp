// The content loaders given a named pipe in place of one of their files: each reads it as a
// missing file, at once, and leaves the pipe alone; a save into a pipe fails.
#include <gtest/gtest.h>

#include <functional>

#include "ContentFixture.h"
#include "Enemy.h"
#include "MapObjects.h"
#include "ObjektManager.h"
#include "PlayerShip.h"
#include "SaveGame.h"
#include "Strela.h"
#include "TypeLoader.h"
#include "XMLLoading.h"
#include "platform/Pipes.h"

using namespace content_test;

namespace {

// These paths have no leading ./ and serve for writing; the loaders get them with ./ in front, and
// the log names them that way.
const char* const kShip = "data/ships/1/";
const char* const kShot = "data/projectiles/2/";

void LayShip() {
  WriteFile(std::string(kShip) + "info.ini",
            "[Ship]\r\nx=16\r\ny=16\r\nName=Hawk\r\nLife=55\r\n[Buy]\r\nPrice=30\r\n"
            "[Anim1]\r\nx=8\r\ny=8\r\n[Turret1]\r\nx=8\r\ny=8\r\n");
  // The first letter picks out buy and nobuy, which are 48 wide; rov, hor and dol are 32 wide.
  for (const char* f : {"rov", "hor", "dol", "buy", "nobuy"})
    Tga(std::string(kShip) + f + ".tga", f[0] == 'b' || f[0] == 'n' ? 48 : 32, 16);
  Tga(std::string(kShip) + "anim1.tga", 16, 8);
  Tga(std::string(kShip) + "turret1.tga", 8, 8);
}

void LayShot() {
  WriteFile(std::string(kShot) + "info.ini",
            "[Projectile]\r\nx=4\r\ny=4\r\nDeathx=8\r\nDeathy=8\r\nDamage=35\r\n");
  Tga(std::string(kShot) + "shot.tga", 8, 4);
  Tga(std::string(kShot) + "death.tga", 16, 8);
}

// Name and length differ between the maps, so a result taken from map 1 when map 2 is gone would
// show as Map 1 with length 1000.
void LayMaps() {
  for (int n : {1, 2})
    WriteFile("data/files/mapy/" + std::to_string(n) + ".xml",
              "<mapa><jmeno><us>Map " + std::to_string(n) + "</us></jmeno><delka>" +
                  std::to_string(1000 * n) +
                  "</delka><objekt><vzdalenost>5</vzdalenost>"
                  "</objekt></mapa>");
}

void LayParts() {
  WriteFile("data/files/parts.xml",
            "<parts><pancir><maxarmor>40</maxarmor></pancir><motor/><zarizeni/></parts>");
}

// The maps come along because a record for mission 2 is accepted when that mission's map file
// exists. Equipment is 1 throughout, which fits the one-entry tables that Load sets up. The bytes
// are passed with their size, as the record holds zero bytes.
void LaySave() {
  LayMaps();
  RSaveGame rec;
  rec.Mission = 2;
  rec.MapName = "Map 2";
  rec.Money = 1234;
  rec.Armor = rec.Shield = rec.Engine = rec.Generator = rec.PrimaryKind = rec.SecondaryKind = 1;
  SaveBytes b = EncodeSaveRecord(rec);
  WriteFile("data/save/save3.sav", std::string(reinterpret_cast<char*>(b.data()), b.size()));
}

std::string Yes(bool b) {
  return b ? "yes" : "no";
}

// Each loader wrapper boils the loaded state down to a string, so two runs can be compared as a
// whole. The members are public so that the case table can form pointers such as &PipesTest::Ship;
// a test class derived from this one could not do that with protected members.
class PipesTest : public TypeLoaderTest {
 public:
  // A clean game folder and state for one run, its own log.
  void Fresh() {
    // Objects go first, then the images their pointers refer to. The data folder is removed with
    // any pipe the run before left in it, and the lay functions build it again.
    protos_.Clear();
    FlushGraveyard();
    images_.Clear();
    ClearSpawnList();
    ResetGameState();
    Language = 2;
    fs::remove_all("data");
    CloseLog();
    OpenLog("run.txt");
  }
  // The run's log lines without the first one and the summary.
  std::string RunLog() {
    // The end marker is looked for after CloseLog, so the log is closed before it is read. Another
    // log is opened at once, which keeps later lines out of run.txt.
    CloseLog();
    std::string all = ReadFile(dir_ / "run.txt");
    OpenLog("rest.txt");
    // With nothing logged between the first line and the summary, from equals to and the result is
    // empty.
    const size_t from = all.find("\r\n") + 2, to = all.find("Program vypnut!");
    return from < to && to != std::string::npos ? all.substr(from, to - from) : std::string();
  }

  // The string covers the name and life from the ini and the pictures as counts or yes and no. The
  // image count also shows a picture that was loaded but not attached to the type.
  std::string Ship() {
    LoadShipType(images_, std::string("./") + kShip, 1);
    const TShootingEnemy* p = ShipTypes[1];
    if (!p) return "no type";
    return p->Name + " life " + std::to_string(p->MaxHP) + ", sprite " +
           (p->Image ? std::to_string(p->Image->PatternCount()) : "none") + ", tilt " +
           Yes(p->HasTiltImages) + ", layers " + std::to_string(p->LayerCount) + " (" +
           Yes(p->Layers[1].Image) + "), turrets " + std::to_string(p->TurretCount) + ", buy " +
           Yes(p->BuyIcon) + "/" + Yes(p->NoBuyIcon) + ", images " +
           std::to_string(images_.Count());
  }
  std::string Shot() {
    LoadProjectileType(images_, std::string("./") + kShot, 2);
    const TStrela* p = ProjectileTypes[2];
    if (!p) return "no type";
    return "damage " + std::to_string(p->Damage) + ", sprite " + Yes(!p->NoImage) + ", death " +
           Yes(p->HasDeathAnim) + "/" + Yes(p->DeathImage) + ", images " +
           std::to_string(images_.Count());
  }
  std::string Map() {
    LoadMap("./data/files/mapy/2.xml");
    return LangText(CurrentMap.Name, 2) + " length " + std::to_string(CurrentMap.Length) +
           ", entries " + std::to_string(CurrentMap.ObjectCount);
  }
  std::string Parts() {
    LoadParts();
    return std::to_string(ArmorTypesCount) + " " + std::to_string(EngineTypesCount) + " " +
           std::to_string(UpgradeTypesCount) + " armor " + std::to_string(ArmorTypes[1].MaxArmor);
  }
  // Both ways into the save are tried: ReadSaveRecord parses and checks the file, and LoadGame
  // applies it as well. The counts of 1 let equipment of 1 pass, and LoadGame needs a PlayerShip
  // to write to. After a refusal, mission and money show the values from before the load.
  std::string Load() {
    ArmorTypesCount = ShieldTypesCount = EngineTypesCount = 1;
    GeneratorTypesCount = PrimaryTypesCount = SecondaryTypesCount = 1;
    // Freed with the prototypes by the next run.
    PlayerShip = new TPlayerShip(&protos_, plat::Point2{0, 0});
    const TPlayerShip& ship = *PlayerShip;
    RSaveGame rec;
    const bool read = ReadSaveRecord("./data/save/save3.sav", rec);
    const bool loaded = LoadGame("./data/save/save3.sav");
    const std::string got = "read " + Yes(read) + ", loaded " + Yes(loaded) + ", mission " +
                            std::to_string(CurrentMission) + ", money " +
                            std::to_string(ship.Money);
    return got;
  }
};

// One case: which file is swapped and which PipesTest method loads the folder. named is null where
// the log is checked just by being equal to that of the missing run.
struct PipeCase {
  const char* file;  // the file that is a pipe, missing or there
  void (*lay)();     // the game folder around it
  std::string (PipesTest::*load)();
  const char* named;  // what the log names when the file is there in neither form
};

TEST_F(PipesTest, APipeInPlaceOfAGameFileReadsAsAMissingFile) {
  const PipeCase cases[] = {
      {"data/ships/1/info.ini", LayShip, &PipesTest::Ship, nullptr},
      {"data/ships/1/rov.tga", LayShip, &PipesTest::Ship, "./data/ships/1/rov.tga"},
      {"data/ships/1/hor.tga", LayShip, &PipesTest::Ship, nullptr},
      {"data/ships/1/dol.tga", LayShip, &PipesTest::Ship, nullptr},
      {"data/ships/1/anim1.tga", LayShip, &PipesTest::Ship, "./data/ships/1/anim1.tga:"},
      {"data/ships/1/turret1.tga", LayShip, &PipesTest::Ship, nullptr},
      {"data/ships/1/buy.tga", LayShip, &PipesTest::Ship, nullptr},
      {"data/ships/1/nobuy.tga", LayShip, &PipesTest::Ship, nullptr},
      {"data/projectiles/2/info.ini", LayShot, &PipesTest::Shot, nullptr},
      {"data/projectiles/2/shot.tga", LayShot, &PipesTest::Shot, nullptr},
      {"data/projectiles/2/death.tga", LayShot, &PipesTest::Shot, nullptr},
      {"data/files/mapy/2.xml", LayMaps, &PipesTest::Map, nullptr},
      {"data/files/parts.xml", LayParts, &PipesTest::Parts, nullptr},
      {"data/save/save3.sav", LaySave, &PipesTest::Load, "./data/save/save3.sav"},
      // The save's mission has no map to play: the record is refused.
      {"data/files/mapy/2.xml", LaySave, &PipesTest::Load, "./data/save/save3.sav"},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.file);
    auto run = [&](int form) {  // 0 there, 1 missing, 2 a pipe
      Fresh();
      c.lay();
      testutil::PipeWatch watch;
      // A pipe takes the file's name, so the laid file has to go first in that form too.
      if (form > 0) fs::remove(c.file);
      if (form == 2) {
        EXPECT_TRUE(watch.Add(c.file));
      }
      std::string got = (this->*c.load)();
      // The log is part of the comparison: a pipe must give the same messages as a missing file.
      got += "\n" + RunLog();
      EXPECT_EQ(watch.Held(), 0) << "the loader waited for a writer on the pipe";
      if (form == 2) {
        EXPECT_TRUE(testutil::IsPipe(c.file));
      }
      return got;
    };
    const std::string there = run(0), missing = run(1), pipe = run(2);
    // The loader reads the file: without it, it makes something else of the folder.
    EXPECT_NE(there, missing);
    EXPECT_EQ(pipe, missing);
    if (c.named) {
      EXPECT_NE(pipe.find(c.named), std::string::npos) << pipe;
    }
  }
}

TEST_F(PipesTest, SaveIntoAPipeFailsAndLeavesIt) {
  testutil::PipeWatch watch;
  ASSERT_TRUE(watch.Add("data/save/save3.sav"));
  PlayerShip = new TPlayerShip(&protos_, plat::Point2{0, 0});
  CurrentMission = 1;
  EXPECT_FALSE(SaveGame("./data/save/save3.sav"));
  EXPECT_TRUE(testutil::IsPipe("data/save/save3.sav"));
  int entries = 0;
  // Counts entries of any kind, since the pipe is not a regular file.
  for (const auto& e : fs::directory_iterator("data/save")) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1);  // no temporary file left beside it
  const auto log = LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("./data/save/save3.sav"), std::string::npos) << log[0];
  EXPECT_EQ(watch.Held(), 0);
  // The ship belongs to protos_, so this just drops the global pointer to it.
  PlayerShip = nullptr;
}

}  // namespace
