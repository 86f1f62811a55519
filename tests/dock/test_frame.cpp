// The dock frame: creation, the hit rule and the tab bar.
#include "DockFixture.h"

namespace dock_test {
namespace {

using FrameTest = DockTest;

TEST_F(FrameTest, CreationLaysOutTheSlotsAndMakesTheCursor) {
  EXPECT_EQ(D().Screen, 1);
  EXPECT_EQ(D().Submenu, 0);
  EXPECT_EQ(D().SelectedUpgrade, 1);
  ASSERT_NE(MouseCursor, nullptr);
  for (int k = 1; k <= 10; ++k) {
    const RSaveSlot& s = D().Slots[k];
    EXPECT_EQ(s.Rect.left, 482);
    EXPECT_EQ(s.Rect.top, 145 + 52 * (k - 1));
    EXPECT_EQ(s.Rect.right, 482 + 256);
    EXPECT_EQ(s.Rect.bottom, 145 + 52 * (k - 1) + 40);
    EXPECT_TRUE(s.FileName.empty());
    EXPECT_FALSE(s.Disabled);
  }
  dock_.reset();
  EXPECT_EQ(MouseCursor, nullptr);
}

struct TabCase {
  const char* what;
  double x, y;
  bool inGame;
  int screen;  // before the click; Submenu is 1 before every click
  int wantScreen, wantSubmenu;
  bool wantHover;
};

TEST_F(FrameTest, TabBarHitRule) {
  const TabCase cases[] = {
      {"main tab", 100, 740, true, 3, 1, 1, true},
      {"main tab right edge", 256, 740, true, 3, 1, 1, true},
      {"256.5 rounds to 256", 256.5, 740, true, 3, 1, 1, true},
      {"gap after the main tab", 257, 740, true, 3, 3, 1, false},
      {"gap before the shop tab", 511, 740, true, 4, 4, 1, false},
      {"511.5 rounds to 512", 511.5, 740, true, 4, 3, 0, true},
      {"shop tab", 600, 740, true, 1, 3, 0, true},
      {"shared edge: mission tab last", 768, 740, true, 1, 4, 0, true},
      {"767.5 rounds to 768", 767.5, 740, true, 1, 4, 0, true},
      {"768.5 rounds to 768", 768.5, 740, true, 1, 4, 0, true},
      {"mission tab far corner", 1024, 768, true, 3, 4, 0, true},
      {"top edge", 100, 713, true, 3, 1, 1, true},
      {"712.6 rounds to 713", 100, 712.6, true, 3, 1, 1, true},
      {"712.5 rounds to 712", 100, 712.5, true, 3, 3, 1, false},
      {"713.5 rounds to 714", 100, 713.5, true, 3, 1, 1, true},
      {"failed screen has the bar", 900, 740, true, 5, 4, 0, true},
      {"no bar outside a campaign", 900, 740, false, 5, 5, 1, false},
      {"no bar on the completed screen", 900, 740, true, 6, 6, 1, false},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.what);
    InGame = c.inGame;
    D().Screen = c.screen;
    D().Submenu = 1;
    Click(c.x, c.y);
    EXPECT_EQ(D().Screen, c.wantScreen);
    EXPECT_EQ(D().Submenu, c.wantSubmenu);
    EXPECT_EQ(Cursor().Hover, c.wantHover);
    EXPECT_EQ(GameState, 2);
  }
}

TEST_F(FrameTest, HoverWithoutPressOnlyPoints) {
  InGame = true;
  D().Screen = 3;
  Point(900, 740);
  EXPECT_TRUE(Cursor().Hover);
  EXPECT_EQ(D().Screen, 3);
  // The next tick's cursor update clears the pointing state.
  Point(300, 100);
  EXPECT_FALSE(Cursor().Hover);
}

TEST_F(FrameTest, TabAndScreenItemsAreHandledInOneCall) {
  // The click on the mission tab reaches the briefing's items in the same call; the start
  // rectangle does not reach into the bar, so nothing else happens.
  InGame = true;
  D().Screen = 1;
  Click(800, 713);
  EXPECT_EQ(D().Screen, 4);
  EXPECT_FALSE(StartMapRequested);
  EXPECT_EQ(GameState, 2);
}

TEST_F(FrameTest, UnknownScreenDoesNothing) {
  D().Screen = 2;
  Click(100, 290);  // where the new-game item would be
  EXPECT_FALSE(InGame);
  EXPECT_FALSE(Cursor().Hover);
}

}  // namespace
}  // namespace dock_test
