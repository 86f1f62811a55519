// Main menu: new game, the load and save lists, the settings boxes, the flags and exit.
#include "BuySlots.h"
#include "Device.h"
#include "DockDraw.h"
#include "Doky.h"
#include "Files.h"
#include "Ini.h"
#include "LogManager.h"
#include "MapObjects.h"
#include "PlayerShip.h"
#include "SAudio.h"
#include "SaveGame.h"
#include "Texts.h"

using namespace dockdraw;

namespace {

const char* const kFreeCz = "Voln\xE1 pozice";
const char* const kFreeEn = "Free slot";
const char* const kDamagedCz = "Po\x9Akozen\xE1 pozice";
const char* const kDamagedEn = "Damaged save";
// Split in two because a hex escape takes in every hex digit after it, and the "e" that follows
// would be read as part of the character code.
const char* const kSaveFailedCz =
    "Ulo\x9E"
    "en\xED selhalo";
const char* const kSaveFailedEn = "Save failed";
const char* const kLoadCz = "Na\xE8\xEDst pozici";
const char* const kLoadEn = "Load game";
const char* const kSaveCz = "Ulo\x9Eit pozici";
const char* const kSaveEn = "Save game";

std::string MapFile(int32_t mission) {
  return "./data/files/mapy/" + std::to_string(mission) + ".xml";
}

// The campaign at CurrentMission: its map and shop loaded, the ship's equipment applied.
void EnterCampaign(TDock& dock) {
  // Map and shop are both chosen by CurrentMission, so the caller must have the new mission in
  // place before this runs. Screen is left alone: the player stays in the main menu and goes on
  // through the tabs, which InGame enables.
  LoadMap(MapFile(CurrentMission));
  BuildBuySlots(CurrentMission);
  BackgroundLoaded = false;
  BackgroundCreated = false;
  InGame = true;
  dock.Submenu = subNone;
  // Comes after the caller has set the ship's equipment fields, since those are what gets applied.
  if (PlayerShip) PlayerShip->ApplyEquipment();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Actions

void TDock::FillSlot(int k, bool saveList) {
  RSaveSlot& s = Slots[k];
  s.FileName = SlotFileName(k);
  RSaveGame rec;
  // A readable record is enabled in both lists. A damaged or free slot is enabled only for saving:
  // slot 3 without a file can be saved into but not loaded.
  if (ReadSaveRecord(s.FileName, rec)) {
    // The record holds a single map name, so both languages show the same one.
    s.Name = {rec.MapName, rec.MapName};
    s.Disabled = false;
  } else if (plat::FileExists(s.FileName)) {
    // Unreadable: not loadable, but it may be overwritten.
    s.Name = {kDamagedCz, kDamagedEn};
    s.Disabled = !saveList;
  } else {
    s.Name = {kFreeCz, kFreeEn};
    s.Disabled = !saveList;
  }
}

void TDock::OpenLoadList() {
  Submenu = subLoad;
  for (int k = 1; k <= DockSlotCount; ++k) FillSlot(k, false);
  // FillSlot has just written the names afresh, so the prefix is added once and does not pile up
  // when the list is reopened. It goes on both languages, and on a free slot too: "auto-Free
  // slot".
  for (std::string& n : Slots[DockSlotCount].Name) n = "auto-" + n;
}

void TDock::OpenSaveList() {
  Submenu = subSave;
  for (int k = 1; k <= DockSlotCount; ++k) FillSlot(k, true);
  RSaveSlot& autosave = Slots[DockSlotCount];
  for (std::string& n : autosave.Name) n = "auto-" + n;
  // Must follow FillSlot, which enables every entry of the save list. Disabled, the autosave
  // cannot be overwritten by hand.
  autosave.Disabled = true;
}

void TDock::SaveIntoSlot(int k) {
  // Relies on the FileName that FillSlot stored when the list was opened. Disabled is not touched,
  // so after a failure the same entry can be pressed again.
  RSaveSlot& s = Slots[k];
  // A failed save (logged by SaveGame) leaves the old file as it was; the entry says so until
  // the list is filled again.
  if (!SaveGame(s.FileName)) {
    s.Name = {kSaveFailedCz, kSaveFailedEn};
    return;
  }
  RSaveGame rec;
  // The name is read back from the file just written, so the entry shows what the disk really
  // holds.
  if (ReadSaveRecord(s.FileName, rec))
    s.Name = {rec.MapName, rec.MapName};
  else
    s.Name = {kDamagedCz, kDamagedEn};
}

void TDock::LoadSlot(int k) {
  RSaveSlot& s = Slots[k];
  // The file may have changed since the list was filled: check it before touching the game.
  RSaveGame rec;
  if (!ReadSaveRecord(s.FileName, rec)) {
    WriteLog("Save file unreadable: " + s.FileName);
    // Turns the entry into a damaged or free one and disables it, so it cannot be pressed again
    // while the list stays open.
    FillSlot(k, false);
    // FillSlot knows nothing of the autosave and has dropped its prefix.
    if (k == DockSlotCount)
      for (std::string& n : s.Name) n = "auto-" + n;
    return;
  }
  // LoadMap appends to the spawn list, so the entries of the previous map have to go first. This
  // waits until the record has proved readable, which leaves a running campaign untouched by a bad
  // file.
  ClearSpawnList();
  if (!LoadGame(s.FileName)) {
    // Keep the campaign as it was, with its map.
    LoadMap(MapFile(CurrentMission));
    return;
  }
  EnterCampaign(*this);
}

void TDock::NewGame() {
  // Set before EnterCampaign, which picks the map and shop by it. The ship's fields below must
  // also be reset first, because EnterCampaign ends by applying the equipment.
  CurrentMission = 1;
  ClearSpawnList();
  if (PlayerShip) {
    TPlayerShip& p = *PlayerShip;
    p.NextMission = 1;
    p.Money = 500;
    p.Progress = 0;
    p.Armor = 1;
    p.Shield = 1;
    p.Engine = 1;
    p.Generator = 1;
    p.PrimaryKind = 1;
    p.SecondaryKind = 1;
    p.Upgrades.Fill(false);
    p.CampaignRound = 0;
  }
  EnterCampaign(*this);
}

void TDock::ExitGame() {
  const std::string file = "./setup.txt";
  plat::IniFile ini(file);
  // Without a device the file keeps the setting it had.
  const bool vsync =
      GameDevice ? GameDevice->settings.vsync : ini.ReadBool("Setup", "Vsync", false);
  ini.WriteBool("Setup", "Autosave", AutosaveOn);
  ini.WriteBool("Setup", "Music", MusicOn);
  ini.WriteBool("Setup", "Sound", SoundsOn);
  ini.WriteBool("Setup", "ShowFPS", ShowFpsOn);
  ini.WriteBool("Setup", "Vsync", vsync);
  // Stored as a yes/no number: Language 1 gives 1, Language 2 gives 0.
  ini.WriteInteger("Setup", "CzechLanguage", 2 - Language);
  // A failed write is only logged; the game still quits.
  if (!ini.UpdateFile()) WriteLog("Settings not saved, cannot write " + file);
  QuitRequested = true;
}

void TDock::ProcessMainMenu() {
  if (Hit(10, 10, 90, 60)) Language = Language == 1 ? 2 : 1;
  if (Hit(0, 265, 170, 50)) NewGame();
  if (Hit(0, 315, 200, 50)) OpenLoadList();
  // InGame is tested first, so before a game starts the greyed item does not make the cursor
  // hover.
  if (InGame && Hit(0, 365, 255, 50)) OpenSaveList();
  if (Hit(0, 415, 125, 50)) ExitGame();
  if (Hit(48, 580, 28, 28)) AutosaveOn = !AutosaveOn;
  if (Hit(48, 620, 28, 28)) {
    // ToggleMusic flips MusicOn itself, so the flag is changed directly only when there is no
    // manager.
    if (AudioManager)
      AudioManager->ToggleMusic();
    else
      MusicOn = !MusicOn;
  }
  if (Hit(48, 660, 28, 28)) {
    if (AudioManager)
      AudioManager->ToggleSounds();
    else
      SoundsOn = !SoundsOn;
  }
  // The press that opened a list lies at x = 255 or less and the entries start at 482, so one
  // press cannot both open a list and choose from it. Submenu is tested before Hit, which keeps
  // hidden entries from setting Hover. A successful load sets Submenu to subNone, and that ends
  // the hit tests of the loading loop as well.
  for (int k = 1; k <= DockSlotCount; ++k)
    if (Submenu == subSave && Hit(Slots[k].Rect, !Slots[k].Disabled)) SaveIntoSlot(k);
  for (int k = 1; k <= DockSlotCount; ++k)
    if (Submenu == subLoad && Hit(Slots[k].Rect, !Slots[k].Disabled)) LoadSlot(k);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TDock::RenderMainHighlights() {
  // Uses Over rather than Hit, since drawing must not change the cursor's Hover. The rectangles
  // repeat those of ProcessMainMenu and have to change together with them.
  if (Over(0, 265, 170, 50)) Image("main_active", 0, 137, 282);
  if (Over(0, 315, 200, 50)) Image("main_active", 0, 167, 332);
  if (InGame && Over(0, 365, 255, 50)) Image("main_active", 0, 222, 382);
  if (Over(0, 415, 125, 50)) Image("main_active", 0, 112, 432);
}

void TDock::RenderSlotPanel() {
  // Eight pieces of 160 in two columns: piece 5 goes to (620, 395).
  for (int g = 0; g <= 7; ++g) Image("main_submenu", g, 460 + 160 * (g % 2), 75 + 160 * (g / 2));
  // The same positions as the hit rectangles laid out in the constructor; the names below sit 7
  // pixels under each top, 152 against 145 for slot 1.
  for (int k = 1; k <= DockSlotCount; ++k) Image("docs_item", 0, 482, 145 + 52 * (k - 1));
  for (int k = 1; k <= DockSlotCount; ++k) {
    const RSaveSlot& s = Slots[k];
    const plat::Color c = s.Disabled ? DarkGrey : White;
    TextOutPlain(LangText(s.Name), 0, 505, 100 + 52 * k, c, c);
  }
}

void TDock::RenderMainMenu() {
  Image("main_checkbox", AutosaveOn ? 1 : 0, 40, 570);
  Image("main_checkbox", MusicOn ? 1 : 0, 40, 610);
  Image("main_checkbox", SoundsOn ? 1 : 0, 40, 650);
  TextOutLang("Autosave", "Autosave", 4, 85, 584, LightGrey, LightGrey);
  TextOutLang("Hudba", "Music", 4, 85, 624, LightGrey, LightGrey);
  TextOutLang("Zvuky", "Sound", 4, 85, 664, LightGrey, LightGrey);
  if (Language == 1) {
    Image("main_flags", 2, 10, 10);
    Image("main_flags", 3, 42, 10);
  } else {
    Image("main_flags", 0, 10, 10);
    Image("main_flags", 1, 42, 10);
  }
  TextOutLang("Nov\xE1 hra", "New game", 0, 25, 280, White, White);
  TextOutLang(kLoadCz, kLoadEn, 0, 25, 330, White, White);
  // Grey under the same condition that makes ProcessMainMenu ignore the item.
  const plat::Color save = InGame ? White : DarkGrey;
  TextOutLang(kSaveCz, kSaveEn, 0, 25, 380, save, save);
  TextOutLang("Ukon\xE8it", "Exit", 0, 25, 430, White, White);
  if (Submenu == subLoad) TextOutLang(kLoadCz, kLoadEn, 3, 535, 90, White, White);
  if (Submenu == subSave) TextOutLang(kSaveCz, kSaveEn, 3, 538, 90, White, White);
}
