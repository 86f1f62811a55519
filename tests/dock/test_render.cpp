// Every dock screen drawn headless in both languages, checked at points that show which
// images, patterns and texts were drawn where.
#include "DockFixture.h"

namespace dock_test {
namespace {

// The parameter is the language, 1 for Czech and 2 for English, and each test derives its expected
// texts from it.
class RenderTest : public DockRenderTest, public ::testing::WithParamInterface<int> {
 protected:
  // The language is set after the base set-up, so the parameter has the last word.
  void SetUp() override {
    DockRenderTest::SetUp();
    Language = GetParam();
  }
  bool Cz() const { return GetParam() == 1; }
  // This picks by the test's parameter and not by the current Language, so it no longer fits once
  // a test has switched the language.
  const char* L(const char* cz, const char* en) const { return Cz() ? cz : en; }
  // A point in background pattern g, away from everything the screens draw on it.
  static constexpr int kBackPoint[12][2] = {{200, 60},  {400, 60},  {700, 60},  {1000, 60},
                                            {200, 300}, {450, 300}, {700, 300}, {1000, 300},
                                            {200, 700}, {450, 700}, {700, 700}, {1000, 700}};
  ::testing::AssertionResult Background(const plat::Picture& f, int image, int g) {
    // The patterns form a grid four wide and three high, each 256 pixels a side, numbered row by
    // row: g = 6 is column 2 of row 1, and its point (700, 300) lies inside x 512 to 767 and y 256
    // to 511.
    return ColorAt(f, kBackPoint[g][0], kBackPoint[g][1], BackColor(image, g));
  }
};

// Every TEST_P of this class runs once for each of the two values, and the name generator puts the
// language into the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, RenderTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Czech" : "English"; });

TEST_P(RenderTest, MainMenuBeforeACampaign) {
  // The cursor has to be placed before the frame is drawn, since the highlight and the cursor
  // image follow from it.
  Point(100, 290);  // over the new-game item
  const plat::Picture f = Frame();

  for (int g : {0, 1, 3, 4, 5, 7}) EXPECT_TRUE(Background(f, bkMain, g)) << g;
  // No tab bar yet.
  EXPECT_TRUE(ColorAt(f, 128, 750, BackColor(bkMain, 8)));
  // Both points at y = 750 lie where tabs would be drawn in a campaign, so seeing the bare
  // background there shows the bar is absent.
  EXPECT_TRUE(ColorAt(f, 900, 750, BackColor(bkMain, 11)));
  // The new-game highlight only.
  EXPECT_TRUE(ColorAt(f, 150, 290, kActive));
  // The load and exit items have no highlight, so pattern 4 of the background shows through at
  // these two points.
  EXPECT_TRUE(ColorAt(f, 180, 340, BackColor(bkMain, 4)));
  EXPECT_TRUE(ColorAt(f, 120, 440, BackColor(bkMain, 4)));
  // Checkboxes, all off.
  EXPECT_TRUE(ColorAt(f, 45, 575, CheckColor(0)));
  EXPECT_TRUE(ColorAt(f, 45, 615, CheckColor(0)));
  EXPECT_TRUE(ColorAt(f, 45, 655, CheckColor(0)));
  EXPECT_TRUE(TextAt(f, "Autosave", 4, 85, 584, kLightGrey, kLightGrey));
  EXPECT_TRUE(TextAt(f, L("Hudba", "Music"), 4, 85, 624, kLightGrey, kLightGrey));
  EXPECT_TRUE(TextAt(f, L("Zvuky", "Sound"), 4, 85, 664, kLightGrey, kLightGrey));
  // Flags: Czech shows patterns 2 and 3, English 0 and 1.
  EXPECT_TRUE(ColorAt(f, 20, 20, FlagColor(Cz() ? 2 : 0)));
  EXPECT_TRUE(ColorAt(f, 60, 20, FlagColor(Cz() ? 3 : 1)));
  // The four items; saving is grey outside a campaign.
  EXPECT_TRUE(TextAt(f, L("Nov\xE1 hra", "New game"), 0, 25, 280, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Na\xE8\xEDst pozici", "Load game"), 0, 25, 330, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Ulo\x9Eit pozici", "Save game"), 0, 25, 380, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(TextAt(f, L("Ukon\xE8it", "Exit"), 0, 25, 430, kWhite, kWhite));
  // The cursor last, pointing, one pixel above its point.
  EXPECT_TRUE(ColorAt(f, 110, 295, CursorColor(1)));
  // The cursor points at (100, 290) and its image starts at (100, 289), so this point is 31 pixels
  // in from the left and from the top, at the far end of the image.
  EXPECT_TRUE(ColorAt(f, 131, 320, CursorColor(1)));
}

TEST_P(RenderTest, MainMenuLoadListInACampaign) {
  WriteSave(1, 2, "Druha mise");
  WriteFile(TDock::SlotFileName(2), "bad");
  WriteSave(10, 1, "Prvni mise");
  // InGame is set by hand, without a new game, because only the tab bar and the save item's colour
  // depend on it here. The list is read when it is opened, so the saves have to exist before the
  // click.
  InGame = true;
  AutosaveOn = true;
  SoundsOn = true;
  Click(80, 340);   // opens the load list
  // Moving without a press keeps the list open and leaves the main menu current, while the shop's
  // tab gets the highlight.
  Point(600, 740);  // over the shop tab
  const plat::Picture f = Frame();

  // The panel's eight pieces, two per row, the entry frames over them.
  EXPECT_TRUE(ColorAt(f, 470, 100, SubmenuColor(0)));
  EXPECT_TRUE(ColorAt(f, 770, 100, SubmenuColor(1)));
  EXPECT_TRUE(ColorAt(f, 470, 300, SubmenuColor(2)));
  EXPECT_TRUE(ColorAt(f, 770, 400, SubmenuColor(5)));
  EXPECT_TRUE(ColorAt(f, 470, 600, SubmenuColor(6)));
  EXPECT_TRUE(ColorAt(f, 770, 700, SubmenuColor(7)));
  // Slot k starts at y = 145 + 52 * (k - 1), so each point lies 5 pixels below its frame's top
  // edge and 8 pixels inside the right edge at 738.
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(ColorAt(f, 730, 150 + 52 * (k - 1), kDocsItem)) << k;
  // Two pixels above the first frame, which starts at 145, the panel itself must still be visible.
  EXPECT_TRUE(ColorAt(f, 730, 143, SubmenuColor(1)));
  // Entries: readable white, damaged and free grey, the autosave prefixed.
  EXPECT_TRUE(TextAt(f, "Druha mise", 0, 505, 152, kWhite, kWhite));
  // The entry texts follow the same step of 52 from y = 152: slot 2 is at 204, slot 3 at 256, slot
  // 9 at 568 and slot 10 at 620.
  EXPECT_TRUE(
      TextAt(f, L("Po\x9Akozen\xE1 pozice", "Damaged save"), 0, 505, 204, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(TextAt(f, L("Voln\xE1 pozice", "Free slot"), 0, 505, 256, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(TextAt(f, L("Voln\xE1 pozice", "Free slot"), 0, 505, 568, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(TextAt(f, "auto-Prvni mise", 0, 505, 620, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Na\xE8\xEDst pozici", "Load game"), 3, 535, 90, kWhite, kWhite));
  // Saving works in a campaign.
  EXPECT_TRUE(TextAt(f, L("Ulo\x9Eit pozici", "Save game"), 0, 25, 380, kWhite, kWhite));
  // Tab bar: the main menu's tab is the current one, the shop's under the cursor, the
  // mission's plain; position 2 stays empty. Labels on top.
  EXPECT_TRUE(ColorAt(f, 128, 750, TabColor(true, 1)));
  // The empty second position shows background pattern 9, which is column 1 of the bottom row.
  EXPECT_TRUE(ColorAt(f, 384, 750, BackColor(bkMain, 9)));
  EXPECT_TRUE(ColorAt(f, 700, 750, TabColor(true, 3)));
  EXPECT_TRUE(ColorAt(f, 900, 750, TabColor(false, 4)));
  EXPECT_TRUE(ColorAt(f, 10, 720, kLabelMain));
  EXPECT_TRUE(ColorAt(f, 522, 720, kLabelTech));
  EXPECT_TRUE(ColorAt(f, 778, 720, kLabelMission));
  // The checkboxes follow their settings.
  EXPECT_TRUE(ColorAt(f, 45, 575, CheckColor(1)));
  // Music stays off between two boxes that are on, so a box drawn from its neighbour's setting
  // would be noticed.
  EXPECT_TRUE(ColorAt(f, 45, 615, CheckColor(0)));
  EXPECT_TRUE(ColorAt(f, 45, 655, CheckColor(1)));
}

TEST_P(RenderTest, MainMenuSaveList) {
  WriteSave(3, 2, "Druha mise");
  // The order matters: the save item works only in a campaign, which the new game starts, and the
  // last call only moves the cursor, so the list stays open.
  Click(80, 290);   // new game
  Click(80, 390);   // save list
  Point(250, 370);  // over the save item
  const plat::Picture f = Frame();
  EXPECT_TRUE(ColorAt(f, 225, 400, kActive));
  // The same free slot is grey in the load list and white here, because the colour follows whether
  // the slot can be used and not whether it holds a save.
  EXPECT_TRUE(TextAt(f, L("Voln\xE1 pozice", "Free slot"), 0, 505, 152, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, "Druha mise", 0, 505, 256, kWhite, kWhite));
  EXPECT_TRUE(
      TextAt(f, L("auto-Voln\xE1 pozice", "auto-Free slot"), 0, 505, 620, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(TextAt(f, L("Ulo\x9Eit pozici", "Save game"), 3, 538, 90, kWhite, kWhite));
}

TEST_P(RenderTest, TabHighlightNeedsTheCursorBelowTheBarsTopEdge) {
  InGame = true;
  Point(600, 713.0);  // on the bar for the hit rule, not for the highlight
  EXPECT_TRUE(Cursor().Hover);
  plat::Picture f = Frame();
  // At exactly 713 the hit rule accepts the point and the cursor changes, but the tab stays plain.
  // Drawing compares the unrounded position and needs it strictly below the edge, so 713.2 is
  // enough.
  EXPECT_TRUE(ColorAt(f, 700, 750, TabColor(false, 3)));
  Point(600, 713.2);
  f = Frame();
  EXPECT_TRUE(ColorAt(f, 700, 750, TabColor(true, 3)));
  // x = 768 is over both the shop's and the mission's tab.
  Point(768, 740);
  f = Frame();
  // Each tab is drawn by its own test of the cursor, so both light up, although a click at this
  // point ends on the mission's screen alone.
  EXPECT_TRUE(ColorAt(f, 700, 750, TabColor(true, 3)));
  EXPECT_TRUE(ColorAt(f, 900, 750, TabColor(true, 4)));
}

TEST_P(RenderTest, UpgradeShopWithABuyButton) {
  InGame = true;
  D().Screen = 3;
  // Upgrade 5 costs 500 and is not owned, so with 600 in hand the buy button has to appear.
  D().SelectedUpgrade = 5;
  Ship().Money = 600;
  Ship().Upgrades[2] = true;
  Point(300, 60);
  const plat::Picture f = Frame();

  EXPECT_TRUE(Background(f, bkTech, 0));
  EXPECT_TRUE(Background(f, bkTech, 11));
  // The line is made of four pieces, each 256 wide, and the points 250, 506, 762 and 1018 fall
  // near the right end of each piece.
  for (int h = 0; h <= 3; ++h) EXPECT_TRUE(ColorAt(f, 256 * h + 250, 120, LineColor(h))) << h;
  EXPECT_TRUE(TextAt(f,
                     L("Vylep\x9A"
                       "en\xED",
                       "Upgrades"),
                     2, 100, 80, kWhite, kWhite));
  // Owned sign on cell 2 only.
  EXPECT_TRUE(ColorAt(f, 300, 230, kSign));
  // The cells are 128 pixels apart, so this is the matching point in cell 1, which is not owned.
  EXPECT_TRUE(ColorAt(f, 172, 230, BackColor(bkTech, 0)));
  // Selection frame on cell 5, open inside.
  EXPECT_TRUE(ColorAt(f, 226, 400, kFrame));
  EXPECT_TRUE(ColorAt(f, 317, 440, kFrame));
  EXPECT_TRUE(ColorAt(f, 270, 400, BackColor(bkTech, 5)));
  // Name and description, wrapped: the first line one text height down.
  EXPECT_TRUE(
      TextAt(f, L("Zarizeni 5", "Device number 5"), 1, 585, 145 + FontHeight(1), kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Popis 5", "About 5"), 0, 585, 185 + FontHeight(0), kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 830, 530, kBuy));
  EXPECT_TRUE(TextAt(f, L("m\xE1me 600", "have 600"), 0, 655, 554, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("cena 500", "price 500"), 0, 655, 596, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Koupit", "Buy!"), 0, 860, 570, kWhite, kWhite));
  // Tab bar with the shop's tab current.
  EXPECT_TRUE(ColorAt(f, 700, 750, TabColor(true, 3)));
  EXPECT_TRUE(ColorAt(f, 128, 750, TabColor(false, 1)));
  // The cursor rests at (300, 60), over nothing that can be clicked, so its plain image is drawn
  // instead of the pointing one.
  EXPECT_TRUE(ColorAt(f, 310, 70, CursorColor(0)));
}

TEST_P(RenderTest, UpgradeShopSellAndNoButton) {
  InGame = true;
  D().Screen = 3;
  D().SelectedUpgrade = 9;
  // Owning the selected upgrade turns the button into the sell one. No money is set for this first
  // frame, because selling does not ask for any.
  Ship().Upgrades[9] = true;
  plat::Picture f = Frame();
  EXPECT_TRUE(ColorAt(f, 830, 530, kSell));
  EXPECT_TRUE(TextAt(f, L("Prodat", "Sell!"), 0, 860, 570, kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 430, 485, kSign));  // owned and selected: the sign inside the frame
  EXPECT_TRUE(ColorAt(f, 354, 500, kFrame));

  Ship().Upgrades[9] = false;
  // The price is 900, so 899 is one short: with the upgrade no longer owned, neither button may be
  // drawn.
  Ship().Money = 899;
  f = Frame();
  EXPECT_TRUE(ColorAt(f, 830, 530, BackColor(bkTech, 11)));
  // This point lies where the button's text would start, so it shows that the label is left out
  // together with the button.
  EXPECT_TRUE(ColorAt(f, 863, 573, BackColor(bkTech, 11)));
  EXPECT_TRUE(TextAt(f, L("cena 900", "price 900"), 0, 655, 596, kWhite, kWhite));
}

TEST_P(RenderTest, Briefing) {
  InGame = true;
  D().Screen = 4;
  // The map's texts are set directly, so no map file is needed, and the two languages differ, so a
  // text taken from the wrong one would be noticed.
  CurrentMap.Name = {"Prvni mise", "First mission"};
  CurrentMap.Desc = {"Letime nad mestem", "We fly over town"};
  CurrentMap.Task = {"Znicit vse", "Destroy all"};
  CurrentMap.Reward = 750;
  Point(300, 60);
  const plat::Picture f = Frame();

  EXPECT_TRUE(Background(f, bkMenu, 3));
  EXPECT_TRUE(Background(f, bkMenu, 7));
  EXPECT_TRUE(ColorAt(f, 10, 120, LineColor(0)));
  EXPECT_TRUE(TextAt(f, L("Prvni mise", "First mission"), 2, 100, 80, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Letime nad mestem", "We fly over town"), 0, 75, 120 + FontHeight(0),
                     kWhite, kWhite));
  // The label and the task are drawn as one string, so they wrap together, and the first line
  // again starts one text height down.
  EXPECT_TRUE(TextAt(f, L("C\xEDle: Znicit vse", "Task: Destroy all"), 1, 75, 470 + FontHeight(1),
                     kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Odm\xECna: ", "Reward: "), 1, 75, 592, kWhite, kWhite));
  // The amount is a separate text in another font, placed at a fixed x, so it does not shift with
  // the length of the label.
  EXPECT_TRUE(TextAt(f, "750", 0, 250, 592, kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 725, 570, StartColor(0)));
  // The start panel consists of two pieces, and this point and the one before it check one piece
  // each.
  EXPECT_TRUE(ColorAt(f, 1000, 650, StartColor(1)));
  EXPECT_TRUE(TextAt(f, L("Za\xE8\xEDt misi! ", "Mission! "), 0, 770, 602, kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 900, 750, TabColor(true, 4)));
}

TEST_P(RenderTest, BriefingWithAnEmptyTask) {
  InGame = true;
  D().Screen = 4;
  // The map's task is left unset here. The label must still be drawn and the empty text must not
  // stop the frame.
  const plat::Picture f = Frame();
  EXPECT_TRUE(TextAt(f, L("C\xEDle: ", "Task: "), 1, 75, 470 + FontHeight(1), kWhite, kWhite));
}

TEST_P(RenderTest, MissionFailed) {
  InGame = true;
  D().Screen = 5;
  const plat::Picture f = Frame();
  EXPECT_TRUE(Background(f, bkDeath, 0));
  EXPECT_TRUE(Background(f, bkDeath, 6));
  EXPECT_TRUE(ColorAt(f, 1000, 120, LineColor(3)));
  EXPECT_TRUE(TextAt(f, L("Selhal jsi...", "You have failed..."), 2, 75, 80, kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 725, 570, StartColor(0)));
  EXPECT_TRUE(TextAt(f, L("Briefing...", "Briefing... "), 0, 770, 602, kWhite, kWhite));
  // The bar is shown; no tab is current.
  EXPECT_TRUE(ColorAt(f, 128, 750, TabColor(false, 1)));
  EXPECT_TRUE(ColorAt(f, 900, 750, TabColor(false, 4)));
}

TEST_P(RenderTest, MissionCompleted) {
  InGame = true;
  D().Screen = 6;
  // The amounts are all different, so two swapped lines would be noticed. The total is the ship's
  // money as it stands: 1655, and not 120 + 35 + 500 = 655.
  Ship().KillScore = 120;
  Ship().PickupMoney = 35;
  Ship().Money = 1655;
  LastMissionReward = 500;
  // The cursor is put where the mission tab would be, so that a bar wrongly kept active on this
  // screen would show in the picture or in the cursor state.
  Point(900, 740);
  const plat::Picture f = Frame();
  EXPECT_TRUE(Background(f, bkWin, 0));
  EXPECT_TRUE(Background(f, bkWin, 5));
  EXPECT_TRUE(ColorAt(f, 300, 120, LineColor(1)));
  EXPECT_TRUE(TextAt(f, L("Mise spln\xECna!", "Mission completed!"), 2, 75, 80, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Statistiky", "Summary"), 2, 225, 280, kWhite, kWhite));
  EXPECT_TRUE(
      TextAt(f, L("Kredit\xF9 z nep\xF8\xE1tel", "Enemy credits"), 0, 100, 360, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, "120", 0, 400, 360, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Kredit\xF9 z bonus\xF9", "Bonus credits"), 0, 100, 390, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, "35", 0, 400, 390, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, L("Odm\xECna", "Reward"), 0, 100, 420, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, "500", 0, 400, 420, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, "1655", 0, 185, 477, kWhite, kWhite));
  EXPECT_TRUE(ColorAt(f, 1000, 650, StartColor(1)));
  EXPECT_TRUE(TextAt(f, L("Pokra\xE8ovat", "Continue"), 0, 780, 600, kWhite, kWhite));
  // No tab bar, even under the cursor.
  EXPECT_TRUE(ColorAt(f, 128, 750, BackColor(bkWin, 8)));
  EXPECT_TRUE(ColorAt(f, 1000, 750, BackColor(bkWin, 11)));
  EXPECT_FALSE(Cursor().Hover);
}

TEST_P(RenderTest, LanguageFlagSwitchesEveryText) {
  WriteSave(10, 1, "Prvni mise");
  Click(80, 340);
  // The list is already open when the language changes. The slots hold their texts in both
  // languages, so the entries can switch without being read again.
  Click(50, 40);  // the flags
  const plat::Picture f = Frame();
  // The language just chosen, the slots included.
  const bool cz = Language == 1;
  // The language is now the opposite of the parameter, so the texts below are picked by the local
  // cz and not by L.
  EXPECT_NE(cz, Cz());
  EXPECT_TRUE(TextAt(f, cz ? "Nov\xE1 hra" : "New game", 0, 25, 280, kWhite, kWhite));
  EXPECT_TRUE(TextAt(f, cz ? "Voln\xE1 pozice" : "Free slot", 0, 505, 152, kDarkGrey, kDarkGrey));
  EXPECT_TRUE(ColorAt(f, 20, 20, FlagColor(cz ? 2 : 0)));
}

TEST_F(DockRenderTest, MissingImagesAndFontsDrawNothing) {
  // Everything that could be drawn is taken away, so each screen has to cope with images that are
  // not found and with fonts that are null.
  screen_.images->Clear();
  SetTextFonts(nullptr);
  InGame = true;
  // Number 2 is included although no screen answers to it, and Submenu 1 makes the main menu go
  // through its list as well.
  for (int screen : {1, 2, 3, 4, 5, 6}) {
    D().Screen = screen;
    D().Submenu = 1;
    const plat::Picture f = Frame();
    // The middle of the frame must keep the opaque black of an empty picture on each of the six.
    EXPECT_TRUE(ColorAt(f, 512, 384, 0xFF000000)) << screen;
  }
}

}  // namespace
}  // namespace dock_test
