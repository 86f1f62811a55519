/*
 * Turns the player's progress into a fixed-size binary record and back, and checks a record before
 * the game takes it over. Saving gathers the globals and the ship into an RSaveGame, encodes it
 * and writes the file. Loading reads the bytes, decodes them, checks the indices against the
 * equipment tables and the mission against its map file, and only then changes the ship and
 * CurrentMission. The type tables must therefore be filled before a save is read.
 */
#include "SaveGame.h"

#include <cstring>

#include "Data.h"
#include "Files.h"
#include "LogManager.h"
#include "PlayerShip.h"

namespace {

// Writes the lowest byte first whatever the machine's byte order: 258 becomes 02 01 00 00. The
// caller must leave room for four bytes at the offset.
void PutInt(SaveBytes& b, size_t at, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(u >> (8 * i));
}

// Reverse of PutInt. It has no size of its own to check against, so DecodeSaveRecord checks the
// record's size before calling it.
int32_t GetInt(const uint8_t* b, size_t at) {
  uint32_t u = 0;
  // Widened to unsigned before the shift, since a byte of 128 or more moved up by 24 would not fit
  // a signed int.
  for (int i = 0; i < 4; ++i) u |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return int32_t(u);
}

// Offsets of the integer fields after the name.
constexpr size_t kMission = 0, kNameLength = 4, kName = 5, kCampaignRound = 108, kNextMission = 112,
                 kMoney = 116, kProgress = 120, kArmor = 124, kShield = 128, kEngine = 132,
                 kGenerator = 136, kPrimary = 140, kSecondary = 144;

// An index the game can have written: 1 to the table's count, or to least when the table holds
// fewer (an index past the count reads as an empty record).
bool IndexInTable(int32_t index, int32_t count, int32_t least) {
  // With a count of 0 and a least of 2, indices 1 and 2 pass; with a count of 5, 1 to 5 pass.
  int32_t last = count > least ? count : least;
  return index >= 1 && index <= last;
}

// Armor, shield and engine start at 1, even when a table is empty; generator, primary and
// secondary are 1 or 2 after the equipment is applied, whatever their tables hold.
constexpr int32_t kStartIndex = 1, kUpgradedIndex = 2;

std::string MapFileName(int32_t mission) {
  return "./data/files/mapy/" + std::to_string(mission) + ".xml";
}

// Gives the part before the last slash, or an empty text when there is none; SaveGame then skips
// the folder step.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

SaveBytes EncodeSaveRecord(const RSaveGame& rec) {
  // Zeroed first, so the unused end of the name field and the gap before the next integer are
  // written as zeros.
  SaveBytes b{};
  PutInt(b, kMission, rec.Mission);
  // A longer name is cut to the field's capacity, the same limit DecodeSaveRecord enforces.
  size_t len = rec.MapName.size() < kSaveNameCapacity ? rec.MapName.size() : kSaveNameCapacity;
  b[kNameLength] = uint8_t(len);
  if (len) std::memcpy(&b[kName], rec.MapName.data(), len);
  PutInt(b, kCampaignRound, rec.CampaignRound);
  PutInt(b, kNextMission, rec.NextMission);
  PutInt(b, kMoney, rec.Money);
  PutInt(b, kProgress, rec.Progress);
  PutInt(b, kArmor, rec.Armor);
  PutInt(b, kShield, rec.Shield);
  PutInt(b, kEngine, rec.Engine);
  PutInt(b, kGenerator, rec.Generator);
  PutInt(b, kPrimary, rec.PrimaryKind);
  PutInt(b, kSecondary, rec.SecondaryKind);
  return b;
}

// Works on a local record and assigns it at the end, so rec keeps its old contents when the result
// is false.
bool DecodeSaveRecord(const uint8_t* bytes, size_t size, RSaveGame& rec) {
  if (!bytes || size != kSaveRecordSize) return false;
  size_t len = bytes[kNameLength];
  // The length comes from the file, so it is checked before the name is copied; a larger one would
  // read on into the fields that follow.
  if (len > kSaveNameCapacity) return false;
  RSaveGame r;
  r.Mission = GetInt(bytes, kMission);
  r.MapName.assign(reinterpret_cast<const char*>(bytes + kName), len);
  r.CampaignRound = GetInt(bytes, kCampaignRound);
  r.NextMission = GetInt(bytes, kNextMission);
  r.Money = GetInt(bytes, kMoney);
  r.Progress = GetInt(bytes, kProgress);
  r.Armor = GetInt(bytes, kArmor);
  r.Shield = GetInt(bytes, kShield);
  r.Engine = GetInt(bytes, kEngine);
  r.Generator = GetInt(bytes, kGenerator);
  r.PrimaryKind = GetInt(bytes, kPrimary);
  r.SecondaryKind = GetInt(bytes, kSecondary);
  rec = std::move(r);
  return true;
}

// Mission numbers below 1 fail; a number above 1 needs its map file, looked up relative to the
// working directory. The file is looked for last, once all the indices have passed.
bool SaveRecordUsable(const RSaveGame& rec) {
  // Mission 1 is what a new game plays, with or without its map file.
  return IndexInTable(rec.Armor, ArmorTypesCount, kStartIndex) &&
         IndexInTable(rec.Shield, ShieldTypesCount, kStartIndex) &&
         IndexInTable(rec.Engine, EngineTypesCount, kStartIndex) &&
         IndexInTable(rec.Generator, GeneratorTypesCount, kUpgradedIndex) &&
         IndexInTable(rec.PrimaryKind, PrimaryTypesCount, kUpgradedIndex) &&
         IndexInTable(rec.SecondaryKind, SecondaryTypesCount, kUpgradedIndex) &&
         (rec.Mission == 1 || (rec.Mission > 1 && plat::FileExists(MapFileName(rec.Mission))));
}

bool SaveGame(const std::string& fileName) {
  RSaveGame rec;
  rec.Mission = CurrentMission;
  rec.MapName = LangText(CurrentMap.Name, Language).substr(0, kSaveNameCapacity);
  // Without a ship the remaining fields keep the defaults of RSaveGame, and the file is still
  // written.
  if (PlayerShip) {
    const TPlayerShip& p = *PlayerShip;
    rec.CampaignRound = p.CampaignRound;
    rec.NextMission = p.NextMission;
    rec.Money = p.Money;
    rec.Progress = p.Progress;
    rec.Armor = p.Armor;
    rec.Shield = p.Shield;
    rec.Engine = p.Engine;
    rec.Generator = p.Generator;
    rec.PrimaryKind = p.PrimaryKind;
    rec.SecondaryKind = p.SecondaryKind;
  }
  SaveBytes bytes = EncodeSaveRecord(rec);
  std::string folder = FolderOf(fileName);
  // The folder is created only when the path names one that does not exist yet; a failure here
  // ends the save before the file is touched.
  if (!folder.empty() && !plat::FolderExists(folder) && !plat::CreateFolder(folder)) {
    WriteLog("Save failed, cannot create the folder " + folder + ": " + fileName);
    return false;
  }
  if (!plat::WriteFileAtomic(fileName, bytes.data(), bytes.size())) {
    WriteLog("Save failed, cannot write " + fileName);
    return false;
  }
  return true;
}

// Succeeds only for a file of exactly the record's size that decodes and passes SaveRecordUsable;
// otherwise rec is left as it was.
bool ReadSaveRecord(const std::string& fileName, RSaveGame& rec) {
  std::string bytes;
  // One byte past the record tells a longer file; a pipe or a folder is no save file.
  if (!plat::ReadFileStart(fileName, kSaveRecordSize + 1, bytes)) return false;
  if (bytes.size() != kSaveRecordSize) return false;  // short, or something after the record
  RSaveGame r;
  if (!DecodeSaveRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r) ||
      !SaveRecordUsable(r))
    return false;
  rec = std::move(r);
  return true;
}

// Everything that can fail happens before the first assignment, so a rejected file leaves the ship
// and CurrentMission unchanged. The map itself is not loaded here, and the saved map name is not
// used.
bool LoadGame(const std::string& fileName) {
  RSaveGame rec;
  if (!ReadSaveRecord(fileName, rec)) {
    WriteLog("Save file unreadable: " + fileName);
    return false;
  }
  if (PlayerShip) {
    TPlayerShip& p = *PlayerShip;
    p.Money = rec.Money;
    p.Progress = rec.Progress;
    p.Armor = rec.Armor;
    p.Shield = rec.Shield;
    p.Engine = rec.Engine;
    p.Generator = rec.Generator;
    p.PrimaryKind = rec.PrimaryKind;
    p.SecondaryKind = rec.SecondaryKind;
    p.CampaignRound = rec.CampaignRound;
    p.NextMission = rec.NextMission;
    // Upgrades are not stored but worked out again from the progress, counted from 1. A progress
    // of 40 grants those with a Tech of 40 or less and clears the rest.
    for (int i = 1; i <= MaxUpgradeTypes; ++i) p.Upgrades[i] = rec.Progress >= UpgradeTypes[i].Tech;
  }
  CurrentMission = rec.Mission;
  return true;
}
