// Pictures that exist but cannot be read: the existence tests still decide the counts and the
// flags, while no image gets a name and no icon a reference.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "Enemy.h"
#include "Images.h"
#include "ObjektManager.h"
#include "Picture.h"
#include "Strela.h"
#include "Turret.h"
#include "TypeLoader.h"

using namespace content_test;

namespace {

// A file of that name that no picture reader takes.
void Broken(const fs::path& path) {
  WriteFile(path, "not a picture");
}

class PictureAuditTest : public TypeLoaderTest {};

TEST_F(PictureAuditTest, UnreadableUnitPicturesStillCountButNameNothing) {
  const std::string dir = "data/ships/1/";
  WriteFile(dir + "info.ini", "[Ship]\nName=Moth\n[Buy]\nPrice=5\n[Turret2]\nposx=3\n");
  Tga(dir + "rov.tga", 16, 16);
  Broken(dir + "hor.tga");
  Tga(dir + "dol.tga", 16, 16);
  Broken(dir + "anim3.tga");
  Broken(dir + "turret2.tga");
  Broken(dir + "buy.tga");
  Tga(dir + "nobuy.tga", 48, 48);
  LoadShipType(images_, "./" + dir, 1);

  TShootingEnemy* p = ShipTypes[1];
  ASSERT_NE(p, nullptr);
  // Both tilt files exist, so the flag stays set although one cannot be read.
  EXPECT_TRUE(p->HasTiltImages);
  EXPECT_EQ(images_.Find("Moth_hor"), nullptr);
  EXPECT_NE(images_.Find("Moth_dol"), nullptr);
  EXPECT_EQ(p->LayerCount, 3);
  EXPECT_EQ(images_.Find("Moth_anim3"), nullptr);
  ASSERT_EQ(p->TurretCount, 2);
  ASSERT_NE(p->Turrets[2].Turret, nullptr);
  EXPECT_EQ(p->Turrets[2].PosX, 3);
  EXPECT_EQ(images_.Find("Moth_turret2"), nullptr);
  EXPECT_EQ(p->BuyIcon, nullptr);
  ASSERT_NE(p->NoBuyIcon, nullptr);
  EXPECT_EQ(p->NoBuyIcon->Name(), "Moth_nobuy");
  // rov, dol and nobuy: three images, none of them renamed by a failed add.
  ASSERT_EQ(images_.Count(), 3);
  EXPECT_EQ(images_[0]->Name(), "Moth");
  EXPECT_EQ(images_[1]->Name(), "Moth_dol");
  EXPECT_EQ(images_[2]->Name(), "Moth_nobuy");
}

TEST_F(PictureAuditTest, UnreadableMainSpriteTakesTheImageAlreadyBearingTheName) {
  Tga("data/ships/1/rov.tga", 16, 16);
  WriteFile("data/ships/1/info.ini", "[Ship]\nName=Twin\n");
  Broken("data/ships/2/rov.tga");
  WriteFile("data/ships/2/info.ini", "[Ship]\nName=TWIN\n");
  LoadShipTypeFolders(images_);
  ASSERT_NE(ShipTypes[1], nullptr);
  ASSERT_NE(ShipTypes[2], nullptr);
  EXPECT_EQ(images_.Count(), 1);
  EXPECT_EQ(ShipTypes[2]->Image, ShipTypes[1]->Image);
}

TEST_F(PictureAuditTest, UnreadableDeathPictureKeepsTheFlagWithoutAnImage) {
  Tga("data/projectiles/2/shot.tga", 16, 16);
  Broken("data/projectiles/2/death.tga");
  LoadProjectileType(images_, "./data/projectiles/2/", 2);
  TStrela* p = ProjectileTypes[2];
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->NoImage);
  EXPECT_TRUE(p->HasDeathAnim);
  EXPECT_EQ(p->DeathImage, nullptr);
  EXPECT_EQ(images_.Count(), 1);
}

}  // namespace
