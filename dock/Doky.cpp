/*
 * Runs the dock as a set of screens chosen by Screen: Process handles one tick of input and Render
 * draws the result. Both do the work common to the screens here and pass the rest to the method of
 * the current screen. Input goes through Hit, which reads the shared MouseCursor and marks it as
 * hovering, so the cursor must be up to date before Process runs.
 */
#include "Doky.h"

#include "Canvas.h"
#include "DockDraw.h"
#include "Images.h"
#include "Mys.h"
#include "Numbers.h"

TDock* Dock = nullptr;

namespace dockdraw {

void Image(const char* name, int pattern, int x, int y) {
  if (!GameCanvas || !GameImages) return;
  if (const plat::Image* img = GameImages->Find(name))
    GameCanvas->Draw(img, pattern, float(x), float(y), plat::fxBlend);
}

void HeaderStrip() {
  for (int h = 0; h <= 3; ++h) Image("menu_mission_line", h, 256 * h, 105);
}

void MissionButton() {
  Image("menu_mission_start", 0, 720, 561);
  Image("menu_mission_start", 1, 864, 561);
}

}  // namespace dockdraw

TDock::TDock() {
  cursor_ = new TMys();
  MouseCursor = cursor_;
  for (int k = 1; k <= DockSlotCount; ++k) {
    plat::Rect& r = Slots[k].Rect;
    r.left = 482;
    // Entries are 40 high at a step of 52, so slot 1 spans 145 to 185 and slot 2 starts at 197. No
    // point falls in two entries, even with both ends included.
    r.top = 145 + 52 * (k - 1);
    r.right = r.left + 256;
    r.bottom = r.top + 40;
  }
}

TDock::~TDock() {
  // The shared pointers are cleared only while they still refer to this dock's objects, so a
  // replacement set meanwhile is kept.
  if (MouseCursor == cursor_) MouseCursor = nullptr;
  delete cursor_;
  if (Dock == this) Dock = nullptr;
}

std::string TDock::SlotFileName(int k) {
  return "./data/save/save" + std::to_string(k) + ".sav";
}

bool TDock::Over(int left, int top, int width, int height) const {
  if (!MouseCursor) return false;
  const int x = plat::Round(MouseCursor->X);
  const int y = plat::Round(MouseCursor->Y);
  // Wide enough that the sums never overflow.
  return int64_t(left) <= x && x <= int64_t(left) + width && int64_t(top) <= y &&
         y <= int64_t(top) + height;
}

bool TDock::Hit(int left, int top, int width, int height, bool active) const {
  if (!active || !Over(left, top, width, height)) return false;
  // Hover is set even without a press. MouseCursor cannot be null here, because Over has already
  // returned true.
  MouseCursor->Hover = true;
  return MouseCursor->LeftPressed;
}

bool TDock::Hit(const plat::Rect& r, bool active) const {
  return Hit(r.left, r.top, r.right - r.left, r.bottom - r.top, active);
}

void TDock::ProcessTabs() {
  // The completed screen has no tabs, so its own button is the way on.
  if (!InGame || Screen == scrCompleted) return;
  if (Hit(0, 713, 256, 55)) Screen = scrMainMenu;
  if (Hit(512, 713, 256, 55)) {
    Screen = scrUpgrades;
    Submenu = subNone;
  }
  // Tested last: x = 768 lies in both this tab and the one before, and the briefing wins there.
  if (Hit(768, 713, 256, 55)) {
    Submenu = subNone;
    Screen = scrBriefing;
  }
}

void TDock::Process() {
  ProcessTabs();
  // Screen is read after the tabs, so a tab press already runs the new screen's handler in the
  // same tick.
  switch (Screen) {
    case scrMainMenu:
      ProcessMainMenu();
      break;
    case scrUpgrades:
      ProcessUpgrades();
      break;
    case scrBriefing:
      ProcessBriefing();
      break;
    case scrFailed:
      ProcessFailed();
      break;
    case scrCompleted:
      ProcessCompleted();
      break;
    default:
      break;
  }
}

void TDock::RenderBackground() {
  const char* name = "menu_back";
  switch (Screen) {
    case scrMainMenu:
      name = "main_back";
      break;
    case scrUpgrades:
      name = "tech_back";
      break;
    case scrFailed:
      name = "death_back";
      break;
    case scrCompleted:
      name = "win_back";
      break;
    default:
      break;
  }
  // Twelve tiles of 256 in four columns and three rows: tile 6 goes to (512, 256).
  for (int g = 0; g <= 11; ++g) dockdraw::Image(name, g, 256 * (g % 4), 256 * (g / 4));
}

void TDock::RenderTabs() {
  if (Screen == scrCompleted || !InGame) return;
  // h is the tab's Screen value, its image pattern and its column at once. The failed screen
  // matches none, so there a tab lights up only under the cursor.
  for (int h : {1, 3, 4}) {
    bool over = false;
    if (MouseCursor) {
      const double x = MouseCursor->X, y = MouseCursor->Y;
      over = 256.0 * (h - 1) <= x && x <= 256.0 * h && y > 713;
    }
    dockdraw::Image(over || h == Screen ? "menu_item_active" : "menu_item", h, 256 * (h - 1), 713);
  }
  dockdraw::Image("menu_text_main", 0, 0, 713);
  dockdraw::Image("menu_text_tech", 0, 512, 713);
  dockdraw::Image("menu_text_mission", 0, 768, 713);
}

void TDock::Render() {
  RenderBackground();
  // Drawn over the background but before the menu texts, which would otherwise be covered.
  if (Screen == scrMainMenu) {
    RenderMainHighlights();
    if (Submenu == subLoad || Submenu == subSave) RenderSlotPanel();
  }
  RenderTabs();
  switch (Screen) {
    case scrMainMenu:
      RenderMainMenu();
      break;
    case scrUpgrades:
      RenderUpgrades();
      break;
    case scrBriefing:
      RenderBriefing();
      break;
    case scrFailed:
      RenderFailed();
      break;
    case scrCompleted:
      RenderCompleted();
      break;
    default:
      break;
  }
  if (MouseCursor) MouseCursor->Draw();
}
