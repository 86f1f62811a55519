// The dock: the menu screens between missions (main menu with the load and save lists, the
// upgrade shop, the briefing and the two results screens) and the tab bar between them.
#pragma once
#include <cstdint>
#include <string>

#include "Data.h"
#include "Types.h"

inline constexpr int DockSlotCount = 10;  // slot 10 is the autosave

// Screen values.
inline constexpr int32_t scrMainMenu = 1;
inline constexpr int32_t scrUpgrades = 3;
inline constexpr int32_t scrBriefing = 4;
inline constexpr int32_t scrFailed = 5;
inline constexpr int32_t scrCompleted = 6;

// Panel of the main menu.
inline constexpr int32_t subNone = 0;
inline constexpr int32_t subLoad = 1;
inline constexpr int32_t subSave = 2;

// One entry of the load and save lists.
struct RSaveSlot {
  TLangText Name;  // index Language - 1
  bool Disabled = false;
  std::string FileName;
  plat::Rect Rect;  // both ends included: left..right, top..bottom
};

class TDock {
 public:
  // Screen 1, no panel, upgrade 1 selected; creates MouseCursor and lays out the slots.
  TDock();
  // Frees the cursor the dock created.
  ~TDock();
  TDock(const TDock&) = delete;
  TDock& operator=(const TDock&) = delete;

  int32_t Screen = scrMainMenu;
  int32_t Submenu = subNone;
  int32_t SelectedUpgrade = 1;
  Table1<RSaveSlot, DockSlotCount> Slots;

  // Hit tests and actions of one tick; runs after the cursor's update of the same tick.
  void Process();
  // Draws the whole screen, the cursor last.
  void Render();

  // Save file of slot k: "./data/save/save" + k + ".sav".
  static std::string SlotFileName(int k);

  // Main menu actions.
  void NewGame();
  void OpenLoadList();
  void OpenSaveList();
  void SaveIntoSlot(int k);
  void LoadSlot(int k);
  void ExitGame();

 private:
  // The hit rule: sets the cursor's Hover when the rounded cursor point lies in
  // (left, top, width, height), ends included, and the item is active; true when, in
  // addition, the left button went down this tick.
  bool Hit(int left, int top, int width, int height, bool active = true) const;
  bool Hit(const plat::Rect& r, bool active = true) const;
  // The rounded cursor point lies in the rectangle (no side effects).
  bool Over(int left, int top, int width, int height) const;
  // Fills the entry of slot k from its file; the rest is the list's business.
  void FillSlot(int k, bool saveList);

  void ProcessTabs();
  void ProcessMainMenu();
  void ProcessUpgrades();
  void ProcessBriefing();
  void ProcessFailed();
  void ProcessCompleted();

  void RenderBackground();
  void RenderTabs();
  void RenderMainHighlights();
  void RenderSlotPanel();
  void RenderMainMenu();
  void RenderUpgrades();
  void RenderMissionFrame();
  void RenderBriefing();
  void RenderFailed();
  void RenderCompleted();

  TMys* cursor_ = nullptr;  // the cursor this dock created
};

// The single dock, created by the shell at device start.
extern TDock* Dock;
