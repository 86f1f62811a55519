// Contacts in the tick's collision pass between units spawned from loaded unit type files.
#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "TypeLoader.h"

using namespace shelltest;

namespace {

// Unit types here come from files written by the test and read by the type loader, not from the
// Proto helper, so the loaded values themselves are under test.
class ContactTest : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    // Each call counter starts one past its list's warm-up, so a single pass already tests for
    // contacts. The lists exist only after the base SetUp.
    for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                        BackgroundUnits, NeutralShots})
      l->CollideCalls = l->WarmUp + 1;
  }

  // Unit type `kind` through the type loader: a 40 x 20 sprite with one hit rectangle over it.
  void LoadType(int kind, const std::string& shipKeys) {
    const std::string dir = "./data/ships/" + std::to_string(kind) + "/";
    fs::create_directories(dir);
    ASSERT_TRUE(plat::WriteTga(dir + "rov.tga", Solid(40, 20)));
    // The given keys must end with a line break, since the next section header follows directly.
    WriteFile(dir + "info.ini", "[Ship]\r\nx=40\r\ny=20\r\n" + shipKeys +
                                    "[CollideArea1]\r\nx=0\r\ny=0\r\nw=40\r\nh=20\r\n");
    LoadShipType(form->Images, dir, kind);
    ASSERT_NE(ShipTypes[kind], nullptr);
    ShipTypesCount = std::max(ShipTypesCount, kind);
  }
};

TEST_F(ContactTest, UnitOfATypeWithoutLifeDiesAtItsFirstRamming) {
  LoadType(1, "Name=Husk\r\nLife=0\r\n");
  LoadType(3, "Name=Ram\r\nLife=50\r\nFriendly=1\r\n");
  // Ten apart at the same height, the 40-wide units overlap.
  Entry(1, 300, 100);
  Entry(3, 310, 100);
  MapDistance = 0;
  form->SpawnStep();
  auto husks = Members(Enemies);
  auto rams = Members(FriendlyUnits);
  ASSERT_EQ(husks.size(), 1u);
  ASSERT_EQ(rams.size(), 1u);
  TShootingEnemy* husk = husks[0];
  TShootingEnemy* ram = rams[0];
  // Having no life must not kill the unit before contact, or the check after the pass would prove
  // nothing.
  ASSERT_EQ(husk->HP, 0);
  ASSERT_FALSE(husk->Dead);
  ASSERT_EQ(ram->HP, 50);

  Managery_ProvedKolize();
  EXPECT_TRUE(husk->Dead);
  EXPECT_EQ(husk->HP, 0);
  EXPECT_FALSE(ram->Dead);
  EXPECT_EQ(ram->HP, 50);
}

}  // namespace
