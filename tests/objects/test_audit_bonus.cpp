// A bonus's hit points only fall: a body with nothing left to take gives it none.
#include <gtest/gtest.h>

#include "Bonus.h"
#include "UnitWorld.h"

using AuditBonus = UnitWorld;

TEST_F(AuditBonus, BodyWithNothingLeftNeitherHealsTheBonusNorIsHealed) {
  MakeEmplacement();
  // At 0 the body still takes a hit of 0; below 0 it would be healed, so it takes none.
  struct Case {
    double left;
    std::vector<double> damage;
  };
  const Case cases[] = {{0.0, {0.0}}, {-930.0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    auto* b = new TBonus(&enemies, {500, 300}, 1);
    auto* body = new shotworld::Dummy(&neutral, {0, 0}, c.left);
    b->OnCollide(body);
    EXPECT_DOUBLE_EQ(b->HP, 70);
    EXPECT_FALSE(b->Dead);
    EXPECT_EQ(body->damage, c.damage);
    EXPECT_DOUBLE_EQ(body->HP, c.left);
    b->Free();
    body->Free();
  }
}

TEST_F(AuditBonus, LiveUnitWithoutHitPointsDiesAtTheBonusesContact) {
  TPlayerShip* ship = MakeEmplacement();
  auto* b = new TBonus(&enemies, {500, 300}, 1);
  auto* unit = MakeUnit(friendly, {480, 280}, 0);
  ASSERT_FALSE(unit->Dead);
  b->OnCollide(unit);
  EXPECT_TRUE(unit->Dead);
  EXPECT_DOUBLE_EQ(unit->HP, 0);
  EXPECT_DOUBLE_EQ(b->HP, 70);
  EXPECT_FALSE(b->Dead);
  EXPECT_EQ(ship->PickupMoney, 0);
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
