// Briefing, mission failed and mission completed: their buttons.
#include "DockFixture.h"

namespace dock_test {
namespace {

class MissionScreensTest : public DockTest {
 protected:
  // InGame is set after the base set-up, so nothing done there can override it.
  void SetUp() override {
    DockTest::SetUp();
    InGame = true;
  }
};

TEST_F(MissionScreensTest, BriefingStartRectangle) {
  struct Case {
    double x, y;
    bool starts;
  };
  // Points (730, 585) and (960, 645) are opposite corners and count as inside; one pixel further
  // out on any side, as at x = 729 or y = 646, nothing starts.
  const Case cases[] = {{730, 585, true},  {960, 645, true},  {845, 615, true},  {729, 600, false},
                        {961, 600, false}, {800, 584, false}, {800, 646, false}, {864, 561, false}};
  for (const Case& c : cases) {
    // Each row starts afresh, because a hit leaves GameState at 1 and the request raised.
    D().Screen = 4;
    GameState = 2;
    StartMapRequested = false;
    Click(c.x, c.y);
    EXPECT_EQ(StartMapRequested, c.starts) << c.x << ", " << c.y;
    EXPECT_EQ(GameState, c.starts ? 1 : 2) << c.x << ", " << c.y;
    EXPECT_EQ(D().Screen, 4);
  }
}

TEST_F(MissionScreensTest, FailedButtonLeadsToTheBriefing) {
  struct Case {
    double x, y;
    bool leads;
  };
  const Case cases[] = {{720, 570, true},  {820, 640, true},  {770, 600, true}, {821, 600, false},
                        {900, 600, false}, {719, 600, false}, {770, 641, false}};
  for (const Case& c : cases) {
    D().Screen = 5;
    Click(c.x, c.y);
    EXPECT_EQ(D().Screen, c.leads ? 4 : 5) << c.x << ", " << c.y;
    EXPECT_FALSE(StartMapRequested);
  }
}

TEST_F(MissionScreensTest, ContinueWithAndWithoutAStory) {
  struct Case {
    int storyAfter;
    double x, y;
    int wantScreen, wantNext;
  };
  // With no story (0) the button leads to screen 4 and NextMission stays 3. Otherwise it leads to
  // screen 3 and NextMission takes the story's number, even a lower one: 2 replaces 3. The last
  // three rows miss the button by one pixel, so both values stay.
  const Case cases[] = {
      {0, 845, 610, 4, 3}, {4, 845, 610, 3, 4}, {2, 730, 587, 3, 2}, {0, 960, 640, 4, 3},
      {4, 845, 586, 6, 3}, {4, 845, 641, 6, 3}, {4, 729, 600, 6, 3},
  };
  for (const Case& c : cases) {
    D().Screen = 6;
    Ship().NextMission = 3;
    LastStoryAfter = c.storyAfter;
    Click(c.x, c.y);
    EXPECT_EQ(D().Screen, c.wantScreen) << c.storyAfter << " at " << c.x << ", " << c.y;
    EXPECT_EQ(Ship().NextMission, c.wantNext) << c.storyAfter << " at " << c.x << ", " << c.y;
  }
}

TEST_F(MissionScreensTest, StoryThenMissionTab) {
  D().Screen = 6;
  LastStoryAfter = 5;
  Click(845, 610);
  ASSERT_EQ(D().Screen, 3);
  Click(900, 740);
  EXPECT_EQ(D().Screen, 4);
}

}  // namespace
}  // namespace dock_test
