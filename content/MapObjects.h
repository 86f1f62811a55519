// Map files "./data/files/mapy/" + number + ".xml" and the list of map entries still to spawn.
#pragma once
#include <cstdint>
#include <string>

// One pending map entry. Freeing it joins its neighbours' links around it; it never touches
// SpawnList, so a caller that frees the head moves SpawnList on first.
class TObj {
 public:
  TObj() = default;
  TObj(const TObj&) = delete;
  TObj& operator=(const TObj&) = delete;
  virtual ~TObj();

  TObj* Next = nullptr;
  TObj* Prev = nullptr;
  int32_t Kind = 0;  // unit type, index into ShipTypes; 0 for "prvek" and "zprava" entries
  int32_t Y = 0;
  int32_t Distance = 0;  // scroll distance at which the unit enters
  int32_t Bonus = 0;
  bool Bounty = false;
  double Speed = 0;     // added to the type's maximum horizontal speed
  int32_t Trigger = 0;  // upgrade the player must own; 0 = always
  int32_t StopAt = 0;
  bool TargetCursor = false;
  bool Mirror = false;
  int32_t MoveMode = 0;
  int32_t MoveParams[3] = {0, 0, 0};  // stylletuaux1..3

  // MoveParams numbered from 1; other numbers read 0.
  int32_t MoveParam(int i) const { return i >= 1 && i <= 3 ? MoveParams[i - 1] : 0; }
};

// Head of the list, ordered by ascending Distance (equal distances in file order).
extern TObj* SpawnList;

// Reads a map file into CurrentMap and appends its entries to SpawnList, then sorts it.
// A missing or unreadable file loads nothing. A bad parallax or entry value throws
// plat::ConvertError naming the file and the key; the entries made so far stay unsorted.
void LoadMap(const std::string& fileName);
// Frees every entry and sets SpawnList to none.
void ClearSpawnList();
// Stable sort of SpawnList by Distance (back links rebuilt); logs "Začátek", the distances and
// "Konec".
void SortSpawnList();
// Removes the entry with the smallest Distance (the one nearest the head among equals) from
// the list starting at head and returns it; none for an empty list.
TObj* ExtractNearest(TObj*& head);
