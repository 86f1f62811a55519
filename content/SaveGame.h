// Save files: one 148-byte record per slot, "./data/save/save" + slot + ".sav".
#pragma once
#include <array>
#include <cstdint>
#include <string>

// The whole file. Integers are 32-bit signed little-endian on disk.
struct RSaveGame {
  int32_t Mission = 0;  // map number to play next
  std::string MapName;  // at most 100 bytes, Windows-1250
  int32_t CampaignRound = 0;
  int32_t NextMission = 0;
  int32_t Money = 0;
  int32_t Progress = 0;
  int32_t Armor = 0;
  int32_t Shield = 0;
  int32_t Engine = 0;
  int32_t Generator = 0;
  int32_t PrimaryKind = 0;
  int32_t SecondaryKind = 0;
};

inline constexpr size_t kSaveRecordSize = 148;
inline constexpr size_t kSaveNameCapacity = 100;

using SaveBytes = std::array<uint8_t, kSaveRecordSize>;

// The record as it stands in the file; a longer name is cut to its first 100 bytes.
SaveBytes EncodeSaveRecord(const RSaveGame& rec);
// False when the length byte is above 100.
bool DecodeSaveRecord(const uint8_t* bytes, size_t size, RSaveGame& rec);

// The record is one the game can have written: equipment indexes inside their tables (or the
// ones the emplacement takes with any table), mission 1 or a mission with a map file.
bool SaveRecordUsable(const RSaveGame& rec);

// Writes the current campaign (mission, map name in the current language, the emplacement's
// values). The folder is created when missing; the old file is replaced only by a complete new
// one. A failure is logged; false then.
bool SaveGame(const std::string& fileName);
// Reads the file's record. False (rec untouched) when the file is missing, is not exactly one
// record, or holds a record the game cannot use.
bool ReadSaveRecord(const std::string& fileName, RSaveGame& rec);
// Reads the record and restores the campaign from it; upgrades follow from Progress. False, and
// nothing changed, when the record cannot be read.
bool LoadGame(const std::string& fileName);
