// The game folder made by korvatan-gen (build target gamedata) loads whole with the game's own
// loaders: every type, the parts file, the maps, the archive's fonts and images, the sounds.
#include <gtest/gtest.h>

#include <set>

#include "Archive.h"
#include "ContentFixture.h"
#include "Data.h"
#include "Enemy.h"
#include "Files.h"
#include "Images.h"
#include "MapObjects.h"
#include "ObjektManager.h"
#include "Strela.h"
#include "Turret.h"
#include "TypeLoader.h"
#include "XMLLoading.h"

using namespace content_test;

namespace {

// The build's own output. The tests work on a copy of it, so what they write, such as the log,
// does not end up there.
const fs::path kGame = fs::path(KORVATAN_BINARY_DIR) / "game";

// Loads the generated folder anew for each test, in the temporary folder of ContentTest. It sets
// up its own image list and prototype list, then fills them from the archive first and from the
// type folders after that. The tests read the results from the global type tables, from images_
// and from fonts_.
class GeneratedTest : public ContentTest {
 protected:
  void SetUp() override {
    // Checked before anything else, so that an unbuilt folder is reported by this message and not
    // by a failed copy.
    ASSERT_TRUE(fs::exists(kGame / "database.vtdb"))
        << "no generated game folder at " << kGame << ": build the gamedata target first";
    ContentTest::SetUp();
    // The base class has just made dir_ the working directory, so the relative paths used from
    // here on lead into the copy. Overwriting lets the copy go on if a file of the same name is
    // already there.
    fs::copy(kGame, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    protos_.Images = &images_;
    Prototypes = &protos_;
    ASSERT_EQ(archive_.Open("database.vtdb"), 0);
    // Records are taken in archive order, and two tests lean on that: fonts_ keeps the order of
    // the font records, and the archive's images enter images_ before those of the unit types,
    // which the IndexOf comparison checks.
    for (int i = 0; i < archive_.RecordCount(); ++i) {
      if (archive_.Kind(i) == plat::RecordKind::Font) {
        plat::FontRecord f;
        ASSERT_EQ(archive_.ReadFont(i, f), 0) << archive_.RecordName(i);
        fonts_.push_back(f);
      } else {
        plat::ImageRecord rec;
        ASSERT_EQ(archive_.ReadImage(i, rec), 0) << archive_.RecordName(i);
        // AddFromRecord has to succeed here, or a later lookup by name would fail without showing
        // which record was the cause.
        ASSERT_TRUE(images_.AddFromRecord(rec)) << rec.name;
      }
    }
    LoadParts();
    LoadShipTypeFolders(images_);
    LoadProjectileTypeFolders(images_);
  }
  void TearDown() override {
    // The map's objects and the prototypes go while the log is still open and the temporary folder
    // still exists; the base class closes and leaves them last. Prototypes is reset because it
    // points to a member of this fixture, which is about to be destroyed.
    ClearSpawnList();
    protos_.Clear();
    FlushGraveyard();
    Prototypes = nullptr;
    ContentTest::TearDown();
  }

  // Every byte of the text has a glyph in every font (a space needs only an advance).
  void ExpectCovered(const std::string& text, const std::string& where) {
    // The loop variable is an unsigned char because it serves as an index: a byte such as 0xE1
    // must give 225, where a signed char would give a negative number. EXPECT lets the loops run
    // on, so one run lists all the gaps.
    for (size_t f = 0; f < fonts_.size(); ++f)
      for (unsigned char c : text) {
        const plat::Glyph& g = fonts_[f].glyphs[c];
        bool ok = c == ' ' ? g.advance > 0 : (g.width > 0 && g.advance > 0);
        EXPECT_TRUE(ok) << "font " << f << " lacks byte " << int(c) << " of " << where;
      }
  }

  // The range is tested before the table is read, so a kind of 0 or one above MaxPrototypes yields
  // false instead of an access outside it. A loaded type without a picture counts as missing too.
  bool ProjectileExists(int kind) const {
    return kind >= 1 && kind <= MaxPrototypes && ProjectileTypes[kind] != nullptr &&
           !ProjectileTypes[kind]->NoImage;
  }

  plat::ArchiveReader archive_;
  std::vector<plat::FontRecord> fonts_;
  plat::ImageList images_;
  // Declared after images_, to which it holds a pointer, so that it is destroyed first.
  TManager protos_;
};

TEST_F(GeneratedTest, FiveFontsCoverAsciiAndTheCzechLetters) {
  // Fatal, because the checks below index fonts_ up to 4.
  ASSERT_EQ(fonts_.size(), 5u);
  // The fonts come first in the archive, so their indexes are 0 to 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(archive_.Kind(i), plat::RecordKind::Font);
  std::string all;
  // Covers the printable ASCII range, 0x20 to 0x7E, which is 95 characters.
  for (int c = 0x20; c < 0x7F; ++c) all += char(c);
  // Each letter is a single byte, since ExpectCovered looks up one glyph per byte. Writing them as
  // UTF-8 would test the glyphs of the separate bytes instead.
  all +=
      "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E"
      "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E";
  ExpectCovered(all, "the letters");
  for (const auto& f : fonts_) {
    EXPECT_EQ(f.glyphs[13].advance, 0) << f.name << ": a carriage return must not move the pen";
    EXPECT_GT(f.height, 10) << f.name;
  }
  EXPECT_LT(fonts_[4].height, fonts_[0].height);
  EXPECT_GT(fonts_[2].height, fonts_[1].height);
}

TEST_F(GeneratedTest, ArchiveHoldsEveryInterfaceImageWithItsPatterns) {
  // The numbers are lower bounds: an image with more patterns than listed still passes.
  const std::pair<const char*, int> minPatterns[] = {{"main_back", 12},
                                                     {"tech_back", 12},
                                                     {"menu_back", 12},
                                                     {"death_back", 12},
                                                     {"win_back", 12},
                                                     {"menu_item", 5},
                                                     {"menu_item_active", 5},
                                                     {"menu_text_main", 1},
                                                     {"menu_text_tech", 1},
                                                     {"menu_text_mission", 1},
                                                     {"main_active", 1},
                                                     {"main_flags", 4},
                                                     {"main_checkbox", 2},
                                                     {"main_submenu", 8},
                                                     {"docs_item", 1},
                                                     {"menu_mission_line", 4},
                                                     {"menu_mission_start", 2},
                                                     {"tech_sign_techlevel", 1},
                                                     {"tech_item_active", 1},
                                                     {"tech_buy", 1},
                                                     {"tech_sell", 1},
                                                     {"cursor", 2},
                                                     {"zamerovac", 2},
                                                     {"strela", 1},
                                                     {"turret", 1},
                                                     {"particles", 16},
                                                     {"sh1", 1},
                                                     {"b1", 1},
                                                     {"b2", 1},
                                                     {"b3", 1},
                                                     {"b4", 1},
                                                     {"b5", 1},
                                                     {"interface_w1", 1},
                                                     {"interface_w2", 1},
                                                     {"S", 1},
                                                     {"C", 1},
                                                     {"SPECIAL_PlayerShip", 1},
                                                     {"SPECIAL_PlayerShip_turret1", 1}};
  for (auto [name, count] : minPatterns) {
    plat::Image* img = images_.Find(name);
    // Fatal because the next line uses the pointer. It also means that the lookups further down,
    // whose names are all in the table, need no null test of their own.
    ASSERT_NE(img, nullptr) << name;
    EXPECT_GE(img->PatternCount(), count) << name;
  }
  // A width of 1024 in tiles of 256 makes 4 columns, so the 12 patterns demanded above fill 3
  // rows.
  for (const char* bg : {"main_back", "tech_back", "menu_back", "death_back", "win_back"}) {
    plat::Image* img = images_.Find(bg);
    EXPECT_EQ(img->Width(), 1024) << bg;
    EXPECT_EQ(img->Height(), 768) << bg;
    EXPECT_EQ(img->PatternWidth(), 256) << bg;
  }
  EXPECT_EQ(images_.Find("menu_item")->PatternHeight(), 55);
  EXPECT_EQ(images_.Find("main_submenu")->PatternWidth(), 160);
  EXPECT_EQ(images_.Find("zamerovac")->PatternWidth(), 32);
  // The star streaks show the image right before "sh1".
  EXPECT_GT(images_.IndexOf("sh1"), 0);
  // The emplacement's picture comes from unit type 1, not from the archive.
  EXPECT_GT(images_.IndexOf("SPECIAL_PlayerShip"), images_.IndexOf("sh1"));
}

TEST_F(GeneratedTest, UnitTypesLoadWithTheirPictures) {
  // The checks at the end use types 1, 2, 9 and 10 by number, so fewer than ten would make them
  // read entries that were not loaded.
  ASSERT_GE(ShipTypesCount, 10);
  for (int i = 1; i <= ShipTypesCount; ++i) {
    TShootingEnemy* t = ShipTypes[i];
    ASSERT_NE(t, nullptr) << "type " << i;
    ASSERT_NE(t->Image, nullptr) << "type " << i << " " << t->Name;
    // The main picture bears the unit's bare name, and the other pictures add a suffix to it. That
    // is how the lookups below build theirs, for example "SPECIAL_PlayerShip_turret1" for the
    // first turret of type 1.
    EXPECT_EQ(t->Image->Name(), t->Name);
    for (int l = 1; l <= t->LayerCount; ++l)
      EXPECT_NE(t->Layers[l].Image, nullptr) << t->Name << " layer " << l;
    for (int k = 1; k <= t->TurretCount; ++k)
      EXPECT_NE(images_.Find(t->Name + "_turret" + std::to_string(k)), nullptr)
          << t->Name << " turret " << k;
    // The flag only tells that both tilt files exist, not that they could be read, so the images
    // themselves are looked up as well.
    if (t->HasTiltImages) {
      EXPECT_NE(images_.Find(t->Name + "_hor"), nullptr) << t->Name;
      EXPECT_NE(images_.Find(t->Name + "_dol"), nullptr) << t->Name;
    }
    // A Level above 0 marks a unit that can be bought, which therefore needs an icon for both
    // states.
    if (t->Level > 0) {
      EXPECT_NE(t->BuyIcon, nullptr) << t->Name;
      EXPECT_NE(t->NoBuyIcon, nullptr) << t->Name;
      EXPECT_EQ(t->Score, 0) << t->Name << ": a bought unit must not pay when it dies";
    }
    if (t->Friendly || t->Neutral) {
      EXPECT_EQ(t->Score, 0) << t->Name;
    }
  }
  // The numbers the game hard-wires.
  EXPECT_EQ(ShipTypes[1]->Name, "SPECIAL_PlayerShip");
  EXPECT_GE(ShipTypes[1]->TurretCount, 2);
  EXPECT_TRUE(ShipTypes[2]->Friendly);
  EXPECT_TRUE(ShipTypes[2]->DefeatDeath);
  EXPECT_TRUE(ShipTypes[9]->Neutral);
  EXPECT_TRUE(ShipTypes[10]->Behind);
  // The emplacement's turrets fire only on the player's command.
  for (int k = 1; k <= ShipTypes[1]->TurretCount; ++k)
    EXPECT_GE(ShipTypes[1]->Turrets[k].Turret->Weapons[1].ReloadTime, 500000);
}

TEST_F(GeneratedTest, EveryNamedProjectileKindExists) {
  // Tested by number and apart from the set below, so these thirteen must exist even if no type or
  // part names them.
  for (int k = 1; k <= 13; ++k) EXPECT_TRUE(ProjectileExists(k)) << "projectile type " << k;
  // A set, so a kind shared by many weapons is checked and reported once.
  std::set<int> named;
  for (int i = 1; i <= ShipTypesCount; ++i) {
    TShootingEnemy* t = ShipTypes[i];
    for (int w = 1; w <= t->WeaponCount; ++w) named.insert(t->Weapons[w].Kind);
    for (int k = 1; k <= t->TurretCount; ++k) named.insert(t->Turrets[k].Turret->Weapons[1].Kind);
    // ExplodeKind matters only when there is something to throw out, so a unit with an
    // ExplodeCount of 0 may hold any value there.
    if (t->ExplodeCount > 0) named.insert(t->ExplodeKind);
  }
  // Goes through all loaded projectile types and not just the named ones. A chain in which one
  // burst releases a kind that bursts again is thus covered without following it. Empty slots are
  // null and skipped.
  for (int k = 1; k <= MaxPrototypes; ++k)
    if (ProjectileTypes[k] && ProjectileTypes[k]->ExplodeCount > 0)
      named.insert(ProjectileTypes[k]->ExplodeKind);
  // Only the first shot of a primary weapon is looked at, as only the first weapon of a turret is
  // above.
  for (int p = 1; p <= PrimaryTypesCount; ++p) named.insert(PrimaryTypes[p].Shots[1].Kind);
  for (int s = 1; s <= SecondaryTypesCount; ++s) named.insert(SecondaryTypes[s].Kind);
  // A kind of 0 in the set fails here, because ProjectileExists accepts nothing below 1.
  for (int k : named) EXPECT_TRUE(ProjectileExists(k)) << "kind " << k << " is named";
}

TEST_F(GeneratedTest, PartsFileHasTheEquipmentAndNineRisingUpgrades) {
  EXPECT_GE(ArmorTypesCount, 1);
  EXPECT_GE(ShieldTypesCount, 1);
  EXPECT_GE(EngineTypesCount, 1);
  EXPECT_GE(GeneratorTypesCount, 2);
  EXPECT_GE(PrimaryTypesCount, 2);
  EXPECT_GE(SecondaryTypesCount, 2);
  // Exact and fatal, unlike the counts above, because the loop below reads entries 1 to 9.
  ASSERT_EQ(UpgradeTypesCount, 9);
  EXPECT_GT(ArmorTypes[1].MaxArmor, 0);
  EXPECT_GT(GeneratorTypes[2].MaxEnergy, GeneratorTypes[1].MaxEnergy);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_GT(PrimaryTypes[p].EnergyUsage, 0);
    // Even the first generator, when full, must cover the usage of both weapons: with a MaxEnergy
    // of 100, a usage of 100 passes and 101 fails.
    EXPECT_LE(PrimaryTypes[p].EnergyUsage, GeneratorTypes[1].MaxEnergy);
  }
  for (int i = 1; i <= 9; ++i) {
    const partZarizeni& u = UpgradeTypes[i];
    for (int l = 0; l < 2; ++l) {
      EXPECT_FALSE(u.Name[size_t(l)].empty()) << "upgrade " << i;
      EXPECT_FALSE(u.Desc[size_t(l)].empty()) << "upgrade " << i;
      ExpectCovered(u.Name[size_t(l)] + u.Desc[size_t(l)], "upgrade " + std::to_string(i));
    }
    // The comparison starts at the second upgrade, as the first has no predecessor. Equal Tech
    // values fail, so the order has to rise strictly.
    if (i > 1) {
      EXPECT_GT(u.Tech, UpgradeTypes[i - 1].Tech) << "upgrade " << i;
    }
  }
}

TEST_F(GeneratedTest, MapsNameOnlyLoadedTypesAndEndWithTheBoss) {
  for (int n = 1; n <= 3; ++n) {
    std::string file = "./data/files/mapy/" + std::to_string(n) + ".xml";
    ASSERT_TRUE(fs::exists(file)) << file;
    // Empties the list left by the map before, so that the walk below sees the objects of this map
    // alone.
    ClearSpawnList();
    LoadMap(file);
    for (int l = 0; l < 2; ++l) {
      EXPECT_FALSE(CurrentMap.Name[size_t(l)].empty()) << file;
      EXPECT_FALSE(CurrentMap.Desc[size_t(l)].empty()) << file;
      EXPECT_FALSE(CurrentMap.Task[size_t(l)].empty()) << file;
      ExpectCovered(
          CurrentMap.Name[size_t(l)] + CurrentMap.Desc[size_t(l)] + CurrentMap.Task[size_t(l)],
          file);
    }
    EXPECT_GT(CurrentMap.Length, 0) << file;
    EXPECT_GT(CurrentMap.DefaultSpeed, 0) << file;
    EXPECT_GT(CurrentMap.ObjectCount, 10) << file;
    // Ends up as the tail of the list, which for mission 3 must be the boss. It stays null if the
    // map placed nothing, and the fatal check after the loop catches that before the pointer is
    // used.
    TObj* last = nullptr;
    for (TObj* o = SpawnList; o; o = o->Next) {
      // Together with the next check this keeps Kind a valid index into the loaded part of
      // ShipTypes, which starts at 1.
      EXPECT_GE(o->Kind, 1) << file;
      EXPECT_LE(o->Kind, ShipTypesCount) << file;
      EXPECT_GE(o->Trigger, 0) << file;
      EXPECT_LE(o->Trigger, 9) << file;
      last = o;
    }
    ASSERT_NE(last, nullptr);
    if (n == 3) {
      EXPECT_EQ(last->Kind, 5) << "mission 3 ends with the mothership";
      EXPECT_GT(last->StopAt, 0);
    }
    std::string base = "./data/parallax/" + std::to_string(n);
    EXPECT_TRUE(fs::exists("./data/space/" + std::to_string(n) + ".jpg"));
    EXPECT_TRUE(fs::exists(base + "_back_down.png"));
    EXPECT_TRUE(fs::exists(base + "_front_down.png"));
  }
  // After the last map the campaign wraps to map 1.
  EXPECT_FALSE(fs::exists("./data/files/mapy/4.xml"));
}

TEST_F(GeneratedTest, EverySoundNamedExists) {
  // These two are put in by hand, so they are required even if no loaded type names them.
  std::set<std::string> named = {"exploze2.wav", "bonus.wav"};
  for (int i = 1; i <= ShipTypesCount; ++i) named.insert(ShipTypes[i]->DestroySound);
  for (int k = 1; k <= MaxPrototypes; ++k)
    if (ProjectileTypes[k]) {
      // A projectile may have no sound; its name is then empty and is left out of the set.
      if (!ProjectileTypes[k]->CreateSound.empty()) named.insert(ProjectileTypes[k]->CreateSound);
      if (!ProjectileTypes[k]->DestroySound.empty()) named.insert(ProjectileTypes[k]->DestroySound);
    }
  for (const std::string& s : named) EXPECT_TRUE(fs::exists("./data/sfx/" + s)) << s;
  EXPECT_TRUE(fs::exists("./data/music/menu.ogg"));
  EXPECT_TRUE(fs::exists("./data/music/mapa.ogg"));
  EXPECT_TRUE(fs::is_directory("./data/save"));
  EXPECT_FALSE(fs::exists("./setup.txt"));
}

}  // namespace
