// A bonus's hit points only fall: a body with nothing left to take gives it none.
#include <gtest/gtest.h>

#include "Bonus.h"
#include "UnitWorld.h"

using AuditBonus = UnitWorld;

TEST_F(AuditBonus, BodyWithNothingLeftNeitherHealsTheBonusNorIsHealed) {
  MakeEmplacement();
  for (double left : {0.0, -930.0}) {
    SCOPED_TRACE(left);
    auto* b = new TBonus(&enemies, {500, 300}, 1);
    auto* body = new shotworld::Dummy(&neutral, {0, 0}, left);
    b->OnCollide(body);
    EXPECT_DOUBLE_EQ(b->HP, 70);
    EXPECT_FALSE(b->Dead);
    EXPECT_EQ(body->hits, 0);
    EXPECT_DOUBLE_EQ(body->HP, left);
    b->Free();
    body->Free();
  }
}

TEST_F(AuditBonus, KamikazeContactLeavesTheBonusWornDown) {
  TPlayerShip* ship = MakeEmplacement();
  // The kamikaze unit's handler runs first: the bonus takes 25, the unit 1000.
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  auto* kamikaze = MakeUnit(neutral, {480, 280}, 70);
  kamikaze->CollideDeath = 25;
  kamikaze->OnCollide(b);
  ASSERT_DOUBLE_EQ(b->HP, 45);
  ASSERT_TRUE(kamikaze->Dead);
  b->OnCollide(kamikaze);
  EXPECT_DOUBLE_EQ(b->HP, 45);
  EXPECT_FALSE(b->Dead);
  EXPECT_EQ(ship->PickupMoney, 0);
  EXPECT_DOUBLE_EQ(kamikaze->HP, 70 - 1000);
}
