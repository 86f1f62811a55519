/*
 * Writes small ini files and TGA pictures into a data folder, runs the type loaders on them and
 * checks the prototypes that land in ShipTypes and ProjectileTypes. The ini text and pictures come
 * first, then the load call, then checks on the slot, on the image list images_, on the prototype
 * list protos_ and on the log. Single-folder tests call LoadShipType or LoadProjectileType with an
 * explicit slot number, while the scan tests let the folder names decide the slots. Much of the
 * checking concerns what a missing key, an empty section, an unconvertible value or an absent
 * picture leaves behind.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "ContentFixture.h"
#include "Enemy.h"
#include "Errors.h"
#include "Images.h"
#include "ObjektManager.h"
#include "Picture.h"
#include "Strela.h"
#include "Turret.h"
#include "TypeLoader.h"

using namespace content_test;

namespace {

// Turret angles are given in whole degrees in the ini file but held in radians, so the expected
// values below are written as degrees * kPi / 180. Weapon angles stay in degrees.
constexpr double kPi = std::numbers::pi;

// Adds nothing to the fixture; it gives these tests their own suite name. The list images_, the
// list protos_ and helpers such as Tga, WriteFile and LogLines are inherited.
class TypesTest : public TypeLoaderTest {};

// The result is never below 2, so 1, 0 and negative sizes all give 2. An exact power stays as it
// is (64 gives 64), and one more pixel doubles it (65 gives 128).
TEST(TextureSize, SmallestPowerOfTwoNotBelowThePattern) {
  const std::pair<int, int> cases[] = {{1, 2},   {2, 2},    {3, 4},     {16, 16}, {48, 64},
                                       {64, 64}, {65, 128}, {100, 128}, {0, 2},   {-5, 2}};
  for (auto [s, t] : cases) EXPECT_EQ(TextureSize(s), t) << s;
}

// Leading zeros are dropped, so "007", "07" and "7" all name slot 7, and a leading $ marks
// hexadecimal ("$10" is 16). A trailing blank makes the name no number. Negative numbers do
// convert here; the range check belongs to the folder scan.
TEST(TypeFolderNumber, WholeNameMustBeAnInteger) {
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"007", 7}, {"7", 7}, {"07", 7},  {"$10", 16}, {"ship2", {}}, {".", {}},
      {"..", {}}, {"", {}}, {"7 ", {}}, {"1.5", {}}, {"-3", -3},    {"info.ini", {}}};
  for (auto& [name, n] : cases) EXPECT_EQ(TypeFolderNumber(name), n) << name;
}

// A folder holding nothing but rov.tga still gives a complete prototype. The sprite is registered
// under the type's name, so both carry the default "NoName".
TEST_F(TypesTest, UnitTypeWithoutInfoFileTakesEveryDefault) {
  Tga("data/ships/1/rov.tga", 16, 16);
  LoadShipType(images_, "./data/ships/1/", 1);
  TShootingEnemy* p = ShipTypes[1];
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(protos_.Contains(p));
  EXPECT_EQ(p->Name, "NoName");
  ASSERT_NE(p->Image, nullptr);
  EXPECT_EQ(p->Image->Name(), "NoName");
  EXPECT_EQ(p->Image->PatternWidth(), 16);
  EXPECT_EQ(p->MaxHP, 20);
  EXPECT_DOUBLE_EQ(p->HP, 20.0);
  EXPECT_FLOAT_EQ(p->MaxVX, 3.0f);
  // Acceleration is not a key of its own but is derived from the top speed: a twentieth of it
  // horizontally and a seventieth vertically.
  EXPECT_FLOAT_EQ(p->AccelX, 3.0f / 20);
  EXPECT_FLOAT_EQ(p->MaxVY, 2.0f);
  EXPECT_FLOAT_EQ(p->AccelY, 2.0f / 70);
  EXPECT_EQ(p->Score, 100);
  EXPECT_EQ(p->DestroySound, "exploze2.wav");
  EXPECT_EQ(p->ExplodeKind, 1);
  EXPECT_EQ(p->ExplodeCount, 1);
  EXPECT_TRUE(p->Randomize);
  EXPECT_TRUE(p->Trash);
  EXPECT_EQ(p->FrameTime, 10);
  EXPECT_FALSE(p->PatternRepeat);
  EXPECT_EQ(p->Price, 0);
  EXPECT_EQ(p->BuyKey, 1);
  EXPECT_EQ(p->Level, 0);
  EXPECT_EQ(p->WeaponCount, 0);
  EXPECT_EQ(p->LayerCount, 0);
  EXPECT_EQ(p->TurretCount, 0);
  EXPECT_EQ(p->RectCount, 0);
  EXPECT_FALSE(p->HasTiltImages);
  EXPECT_EQ(p->BuyIcon, nullptr);
  // The main sprite is the one picture in the folder, so optional pictures that do not exist must
  // leave no entry in the list.
  EXPECT_EQ(images_.Count(), 1);
}

// Sets nearly every section at once, and mixes in values that do not convert, gaps in the
// numbering and pictures without sections. A change to one parsing rule can therefore show up in
// several blocks below.
TEST_F(TypesTest, FullUnitType) {
  const std::string dir = "data/ships/3/";
  // Numbers with a fraction use a decimal comma: Speedx=2,5 is read as 2.5, whereas Speedy=1.5
  // does not convert. Section and key names match in any case, as [collidearea5] with X=1 shows.
  WriteFile(dir + "info.ini",
            "[Ship]\r\nx=32\r\ny=24\r\nName=Hawk\r\nLife=55\r\nSpeedx=2,5\r\nSpeedy=1.5\r\n"
            "Score=$20\r\nDestroySound=boom.wav\r\nGround=2\r\nAsteroid=1\r\nNeutral=0\r\n"
            "ShowHitpoints=7\r\nDefeatDeath=true\r\nFriendly=1\r\nBehind=0\r\n"
            "PatternDelay=4\r\nPatternRepeat=1\r\nCollideDeath=3\r\n"
            "[Explode]\r\nKind=3\r\nCount=4\r\nrandomize=0\r\n"
            "[Buy]\r\nPrice=30\r\nKey=2\r\nLevel=1\r\n"
            "[CollideArea3]\r\nx=2\r\ny=3\r\nw=10\r\nh=5\r\n"
            "[CollideArea4]\r\n"
            "[collidearea5]\r\nX=1\r\n"
            "[Weapon2]\r\nx=5\r\ny=6\r\nkind=4\r\nrowreloadtime=41\r\nshotsinrow=3\r\n"
            "reloadtime=7\r\nAngle=90,5\r\nAngleRand=10\r\nDirection=0\r\n"
            "[Anim1]\r\nposx=1\r\n"
            "[Anim2]\r\nx=8\r\ny=8\r\nposx=3\r\nposy=4\r\nframetime=6\r\nframeback=1\r\n"
            "framerepeat=1\r\nEffect=1\r\n"
            "[Turret1]\r\nposx=10\r\nposy=11\r\nBehind=1\r\nwx=2\r\nwy=3\r\nkind=5\r\n"
            "rowreloadtime=20\r\nshotsinrow=4\r\nreloadtime=6\r\nAngleRand=8\r\n"
            "MinAngle=45,5\r\nMaxAngle=200\r\nAngleVel=0,1\r\n"
            "[Turret2]\r\nMirrorMinAngle=10\r\nMirrorMaxAngle=20\r\n"
            "[Turret3]\r\nx=16\r\ny=16\r\n");
  Tga(dir + "rov.tga", 64, 24);  // two patterns
  Tga(dir + "hor.tga", 32, 24);  // dol.tga missing: no tilt pictures used
  Tga(dir + "anim2.tga", 24, 8);
  Tga(dir + "turret1.tga", 64, 64);
  Tga(dir + "turret3.tga", 32, 16);
  Tga(dir + "buy.tga", 48, 48);
  Tga(dir + "nobuy.tga", 48, 48);
  // The folder is passed with its trailing slash, because the loader appends file names such as
  // info.ini directly to it.
  LoadShipType(images_, "./" + dir, 3);

  TShootingEnemy* p = ShipTypes[3];
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "Hawk");
  // The lookup by "hawk" finds the sprite named "Hawk", so image names are compared without regard
  // to case.
  ASSERT_EQ(p->Image, images_.Find("hawk"));
  EXPECT_EQ(p->Image->PatternWidth(), 32);
  EXPECT_EQ(p->Image->PatternHeight(), 24);
  EXPECT_EQ(p->Image->VisibleWidth(), 32);
  // The pattern count follows from picture and pattern size: 64 / 32 = 2 across and 24 / 24 = 1
  // down.
  EXPECT_EQ(p->Image->PatternCount(), 2);
  EXPECT_NE(images_.Find("Hawk_hor"), nullptr);
  EXPECT_EQ(images_.Find("Hawk_dol"), nullptr);
  // One tilt picture is registered even without its partner, but the flag needs both, so Hawk_hor
  // exists while HasTiltImages stays false.
  EXPECT_FALSE(p->HasTiltImages);
  EXPECT_EQ(p->MaxHP, 55);
  EXPECT_FLOAT_EQ(p->MaxVX, 2.5f);
  // 2.5 / 20 = 0.125, taken from the speed in the file and not from the default 3.
  EXPECT_FLOAT_EQ(p->AccelX, 0.125f);
  EXPECT_FLOAT_EQ(p->MaxVY, 2.0f);  // a decimal point gives the default
  // $20 is hexadecimal, hence 32.
  EXPECT_EQ(p->Score, 32);
  EXPECT_EQ(p->DestroySound, "boom.wav");
  EXPECT_EQ(p->Ground, 2);
  EXPECT_TRUE(p->Asteroid);
  EXPECT_FALSE(p->Neutral);
  // A flag is read as a number and any non-zero value sets it, here 7. That is also why the word
  // "true" further down does not set DefeatDeath.
  EXPECT_TRUE(p->ShowHitpoints);
  EXPECT_FALSE(p->DefeatDeath);  // a word does not convert
  EXPECT_TRUE(p->Friendly);
  EXPECT_EQ(p->FrameTime, 4);
  EXPECT_TRUE(p->PatternRepeat);
  EXPECT_EQ(p->CollideDeath, 3);
  EXPECT_EQ(p->ExplodeKind, 3);
  EXPECT_EQ(p->ExplodeCount, 4);
  EXPECT_FALSE(p->Randomize);
  EXPECT_TRUE(p->Trash);
  EXPECT_EQ(p->Price, 30);
  EXPECT_EQ(p->BuyKey, 2);
  EXPECT_EQ(p->Level, 1);
  ASSERT_NE(p->BuyIcon, nullptr);
  EXPECT_EQ(p->BuyIcon->Name(), "Hawk_buy");
  EXPECT_EQ(p->BuyIcon->PatternWidth(), 48);
  // The picture for the shop is registered without an alpha channel.
  EXPECT_FALSE(p->BuyIcon->HasAlpha());
  ASSERT_NE(p->NoBuyIcon, nullptr);
  EXPECT_EQ(p->NoBuyIcon->Name(), "Hawk_nobuy");

  // Hit rectangles compacted: section 3 is rectangle 1, the empty section 4 is absent.
  ASSERT_EQ(p->RectCount, 2);
  // The file gives position and size, but the rectangle stores edges: right = 2 + 10 = 12 and
  // bottom = 3 + 5 = 8. Index 0 is not used.
  EXPECT_EQ(p->Rects[1].left, 2);
  EXPECT_EQ(p->Rects[1].top, 3);
  EXPECT_EQ(p->Rects[1].right, 12);
  EXPECT_EQ(p->Rects[1].bottom, 8);
  EXPECT_EQ(p->Rects[2].left, 1);
  // Section 5 gives no w, which counts as 0, so the right edge equals the left one.
  EXPECT_EQ(p->Rects[2].right, 1);

  // Weapon slots not compacted.
  EXPECT_EQ(p->WeaponCount, 1);
  const RWeapon& w = p->Weapons[2];
  EXPECT_EQ(w.X, 5);
  EXPECT_EQ(w.Y, 6);
  EXPECT_EQ(w.Kind, 4);
  EXPECT_EQ(w.RowReloadTime, 41);
  // Both timers start at half their period with integer division: 41 / 2 = 20 for the pause and 7
  // / 2 = 3 for the reload.
  EXPECT_EQ(w.PauseTimer, 20);
  EXPECT_EQ(w.ShotsInRow, 3);
  EXPECT_EQ(w.ReloadTime, 7);
  EXPECT_EQ(w.ReloadTimer, 3);
  EXPECT_DOUBLE_EQ(w.Angle, 90.5);
  EXPECT_EQ(w.AngleRand, 10);
  EXPECT_EQ(w.Direction, 0);
  // Slot 1 has no section and keeps the value of a default-constructed RWeapon.
  EXPECT_EQ(p->Weapons[1].Kind, RWeapon{}.Kind);

  // Layers: anim2.tga alone gives two layers; layer 1 has a section but no picture.
  EXPECT_EQ(p->LayerCount, 2);
  EXPECT_EQ(p->Layers[1].Image, nullptr);
  EXPECT_EQ(p->Layers[1].FrameCount, 0);
  EXPECT_EQ(p->Layers[1].PosX, 1);
  // [Anim1] gives posx alone, so the remaining fields show the defaults of a layer section: PosY
  // 20, FrameTime 3 and DrawFx 0x211.
  EXPECT_EQ(p->Layers[1].PosY, 20);
  EXPECT_EQ(p->Layers[1].FrameTime, 3);
  EXPECT_EQ(p->Layers[1].DrawFx, 0x211);
  const RSpriteLayer& l = p->Layers[2];
  ASSERT_NE(l.Image, nullptr);
  EXPECT_EQ(l.Image->Name(), "Hawk_anim2");
  EXPECT_EQ(l.Image->PatternWidth(), 8);
  // A 24 x 8 picture cut into 8 x 8 patterns gives 24 / 8 = 3 frames.
  EXPECT_EQ(l.FrameCount, 3);
  EXPECT_EQ(l.PosX, 3);
  EXPECT_EQ(l.PosY, 4);
  EXPECT_EQ(l.FrameTime, 6);
  EXPECT_TRUE(l.FrameBack);
  EXPECT_TRUE(l.FrameRepeat);
  // Effect=1 is what turns the default 0x211 of layer 1 into 0x511.
  EXPECT_EQ(l.DrawFx, 0x511);
  EXPECT_EQ(l.Frame, 0);
  EXPECT_EQ(l.FrameTimer, 0);

  // Turrets: turret3.tga is the highest picture, so three turret prototypes.
  ASSERT_EQ(p->TurretCount, 3);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(p->Turrets[i].Turret, nullptr) << i;
    EXPECT_TRUE(protos_.Contains(p->Turrets[i].Turret)) << i;
  }
  // The unit itself plus its three turrets: each turret is a prototype of its own in the shared
  // list, including turret 2, which has no picture.
  EXPECT_EQ(protos_.Count(), 4);
  EXPECT_EQ(images_.Find("Hawk_turret1")->PatternWidth(), 64);  // default size
  EXPECT_EQ(images_.Find("Hawk_turret3")->PatternWidth(), 16);
  EXPECT_EQ(images_.Find("Hawk_turret2"), nullptr);
  const RTurretMount& m1 = p->Turrets[1];
  EXPECT_EQ(m1.PosX, 10);
  EXPECT_EQ(m1.PosY, 11);
  EXPECT_TRUE(m1.Behind);
  const TTurret& t1 = *m1.Turret;
  EXPECT_EQ(t1.Weapons[1].X, 2);
  EXPECT_EQ(t1.Weapons[1].Y, 3);
  EXPECT_EQ(t1.Weapons[1].Kind, 5);
  EXPECT_EQ(t1.Weapons[1].RowReloadTime, 20);
  EXPECT_EQ(t1.Weapons[1].ShotsInRow, 4);
  EXPECT_EQ(t1.Weapons[1].ReloadTime, 6);
  EXPECT_EQ(t1.Weapons[1].AngleRand, 8);
  // Unlike the weapon slots of the unit, a turret's timers are not preset to half their period;
  // they stay at 0 although reload times are given.
  EXPECT_EQ(t1.Weapons[1].PauseTimer, 0);
  EXPECT_EQ(t1.Weapons[1].ReloadTimer, 0);
  EXPECT_TRUE(t1.AngleLimited);  // MinAngle present even though 45,5 is no integer
  // 45,5 fails as an integer, so the default of 90 degrees is used. AngleVel is a fractional value
  // and does accept its comma.
  EXPECT_DOUBLE_EQ(t1.MinAngle, 90 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.MaxAngle, 200 * kPi / 180);
  // Without mirror keys the mirrored range is 360 minus the opposite bound: 360 - 200 = 160 and
  // 360 - 90 = 270.
  EXPECT_DOUBLE_EQ(t1.MirrorMinAngle, 160 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.MirrorMaxAngle, 270 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.AngularVelocity, 0.1);
  const TTurret& t2 = *p->Turrets[2].Turret;
  // Mirror keys alone do not limit the turn. They replace the computed mirror bounds, while the
  // plain range keeps its defaults of 90 and 180.
  EXPECT_FALSE(t2.AngleLimited);
  EXPECT_DOUBLE_EQ(t2.MinAngle, 90 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.MaxAngle, 180 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.MirrorMinAngle, 10 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.MirrorMaxAngle, 20 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.AngularVelocity, 0.04);
  const TTurret& t3 = *p->Turrets[3].Turret;
  // With no angle keys at all the mirrored range comes from the defaults: 360 - 180 = 180 and 360
  // - 90 = 270.
  EXPECT_DOUBLE_EQ(t3.MirrorMinAngle, 180 * kPi / 180);
  EXPECT_DOUBLE_EQ(t3.MirrorMaxAngle, 270 * kPi / 180);
}

// Each present section holds one key; every other key of it takes its default.
TEST_F(TypesTest, KeysMissingFromPresentUnitSectionsTakeTheirDefaults) {
  const std::string dir = "data/ships/2/";
  WriteFile(dir + "info.ini",
            "[Ship]\nName=Dflt\n[Explode]\nCount=2\n[Weapon1]\nx=3\n"
            "[Turret1]\nposx=7\n[Turret2]\nMaxAngle=150\n");
  Tga(dir + "rov.tga", 16, 16);
  // The picture of turret 3 raises the count to three although the file has sections for turrets 1
  // and 2 alone.
  Tga(dir + "turret3.tga", 64, 64);
  LoadShipType(images_, "./" + dir, 2);
  TShootingEnemy* p = ShipTypes[2];
  ASSERT_NE(p, nullptr);

  EXPECT_EQ(p->ExplodeKind, 1);
  EXPECT_EQ(p->ExplodeCount, 2);
  EXPECT_TRUE(p->Randomize);
  EXPECT_TRUE(p->Trash);

  ASSERT_EQ(p->WeaponCount, 1);
  const RWeapon& w = p->Weapons[1];
  EXPECT_EQ(w.X, 3);
  EXPECT_EQ(w.Y, 0);
  EXPECT_EQ(w.Kind, 1);
  EXPECT_EQ(w.RowReloadTime, 50);
  // The halving also applies to defaulted periods: 50 / 2 = 25 here and 10 / 2 = 5 for the reload
  // timer.
  EXPECT_EQ(w.PauseTimer, 25);
  EXPECT_EQ(w.ShotsInRow, 2);
  EXPECT_EQ(w.ReloadTime, 10);
  EXPECT_EQ(w.ReloadTimer, 5);
  EXPECT_DOUBLE_EQ(w.Angle, 180.0);
  EXPECT_EQ(w.AngleRand, 0);
  EXPECT_EQ(w.Direction, 1);

  // A turret with a section: the section's defaults, Direction and Angle of the constructor.
  ASSERT_EQ(p->TurretCount, 3);
  const RTurretMount& m1 = p->Turrets[1];
  EXPECT_EQ(m1.PosX, 7);
  EXPECT_EQ(m1.PosY, 0);
  EXPECT_FALSE(m1.Behind);
  const TTurret& t1 = *m1.Turret;
  const RWeapon& tw = t1.Weapons[1];
  EXPECT_EQ(tw.X, 0);
  EXPECT_EQ(tw.Y, 0);
  EXPECT_EQ(tw.Kind, 1);
  EXPECT_EQ(tw.RowReloadTime, 50);
  EXPECT_EQ(tw.ShotsInRow, 2);
  EXPECT_EQ(tw.ReloadTime, 10);
  EXPECT_EQ(tw.AngleRand, 0);
  EXPECT_EQ(tw.PauseTimer, 0);
  EXPECT_EQ(tw.ReloadTimer, 0);
  // Here a turret differs from a unit weapon, whose missing Direction and Angle become 1 and 180.
  EXPECT_EQ(tw.Direction, 0);
  EXPECT_DOUBLE_EQ(tw.Angle, 0);
  EXPECT_FALSE(t1.AngleLimited);
  EXPECT_DOUBLE_EQ(t1.MinAngle, 90 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.MaxAngle, 180 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.MirrorMinAngle, 180 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.MirrorMaxAngle, 270 * kPi / 180);
  EXPECT_DOUBLE_EQ(t1.AngularVelocity, 0.04);

  // MaxAngle alone limits the turn.
  const TTurret& t2 = *p->Turrets[2].Turret;
  EXPECT_TRUE(t2.AngleLimited);
  EXPECT_DOUBLE_EQ(t2.MinAngle, 90 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.MaxAngle, 150 * kPi / 180);
  // 360 - 150 = 210 from the given maximum, and 360 - 90 = 270 from the defaulted minimum.
  EXPECT_DOUBLE_EQ(t2.MirrorMinAngle, 210 * kPi / 180);
  EXPECT_DOUBLE_EQ(t2.MirrorMaxAngle, 270 * kPi / 180);

  // A turret without a section keeps what the constructor gave it.
  const TTurret& t3 = *p->Turrets[3].Turret;
  const RWeapon& cw = t3.Weapons[1];
  EXPECT_EQ(t3.WeaponCount, 1);
  EXPECT_EQ(cw.X, 5);
  EXPECT_EQ(cw.Y, 5);
  EXPECT_EQ(cw.Kind, 5);
  EXPECT_EQ(cw.ShotsInRow, 3);
  EXPECT_EQ(cw.ReloadTime, 5);
  EXPECT_EQ(cw.RowReloadTime, 30);
  EXPECT_FALSE(t3.AngleLimited);
  // These differ from the section defaults above (90 to 180 degrees, velocity 0.04), so adding
  // even a one-key section to a turret changes its other values too.
  EXPECT_DOUBLE_EQ(t3.MinAngle, 0);
  EXPECT_DOUBLE_EQ(t3.MaxAngle, kPi / 2);
  EXPECT_DOUBLE_EQ(t3.AngularVelocity, 0.06);
}

// Compares the whole log, so both the wording and the order of the lines count: layers, then
// turrets, then the total of the scan.
TEST_F(TypesTest, LogLinesOfAUnitTypeAndTheScan) {
  Tga("data/ships/1/rov.tga", 16, 16);
  Tga("data/ships/1/anim1.tga", 16, 16);
  Tga("data/ships/1/turret3.tga", 16, 16);
  // Turrets 1 (with its section) and 2 (without) have no picture: nothing is logged for them.
  WriteFile("data/ships/1/info.ini", "[Ship]\nName=Gull\n[Turret1]\nposx=3\n");
  LoadShipTypeFolders(images_);
  ASSERT_EQ(ShipTypes[1]->TurretCount, 3);
  std::vector<std::string> expected;
  // All eight possible layer paths are logged, whether or not the picture exists; anim1.tga is
  // present here and the other seven are not.
  for (int i = 1; i <= 8; ++i)
    expected.push_back("./data/ships/1/anim" + std::to_string(i) + ".tga");
  expected.push_back("Gull_turret3");
  expected.push_back("1 ShipTypesCount");
  EXPECT_EQ(LogLines(), expected);
}

// Each kind of unusable main sprite has its own message, and a usable one leaves no line about
// rov.tga. A null logged field stands for that last case.
TEST_F(TypesTest, AMainSpriteThatGivesNoPatternIsLoggedWithItsFault) {
  struct Case {
    const char* what;
    const char* ini;     // [Ship] keys
    const char* rov;     // "tga" a 16 x 16 picture, "junk" bytes that are no picture, "" none
    const char* logged;  // the line about rov.tga
  } cases[] = {
      {"missing", "", "", "./data/ships/1/rov.tga missing: the type has no main sprite"},
      {"unreadable", "", "junk", "./data/ships/1/rov.tga unreadable: the type has no main sprite"},
      {"pattern width 0", "x=0\n", "tga",
       "./data/ships/1/rov.tga has a pattern size of 0 x 16, which is not positive: the type has "
       "no main sprite"},
      {"negative pattern height", "y=-4\n", "tga",
       "./data/ships/1/rov.tga has a pattern size of 16 x -4, which is not positive: the type has "
       "no main sprite"},
      {"pattern wider than the picture", "x=40\n", "tga",
       "./data/ships/1/rov.tga: the pattern size 40 x 16 is larger than the picture (16 x 16): "
       "the type has no whole pattern"},
      {"a whole pattern", "", "tga", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every round reuses folder 1 and the name Gull, so files, images and log are reset first. A
    // leftover rov.tga would spoil the "missing" case, and leftover log lines would be counted
    // again.
    fs::remove_all("data");
    images_.Clear();
    WriteFile("data/ships/1/info.ini", std::string("[Ship]\nName=Gull\n") + c.ini);
    if (std::string(c.rov) == "tga") Tga("data/ships/1/rov.tga", 16, 16);
    if (std::string(c.rov) == "junk") WriteFile("data/ships/1/rov.tga", "not a picture");
    CloseLog();
    OpenLog("logfile.txt");
    LoadShipTypeFolders(images_);
    std::vector<std::string> about;
    // The scan also logs layer paths and the type count, so the lines are filtered down to those
    // naming rov.tga.
    for (const std::string& line : LogLines())
      if (line.find("rov.tga") != std::string::npos) about.push_back(line);
    if (c.logged)
      EXPECT_EQ(about, std::vector<std::string>{c.logged});
    else
      EXPECT_TRUE(about.empty());
  }
}

// Three folder names map to slot 7, a plain file is named 5, one name is no number, and 0 and 201
// lie outside the range.
TEST_F(TypesTest, FolderScanNumbersAndCounts) {
  WriteFile("data/ships/007/info.ini", "[Ship]\nName=A\n");
  WriteFile("data/ships/07/info.ini", "[Ship]\nName=B\n");
  WriteFile("data/ships/7/info.ini", "[Ship]\nName=C\n");
  WriteFile("data/ships/5", "a plain file");
  WriteFile("data/ships/ship2/info.ini", "[Ship]\nName=D\n");
  WriteFile("data/ships/0/info.ini", "[Ship]\nName=E\n");
  WriteFile("data/ships/201/info.ini", "[Ship]\nName=F\n");
  LoadShipTypeFolders(images_);
  // Counts loads and not occupied slots: three for slot 7 and one for slot 5. The plain file
  // counts as a type because the scan goes by the name.
  EXPECT_EQ(ShipTypesCount, 4);
  ASSERT_NE(ShipTypes[7], nullptr);
  EXPECT_EQ(ShipTypes[7]->Name, "C");  // the last in enumeration order
  ASSERT_NE(ShipTypes[5], nullptr);
  EXPECT_EQ(ShipTypes[5]->Name, "NoName");
  EXPECT_EQ(ShipTypes[5]->Image, nullptr);
  // Without a main sprite there are no frames, yet the prototype exists and fills its slot.
  EXPECT_EQ(ShipTypes[5]->FrameCount, 0);
  EXPECT_EQ(protos_.Count(), 4);  // the replaced prototypes stay in the list
  auto log = LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "4 ShipTypesCount");
  int skipped = 0, missing = 0;
  for (auto& line : log) {
    // Each comparison adds 0 or 1. Folders 0 and 201 give the two skipped lines; ship2 is not a
    // number and gives none of this kind.
    skipped += line.find("outside 1..200") != std::string::npos;
    missing += line.find("missing") != std::string::npos;
  }
  EXPECT_EQ(skipped, 2);
  EXPECT_GE(missing, 4);  // slots 1 to 4 hold nothing; every type lacks rov.tga
}

// A missing folder is no error. The unit scan still writes its total, while the projectile scan
// writes no such line.
TEST_F(TypesTest, MissingScanFolderLoadsNothing) {
  LoadShipTypeFolders(images_);
  LoadProjectileTypeFolders(images_);
  EXPECT_EQ(ShipTypesCount, 0);
  EXPECT_EQ(protos_.Count(), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"0 ShipTypesCount"}));
}

// The second picture is added to the list, hence two images, but looking up "twin" finds "Twin"
// first. Type 2 therefore draws the 16 x 16 sprite and not its own 32 x 32 one.
TEST_F(TypesTest, SameNameDrawsTheEarlierSprite) {
  Tga("data/ships/1/rov.tga", 16, 16);
  Tga("data/ships/2/rov.tga", 32, 32);
  WriteFile("data/ships/1/info.ini", "[Ship]\nName=Twin\n");
  WriteFile("data/ships/2/info.ini", "[Ship]\nName=twin\nx=32\ny=32\n");
  LoadShipTypeFolders(images_);
  ASSERT_NE(ShipTypes[2]->Image, nullptr);
  EXPECT_EQ(ShipTypes[2]->Image, ShipTypes[1]->Image);
  EXPECT_EQ(images_.Count(), 2);
}

// A section without keys counts as absent, so buy.tga is not even registered. Hit rectangles
// follow the same rule with the empty [CollideArea4].
TEST_F(TypesTest, BuyIconsOnlyWithABuySection) {
  Tga("data/ships/1/rov.tga", 16, 16);
  Tga("data/ships/1/buy.tga", 48, 48);
  WriteFile("data/ships/1/info.ini", "[Ship]\nName=NoBuy\n[Buy]\n");  // empty section
  LoadShipType(images_, "./data/ships/1/", 1);
  EXPECT_EQ(ShipTypes[1]->BuyIcon, nullptr);
  EXPECT_EQ(images_.Find("NoBuy_buy"), nullptr);
  EXPECT_EQ(ShipTypes[1]->Level, 0);
}

// A pattern size of 0 leaves no entry in the image list, but the type itself is still created.
TEST_F(TypesTest, ZeroPatternSizeIsAFailedAdd) {
  Tga("data/ships/1/rov.tga", 16, 16);
  WriteFile("data/ships/1/info.ini", "[Ship]\nx=0\nName=Flat\n");
  LoadShipType(images_, "./data/ships/1/", 1);
  EXPECT_EQ(images_.Count(), 0);
  EXPECT_EQ(ShipTypes[1]->Image, nullptr);
  EXPECT_EQ(ShipTypes[1]->FrameCount, 0);
}

// ---- projectile types

TEST_F(TypesTest, ProjectileTypeWithEmitters) {
  const std::string dir = "data/projectiles/3/";
  WriteFile(dir + "info.ini",
            "[Projectile]\nx=8\ny=4\nDeathx=16\nDeathy=16\nDamage=35\nFrameTime=2\n"
            "CreateSound=pew.wav\nDestroySound=hit.wav\nBeam=1\nImmortal=0\nGravity=0\n"
            "Piercing=1\nBounce=2\nEMP=1\nFreeze=30\nHoming=200\nVampire=40\nHomingTarget=1\n"
            "HomingAngleVel=3,5\nGrow=0,01\nSize=1,5\nFadeIn=5\nFadeOut=6\nFadeInStart=7\n"
            "FadeOutStart=8\nSpeed=4,0\nSpeedIncrease=0,25\nInertia=1\nAngleVelS=2,5\n"
            "AngleAdds=12\nEffect=1\n"
            "[Explode]\nKind=2\nCount=6\nTimeout=50\nEnemyNear=30\nAngleRand=45\nAngle=90\n"
            "[CollideArea2]\nx=1\ny=1\nw=6\nh=2\n"
            "[Emitor2]\nparticle=3\nperiod=0\nrange=20\nrandomrange=5\nColor1=$FF0000FF\n"
            "Color2=$80FFFFFF\nColor3=$00000000\nColor4=$12345678\nmainspeed=1,5\n"
            "Inertia=0\nmainaccel=0,1\nx=2\ny=1\nsize=8\nsizeincrease=1\n"
            "[Emitor4]\nColor1=$FF0000FF\n"
            "[ExplosionEmitor3]\nparticle=1\ncount=12\nrange=30\nrandomrange=10\n"
            "Color2=$FF00FF00\nspeed=2,5\naccel=-0,1\ngravity=0,05\nminangle=-45\n"
            "maxangle=45\nsize=4\nsizeincrease=-1\n");
  Tga(dir + "shot.tga", 16, 4);
  Tga(dir + "death.tga", 64, 16);
  LoadProjectileType(images_, "./" + dir, 3);
  TStrela* p = ProjectileTypes[3];
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(protos_.Contains(p));
  ASSERT_NE(p->Image, nullptr);
  // A projectile has no name key; its pictures are named after the folder path as passed in, with
  // _death appended for the death animation.
  EXPECT_EQ(p->Image->Name(), "projectile_./data/projectiles/3/");
  // 16 / 8 = 2 patterns for the shot, and 64 / 16 = 4 for the death picture with its own Deathx
  // and Deathy.
  EXPECT_EQ(p->Image->PatternCount(), 2);
  EXPECT_FALSE(p->NoImage);
  EXPECT_TRUE(p->HasDeathAnim);
  ASSERT_NE(p->DeathImage, nullptr);
  EXPECT_EQ(p->DeathImage->Name(), "projectile_./data/projectiles/3/_death");
  EXPECT_EQ(p->DeathImage->PatternCount(), 4);
  EXPECT_EQ(p->Damage, 35);
  EXPECT_EQ(p->FrameTime, 2);
  EXPECT_EQ(p->CreateSound, "pew.wav");
  EXPECT_EQ(p->DestroySound, "hit.wav");
  EXPECT_TRUE(p->Beam);
  EXPECT_FALSE(p->Immortal);
  // The flag records that the key is there, so a gravity of 0 can be told apart from none given.
  EXPECT_TRUE(p->HasGravity);  // present although 0
  EXPECT_DOUBLE_EQ(p->Gravity, 0.0);
  EXPECT_TRUE(p->Piercing);
  EXPECT_EQ(p->Bounce, 2);
  EXPECT_TRUE(p->EMP);
  EXPECT_EQ(p->Freeze, 30);
  EXPECT_EQ(p->Homing, 200);
  EXPECT_EQ(p->Vampire, 40);
  EXPECT_EQ(p->HomingTarget, 1);
  EXPECT_DOUBLE_EQ(p->HomingAngleVel, 3.5);
  EXPECT_DOUBLE_EQ(p->Grow, 0.01);
  EXPECT_DOUBLE_EQ(p->Scale, 1.5);
  EXPECT_EQ(p->FadeIn, 5);
  EXPECT_EQ(p->FadeOut, 6);
  EXPECT_EQ(p->FadeInStart, 7);
  EXPECT_EQ(p->FadeOutStart, 8);
  EXPECT_DOUBLE_EQ(p->Speed, 4.0);
  // MaxSpeed is not in the file and follows Speed.
  EXPECT_DOUBLE_EQ(p->MaxSpeed, 4.0);
  EXPECT_DOUBLE_EQ(p->SpeedIncrease, 0.25);
  EXPECT_TRUE(p->Inertia);
  EXPECT_DOUBLE_EQ(p->AngleAdd, 2.5);
  EXPECT_EQ(p->AngleAdds, 12);
  EXPECT_EQ(p->DrawFx, 0x511);
  EXPECT_EQ(p->ExplodeKind, 2);
  EXPECT_EQ(p->ExplodeCount, 6);
  EXPECT_EQ(p->ExplodeTimeout, 50);
  EXPECT_EQ(p->EnemyNear, 30);
  EXPECT_EQ(p->ExplodeAngleRand, 45);
  EXPECT_EQ(p->ExplodeAngle, 90);
  EXPECT_EQ(p->Color, 0xFFFFFFFFu);
  // Section 2 becomes rectangle 1, with right = 1 + 6 = 7 and bottom = 1 + 2 = 3.
  ASSERT_EQ(p->RectCount, 1);
  EXPECT_EQ(p->Rects[1].right, 7);
  EXPECT_EQ(p->Rects[1].bottom, 3);

  ASSERT_EQ(p->EmitterCount, 2);
  const RTrailEmitter& e1 = p->Emitters[1];  // from section 2
  EXPECT_EQ(e1.Particle, 3);
  EXPECT_EQ(e1.Period, 1);  // 0 counts as 1
  EXPECT_EQ(e1.Range, 20);
  EXPECT_EQ(e1.RandomRange, 5);
  EXPECT_EQ(e1.Colors[1], 0xFF0000FFu);
  EXPECT_EQ(e1.Colors[2], 0x80FFFFFFu);
  EXPECT_EQ(e1.Colors[3], 0x00000000u);
  EXPECT_EQ(e1.Colors[4], 0x12345678u);
  EXPECT_DOUBLE_EQ(e1.MainSpeed, 1.5);
  EXPECT_FALSE(e1.Inertia);
  EXPECT_DOUBLE_EQ(e1.MainAccel, 0.1);
  EXPECT_EQ(e1.X, 2);
  EXPECT_EQ(e1.Y, 1);
  EXPECT_EQ(e1.Size, 8);
  EXPECT_EQ(e1.SizeIncrease, 1);
  const RTrailEmitter& e2 = p->Emitters[2];  // from section 4: defaults but Color1
  EXPECT_EQ(e2.Colors[1], 0xFF0000FFu);
  EXPECT_EQ(e2.Colors[2], 0xFFFFFFFFu);
  EXPECT_EQ(e2.Colors[4], 0xFFFFFFFFu);
  EXPECT_EQ(e2.Period, 3);
  EXPECT_EQ(e2.Range, 16);
  EXPECT_DOUBLE_EQ(e2.MainSpeed, 3.0);
  EXPECT_TRUE(e2.Inertia);
  EXPECT_EQ(e2.X, 4);
  EXPECT_EQ(e2.Size, 16);

  ASSERT_EQ(p->ExplosionEmitterCount, 1);
  const RBurstEmitter& b = p->ExplosionEmitters[1];
  EXPECT_EQ(b.Particle, 1);
  EXPECT_EQ(b.BurstCount, 12);
  EXPECT_EQ(b.Range, 30);
  EXPECT_EQ(b.RandomRange, 10);
  EXPECT_EQ(b.Colors[1], 0xFFFFFFFFu);
  EXPECT_EQ(b.Colors[2], 0xFF00FF00u);
  EXPECT_DOUBLE_EQ(b.Speed, 2.5);
  EXPECT_DOUBLE_EQ(b.Accel, -0.1);
  EXPECT_DOUBLE_EQ(b.Gravity, 0.05);
  EXPECT_EQ(b.MinAngle, -45);
  EXPECT_EQ(b.MaxAngle, 45);
  EXPECT_EQ(b.Size, 4);
  EXPECT_EQ(b.SizeIncrease, -1);
}

// Pairs the text of an ini file with the two speeds it must give.
struct SpeedCase {
  const char* ini;
  double speed, maxSpeed;
};

TEST_F(TypesTest, ProjectileDefaults) {
  // A missing MaxSpeed takes the value of Speed, but MaxSpeed alone leaves Speed at 6. In the last
  // case 4.0 has a point and does not convert, so both fall back to 6, and Effect=2 gives the same
  // DrawFx as no key.
  const SpeedCase cases[] = {
      {"", 6.0, 6.0},
      {"[Projectile]\nSpeed=4,0\n", 4.0, 4.0},
      {"[Projectile]\nMaxSpeed=8,0\n", 6.0, 8.0},
      {"[Projectile]\nSpeed=4.0\nEffect=2\n", 6.0, 6.0},
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    std::string dir = "data/projectiles/" + std::to_string(n) + "/";
    WriteFile(dir + "info.ini", c.ini);
    LoadProjectileType(images_, "./" + dir, n);
    TStrela* p = ProjectileTypes[n];
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->Speed, c.speed) << c.ini;
    EXPECT_DOUBLE_EQ(p->MaxSpeed, c.maxSpeed) << c.ini;
    EXPECT_EQ(p->DrawFx, 0x210) << c.ini;
    EXPECT_FALSE(p->HasGravity);
    EXPECT_TRUE(p->NoImage);
    EXPECT_EQ(p->Image, nullptr);
    EXPECT_FALSE(p->HasDeathAnim);
    EXPECT_EQ(p->Damage, 20);
    EXPECT_EQ(p->FrameTime, 5);
    EXPECT_DOUBLE_EQ(p->HomingAngleVel, 2.0);
    EXPECT_DOUBLE_EQ(p->Grow, 9999.0);
    EXPECT_DOUBLE_EQ(p->Scale, 1.0);
    EXPECT_EQ(p->AngleAdds, -1);
    EXPECT_EQ(p->ExplodeAngleRand, 180);
    EXPECT_EQ(p->ExplodeKind, 0);
    EXPECT_EQ(p->EmitterCount, 0);
  }
}

// Each present section holds one key; every other key of it takes its default.
TEST_F(TypesTest, KeysMissingFromPresentProjectileSectionsTakeTheirDefaults) {
  WriteFile("data/projectiles/1/info.ini",
            "[Explode]\nKind=2\n[Emitor1]\nparticle=1\n[ExplosionEmitor1]\nparticle=2\n");
  LoadProjectileType(images_, "./data/projectiles/1/", 1);
  TStrela* p = ProjectileTypes[1];
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ExplodeKind, 2);
  // A present [Explode] section without Count gives 0 here, whereas a unit type gets 1.
  EXPECT_EQ(p->ExplodeCount, 0);
  EXPECT_EQ(p->ExplodeTimeout, 0);
  EXPECT_EQ(p->EnemyNear, 0);
  EXPECT_EQ(p->ExplodeAngleRand, 180);
  EXPECT_EQ(p->ExplodeAngle, 0);

  ASSERT_EQ(p->EmitterCount, 1);
  const RTrailEmitter& e = p->Emitters[1];
  EXPECT_EQ(e.Particle, 1);
  EXPECT_EQ(e.Period, 3);
  EXPECT_EQ(e.Range, 16);
  EXPECT_EQ(e.RandomRange, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(e.Colors[k], 0xFFFFFFFFu) << k;
  EXPECT_DOUBLE_EQ(e.MainSpeed, 3.0);
  EXPECT_TRUE(e.Inertia);
  EXPECT_DOUBLE_EQ(e.MainAccel, 0.0);
  EXPECT_EQ(e.X, 4);
  EXPECT_EQ(e.Y, 4);
  EXPECT_EQ(e.Size, 16);
  EXPECT_EQ(e.SizeIncrease, 0);

  ASSERT_EQ(p->ExplosionEmitterCount, 1);
  const RBurstEmitter& b = p->ExplosionEmitters[1];
  EXPECT_EQ(b.Particle, 2);
  // The burst count defaults to 0, so a burst section without count asks for no particles.
  EXPECT_EQ(b.BurstCount, 0);
  EXPECT_EQ(b.Range, 16);
  EXPECT_EQ(b.RandomRange, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(b.Colors[k], 0xFFFFFFFFu) << k;
  EXPECT_DOUBLE_EQ(b.Speed, 3.0);
  EXPECT_DOUBLE_EQ(b.Accel, 0.0);
  EXPECT_DOUBLE_EQ(b.Gravity, 0.0);
  EXPECT_EQ(b.MinAngle, 0);
  EXPECT_EQ(b.MaxAngle, 360);
  EXPECT_EQ(b.Size, 16);
  EXPECT_EQ(b.SizeIncrease, 0);
}

// The two pictures are independent: NoImage speaks of shot.tga alone, and a projectile without it
// can still have a death animation.
TEST_F(TypesTest, DeathPictureWithoutShotPicture) {
  Tga("data/projectiles/1/death.tga", 16, 16);
  LoadProjectileType(images_, "./data/projectiles/1/", 1);
  EXPECT_TRUE(ProjectileTypes[1]->NoImage);
  EXPECT_TRUE(ProjectileTypes[1]->HasDeathAnim);
  EXPECT_NE(ProjectileTypes[1]->DeathImage, nullptr);
}

// Colours are strict where other values are not: a number that does not convert falls back to its
// default, but a colour that does not convert throws. The error carries the ini path and the key,
// so the bad entry can be found.
TEST_F(TypesTest, BadColourRaisesNamingFileAndKey) {
  WriteFile("data/projectiles/2/info.ini", "[Emitor1]\nColor3=red\n");
  try {
    LoadProjectileType(images_, "./data/projectiles/2/", 2);
    FAIL() << "no error";
  } catch (const plat::ConvertError& e) {
    EXPECT_EQ(e.File(), "./data/projectiles/2/info.ini");
    EXPECT_EQ(e.Key(), "Color3");
    EXPECT_NE(std::string(e.what()).find("./data/projectiles/2/info.ini"), std::string::npos);
  }
  // A key that is present but empty also throws; leaving the key out gives 0xFFFFFFFF instead.
  WriteFile("data/projectiles/3/info.ini", "[ExplosionEmitor1]\nColor1=\n");
  EXPECT_THROW(LoadProjectileType(images_, "./data/projectiles/3/", 3), plat::ConvertError);
}

// Both "04" and "4" map to slot 4, and the later load replaces the earlier one in the slot.
TEST_F(TypesTest, ProjectileFolderScan) {
  Tga("data/projectiles/4/shot.tga", 16, 16);
  Tga("data/projectiles/04/shot.tga", 16, 16);
  WriteFile("data/projectiles/4/info.ini", "[Projectile]\nDamage=4\n");
  WriteFile("data/projectiles/04/info.ini", "[Projectile]\nDamage=40\n");
  WriteFile("data/projectiles/999/info.ini", "");
  LoadProjectileTypeFolders(images_);
  ASSERT_NE(ProjectileTypes[4], nullptr);
  EXPECT_EQ(ProjectileTypes[4]->Damage, 4);  // "4" comes after "04"
  EXPECT_EQ(ProjectileTypes[4]->Image->Name(), "projectile_./data/projectiles/4/");
  // Image names contain the folder path, so the two shot pictures do not clash, and the picture of
  // the replaced type stays in the list just as its prototype does.
  EXPECT_NE(images_.Find("projectile_./data/projectiles/04/"), nullptr);
  EXPECT_EQ(protos_.Count(), 2);
  auto log = LogLines();
  // The out-of-range folder 999 gives the sole line. The absent death pictures of the two loaded
  // types are not logged.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("./data/projectiles/999/"), std::string::npos);
}

}  // namespace
