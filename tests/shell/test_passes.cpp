/*
 * Runs the per-tick passes over the global object lists, Managery_ProvedMove, Managery_Kolize and
 * Managery_ProvedUpdate, on stub objects that write their moves, meetings and deletions to one
 * shared log. The tests compare that log with an exact sequence, because the order of lists and
 * collision steps decides the outcome. Objects are placed by their x position so that chosen pairs
 * overlap and others do not. The lists, BottomZone and the scroll settings are global state, so
 * the fixture builds them before each test and takes them down afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Managery.h"
#include "core/StubObject.h"

namespace {

using Log = StubObject::Log;
using Names = std::vector<std::string>;

class PassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    CreateObjectLists(canvas, images, particles);
    // Puts the call counter past the warm-up, so that the first collision pass of a test already
    // reports meetings.
    for (TManager* l : All()) l->CollideCalls = l->WarmUp + 1;
  }
  // The objects go first, then the graveyard, and the lists last, as the objects belong to them.
  // Prototypes is cleared separately because All leaves it out. The log is a fixture member and
  // still exists while the stubs write their deletions to it.
  void TearDown() override {
    for (TManager* l : All()) l->Clear();
    Prototypes->Clear();
    FlushGraveyard();
    DestroyObjectLists();
    ResetGameState();
  }
  static std::vector<TManager*> All() {
    return {PlayerObjects, EnemyShots,      Enemies,     FriendlyUnits,
            NeutralUnits,  BackgroundUnits, NeutralShots};
  }
  // The object belongs to the list it is made in, so tests never delete it. With boxes of 10 by
  // 10, two objects at the same height overlap when their x positions are less than 10 apart. One
  // made with flyOn can go on meeting others after its first meeting.
  StubObject* Make(TManager* l, const std::string& name, float x = 0, float y = 0,
                   bool flyOn = false) {
    auto* o = new StubObject(l, name, x, y, &log);
    o->Box(10, 10);
    o->flyOn = flyOn;
    return o;
  }
  // Stand-ins for the form's components: the lists only pass them on.
  plat::Canvas* canvas = reinterpret_cast<plat::Canvas*>(0x1000);
  plat::ImageList* images = reinterpret_cast<plat::ImageList*>(0x2000);
  plat::ParticleEngine* particles = reinterpret_cast<plat::ParticleEngine*>(0x3000);
  StubObject* ship = nullptr;  // the emplacement, a member of PlayerObjects
  Log log;
};

// The three lists that hold shots name themselves as ShotManager and are the only ones with a
// TargetManager. The other lists send their shots to one of those three.
TEST_F(PassesTest, ListsAreLinked) {
  struct Case {
    const char* name;
    TManager* list;
    TManager* shots;
    TManager* targets;
  } cases[] = {
      {"PlayerObjects", PlayerObjects, PlayerObjects, Enemies},
      {"EnemyShots", EnemyShots, EnemyShots, FriendlyUnits},
      {"Enemies", Enemies, EnemyShots, nullptr},
      {"Prototypes", Prototypes, EnemyShots, nullptr},
      {"FriendlyUnits", FriendlyUnits, PlayerObjects, nullptr},
      {"NeutralUnits", NeutralUnits, NeutralShots, nullptr},
      {"BackgroundUnits", BackgroundUnits, EnemyShots, nullptr},
      {"NeutralShots", NeutralShots, NeutralShots, Enemies},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.list, nullptr) << c.name;
    EXPECT_EQ(c.list->ShotManager, c.shots) << c.name;
    EXPECT_EQ(c.list->TargetManager, c.targets) << c.name;
    EXPECT_EQ(c.list->Canvas, canvas) << c.name;
    EXPECT_EQ(c.list->Images, images) << c.name;
    EXPECT_EQ(c.list->Particles2, particles) << c.name;
    EXPECT_EQ(c.list->First, nullptr) << c.name;
  }
  // A set drops duplicates, so eight entries prove that no two names share a list.
  std::set<TManager*> distinct;
  for (const auto& c : cases) distinct.insert(c.list);
  EXPECT_EQ(distinct.size(), 8u);
}

// A DefaultSpeed of 150 scrolls by 1.5 a tick, so units go from 100 to 98.5 while shots and the
// player's objects stay in place. The objects are made in a different order from the expected one,
// so the order in the log comes from the pass.
TEST_F(PassesTest, MoveOrderAndScrolling) {
  CurrentMap.DefaultSpeed = 150;
  std::map<std::string, float> xAtMove;
  struct Where {
    TManager* list;
    const char* name;
    bool scrolled;
  } where[] = {
      {NeutralUnits, "neutral", true}, {FriendlyUnits, "friendly", true},
      {Enemies, "enemy", true},        {NeutralShots, "nshot", false},
      {EnemyShots, "eshot", false},    {PlayerObjects, "player", false},
      {BackgroundUnits, "bg", true},   {Prototypes, "proto", false},
  };
  for (const auto& w : where) {
    auto* o = Make(w.list, w.name, 100, 0);
    // Records the position at the moment of the move, which is what shows that scrolling came
    // first.
    o->onMove = [&xAtMove](StubObject& self) { xAtMove[self.name] = self.X; };
  }
  Managery_ProvedMove();
  EXPECT_EQ(Only(log, "move"), (Names{"move bg", "move player", "move eshot", "move nshot",
                                      "move enemy", "move friendly", "move neutral"}));
  // Scrolling comes before every move.
  for (const auto& w : where) {
    // Prototypes are not moved, so the map has no entry for this one; the index operator would
    // insert a 0.
    if (std::string(w.name) == "proto") continue;
    EXPECT_FLOAT_EQ(xAtMove[w.name], w.scrolled ? 98.5f : 100) << w.name;
  }
  EXPECT_EQ(Prototypes->First->X, 100);

  ScrollStopped = true;
  Managery_ProvedMove();
  // A second scroll would have given 97.
  EXPECT_FLOAT_EQ(xAtMove["enemy"], 98.5f);
}

TEST_F(PassesTest, ElevenStepsInOrder) {
  // Everything overlaps and every object flies on, so every tested pair meets.
  ship = Make(PlayerObjects, "ship", 0, 0, true);
  Make(EnemyShots, "eshot", 1, 0, true);
  Make(Enemies, "enemy", 2, 0, true);
  Make(NeutralShots, "nshot", 3, 0, true);
  Make(FriendlyUnits, "friendly", 4, 0, true);
  Make(NeutralUnits, "neutral", 5, 0, true);
  // The zone is also an ordinary member of NeutralUnits, so it turns up beside the neutral unit in
  // steps 6 to 10 and is the first side only in step 11.
  BottomZone = Make(NeutralUnits, "zone", 6, 0, true);
  Make(BackgroundUnits, "bg", 0, 0, true);
  Make(Prototypes, "proto", 0, 0, true);
  Managery_Kolize(ship);
  // Each meeting is told to both objects, the first side of the step before the second. The
  // background unit and the prototype overlap the others too but are in no step, so they never
  // appear.
  EXPECT_EQ(Meetings(log), (Names{
                               "ship>eshot",       "eshot>ship",        // 1
                               "ship>enemy",       "enemy>ship",        // 2
                               "nshot>enemy",      "enemy>nshot",       // 3
                               "friendly>enemy",   "enemy>friendly",    // 4
                               "friendly>eshot",   "eshot>friendly",    // 5
                               "friendly>neutral", "neutral>friendly",  // 6
                               "friendly>zone",    "zone>friendly",     //
                               "neutral>enemy",    "enemy>neutral",     // 7
                               "zone>enemy",       "enemy>zone",        //
                               "neutral>eshot",    "eshot>neutral",     // 8
                               "zone>eshot",       "eshot>zone",        //
                               "neutral>ship",     "ship>neutral",      // 9
                               "zone>ship",        "ship>zone",         //
                               "ship>neutral",     "neutral>ship",      // 10
                               "ship>zone",        "zone>ship",         //
                               "zone>neutral",     "neutral>zone",      // 11
                           }));
  ship = nullptr;  // a member of PlayerObjects, cleared with it
}

// Neutral units are tested against each other only through the zone. The two overlap in both
// passes, but they meet only once one of them is BottomZone.
TEST_F(PassesTest, MissingBottomZoneSkipsTheLastStep) {
  auto* a = Make(NeutralUnits, "a", 0, 0);
  Make(NeutralUnits, "b", 2, 0);
  BottomZone = nullptr;
  Managery_Kolize(nullptr);
  EXPECT_TRUE(Meetings(log).empty());
  BottomZone = a;
  Managery_Kolize(nullptr);
  EXPECT_EQ(Meetings(log), (Names{"a>b", "b>a"}));
}

TEST_F(PassesTest, CollidedShotIsPassedOverLater) {
  // friendly overlaps eshot; eshot also overlaps neutral, which does not touch friendly.
  Make(FriendlyUnits, "friendly", 0, 0);
  Make(EnemyShots, "eshot", 5, 0);
  Make(NeutralUnits, "neutral", 12, 0);
  // The shot at 5 is within 10 of both others, which are 12 apart. It meets the friendly unit in
  // step 5, so step 8 no longer offers it to the neutral unit.
  Managery_Kolize(nullptr);
  EXPECT_EQ(Meetings(log), (Names{"friendly>eshot", "eshot>friendly"}));
}

// Having met something excludes an object only as the second side of a later step. The neutral
// unit is the first side in both steps here, so its earlier meeting does not hold it back.
TEST_F(PassesTest, FirstSideIsTestedAgain) {
  // A neutral unit that met an enemy in step 7 meets a hostile shot in step 8.
  Make(NeutralUnits, "neutral", 0, 0);
  Make(Enemies, "enemy", 5, 0);
  Make(EnemyShots, "eshot", -5, 0);
  Managery_Kolize(nullptr);
  EXPECT_EQ(Meetings(log),
            (Names{"neutral>enemy", "enemy>neutral", "neutral>eshot", "eshot>neutral"}));
}

TEST_F(PassesTest, StepOrderDecidesWhoMeets) {
  // The emplacement meets a hostile shot in step 1; the shot is then passed over by the friendly
  // unit in step 5 and the emplacement by the neutral unit in step 9, but as the first side of
  // step 10 the emplacement meets the neutral unit.
  ship = Make(PlayerObjects, "ship", 0, 0);
  Make(EnemyShots, "eshot", 1, 0);
  Make(NeutralUnits, "neutral", 4, 0);
  // At -8 the friendly unit is 9 from the shot, close enough for step 5, but 12 from the neutral
  // unit, so step 6 adds no meeting.
  Make(FriendlyUnits, "friendly", -8, 0);
  Managery_Kolize(ship);
  EXPECT_EQ(Meetings(log), (Names{"ship>eshot", "eshot>ship", "ship>neutral", "neutral>ship"}));
  ship = nullptr;
}

TEST_F(PassesTest, PurgeOrderAndPrototypesNeverPurged) {
  struct Where {
    TManager* list;
    const char* name;
  } where[] = {
      {NeutralUnits, "neutral"}, {FriendlyUnits, "friendly"}, {Enemies, "enemy"},
      {EnemyShots, "eshot"},     {NeutralShots, "nshot"},     {PlayerObjects, "player"},
      {BackgroundUnits, "bg"},
  };
  for (const auto& w : where) Make(w.list, w.name)->Dead = true;
  auto* proto = Make(Prototypes, "proto");
  // A lifetime this short would run out within the six updates below. The age still at 0 shows
  // that the update pass does not touch Prototypes at all.
  proto->LifeTime = 1;
  Managery_ProvedUpdate();
  EXPECT_EQ(Only(log, "delete"),
            (Names{"delete bg", "delete player", "delete nshot", "delete eshot", "delete enemy",
                   "delete friendly", "delete neutral"}));
  // The pass also empties the graveyard, so dead objects are really deleted by the time it
  // returns.
  EXPECT_EQ(GraveyardSize(), 0);
  for (int i = 0; i < 5; ++i) Managery_ProvedUpdate();
  EXPECT_EQ(Prototypes->First, proto);
  EXPECT_EQ(proto->Age, 0);
}

TEST_F(PassesTest, UnitFreesItsTurretDuringThePasses) {
  // A unit destroyed by a shot frees its turret, the next member of its list, at once.
  auto* unit = Make(Enemies, "unit", 0, 0);
  auto* turret = Make(Enemies, "turret", 0, 0);
  Make(Enemies, "other", 0, 0);
  turret->Attached = true;
  // The turret is freed while the pass is still going through Enemies, and it is the very next
  // member. The pass has to go on to the unit called other without visiting it.
  unit->onCollide = [turret](StubObject& self, TPreObjekt*) {
    self.Dead = true;
    turret->Free();
  };
  Make(PlayerObjects, "shot", 0, 0, true);
  Make(PlayerObjects, "shot2", 0, 0, true);
  Managery_ProvedMove();
  Managery_Kolize(nullptr);
  // The first shot flies on and meets both remaining enemies. The second shot meets nobody, since
  // both have already collided as the second side.
  EXPECT_EQ(Meetings(log), (Names{"shot>unit", "unit>shot", "shot>other", "other>shot"}));
  // Free only takes the turret out of its list; the object itself lives until the update pass. The
  // unit is marked Dead but still in the list, so it is not counted here.
  EXPECT_EQ(GraveyardSize(), 1);
  Managery_ProvedUpdate();
  EXPECT_EQ(GraveyardSize(), 0);
  EXPECT_EQ(Enemies->Count(), 1);
  // The freed turret is deleted before the lists are purged of their dead members.
  EXPECT_EQ(Only(log, "delete"), (Names{"delete turret", "delete unit"}));
}

TEST_F(PassesTest, ClearingNeutralUnitsClearsTheBottomZone) {
  BottomZone = Make(NeutralUnits, "zone");
  NeutralUnits->Clear();
  // Clearing the list deletes the zone, so the global pointer must be reset with it, or step 11
  // would use a deleted object.
  EXPECT_EQ(BottomZone, nullptr);
  Managery_Kolize(nullptr);  // step 11 skipped
}

}  // namespace
