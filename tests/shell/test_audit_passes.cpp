// The collision pass as the tick runs it: the emplacement PlayerShip itself is the single object
// of steps 1 and 10.
#include <gtest/gtest.h>

#include "GameObjects.h"
#include "Managery.h"
#include "core/StubObject.h"

namespace {

TEST(AuditPasses, TheTickCollisionPassTestsTheEmplacementInStepsOneAndTen) {
  ResetGameState();
  CreateObjectLists(nullptr, nullptr, nullptr);
  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots})
    l->CollideCalls = l->WarmUp + 1;
  StubObject::Log log;
  PlayerShip = new TPlayerShip(PlayerObjects, plat::Point2{100, 100});
  PlayerShip->AddHitRect({0, 0, 20, 20});
  auto* shot = new StubObject(EnemyShots, "shot", 105, 105, &log);
  shot->Box(5, 5);
  auto* neutral = new StubObject(NeutralUnits, "neutral", 110, 110, &log);
  neutral->Box(5, 5);

  Managery_ProvedKolize();

  // The emplacement has no name in the log ("?"); its handlers are the sprite's own.
  EXPECT_EQ(Meetings(log), (std::vector<std::string>{"shot>?", "neutral>?"}));
  EXPECT_TRUE(shot->Collided);
  EXPECT_TRUE(neutral->Collided);

  for (TManager* l : {PlayerObjects, EnemyShots, Enemies, FriendlyUnits, NeutralUnits,
                      BackgroundUnits, NeutralShots, Prototypes})
    l->Clear();
  FlushGraveyard();
  DestroyObjectLists();
  ResetGameState();
}

}  // namespace
