#include "MapObjects.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Data.h"
#include "Errors.h"
#include "LogManager.h"
#include "Numbers.h"
#include "Strings.h"
#include "Xml.h"

TObj* SpawnList = nullptr;

TObj::~TObj() {
  if (Prev) Prev->Next = Next;
  if (Next) Next->Prev = Prev;
  Prev = nullptr;
  Next = nullptr;
}

namespace {

// A number (non-zero is true, the decimal comma allowed) or True / False in any case.
std::optional<bool> ParseTruth(const std::string& text) {
  if (plat::SameText(text, "true")) return true;
  if (plat::SameText(text, "false")) return false;
  if (auto v = plat::ParseFloat(text)) return *v != 0.0;
  return std::nullopt;
}

bool StrToTruth(const std::string& text, const std::string& file, const std::string& key) {
  auto v = ParseTruth(text);
  if (!v) throw plat::ConvertError("'" + text + "' is not a valid boolean value", file, key);
  return *v;
}

int32_t IntOr(const std::string& text, int32_t invalid) {
  auto v = plat::ParseInt(text);
  return v ? *v : invalid;
}

bool TruthOr(const std::string& text, bool invalid) {
  auto v = ParseTruth(text);
  return v ? *v : invalid;
}

// Map values: matched in any group; a bad text gives the listed value.
bool SetMapValue(const std::string& key, const std::string& text) {
  RMap& m = CurrentMap;
  if (key == "delka") {
    m.Length = IntOr(text, 0);
  } else if (key == "odmena") {
    m.Reward = IntOr(text, 0);
  } else if (key == "odmenatech") {
    m.TechReward = IntOr(text, 0);
  } else if (key == "startsupplies") {
    m.StartSupplies = IntOr(text, -1);
  } else if (key == "autogetsupplies") {
    m.AutoGetSupplies = TruthOr(text, false);
  } else if (key == "showtimeremain") {
    m.ShowTimeRemain = TruthOr(text, false);
  } else if (key == "showstars") {
    m.ShowStars = TruthOr(text, true);
  } else {
    return false;
  }
  return true;
}

// Parallax values: a text that is not a whole number raises.
void SetParallaxValue(const std::string& key, const std::string& text, const std::string& file) {
  RMap& m = CurrentMap;
  int32_t* field = nullptr;
  if (key == "parallax_back_down_moves")
    field = &m.ParallaxBackDownMoves;
  else if (key == "parallax_front_down_moves")
    field = &m.ParallaxFrontDownMoves;
  else if (key == "parallax_back_down_delay")
    field = &m.ParallaxBackDownDelay;
  else if (key == "parallax_front_down_delay")
    field = &m.ParallaxFrontDownDelay;
  else if (key == "parallax_down_ground")
    field = &m.ParallaxDownGround;
  else if (key == "defaultspeed")
    field = &m.DefaultSpeed;
  else if (key == "playerstarty")
    field = &m.PlayerStartY;
  else if (key == "storyafter")
    field = &m.StoryAfter;
  if (field) *field = plat::StrToInt(text, file, key);
}

// Entry values of an objekt: a bad text raises.
void SetEntryValue(TObj& e, const std::string& key, const std::string& text,
                   const std::string& file) {
  auto whole = [&](int32_t& f) { f = plat::StrToInt(text, file, key); };
  auto truth = [&](bool& f) { f = StrToTruth(text, file, key); };
  if (key == "typ")
    whole(e.Kind);
  else if (key == "y")
    whole(e.Y);
  else if (key == "vzdalenost")
    whole(e.Distance);
  else if (key == "bonus")
    whole(e.Bonus);
  else if (key == "bounty")
    truth(e.Bounty);
  else if (key == "speed")
    e.Speed = plat::StrToFloat(text, file, key);
  else if (key == "trigger")
    whole(e.Trigger);
  else if (key == "stopat")
    whole(e.StopAt);
  else if (key == "targetcursor")
    truth(e.TargetCursor);
  else if (key == "mirror")
    truth(e.Mirror);
  else if (key == "stylletu")
    whole(e.MoveMode);
  else if (key == "stylletuaux1")
    whole(e.MoveParams[0]);
  else if (key == "stylletuaux2")
    whole(e.MoveParams[1]);
  else if (key == "stylletuaux3")
    whole(e.MoveParams[2]);
}

bool IsEntryElement(const std::string& n) {
  return n == "objekt" || n == "prvek" || n == "zprava";
}

bool IsGroupElement(const std::string& n) {
  return n == "jmeno" || n == "popis" || n == "task" || n == "parallax" || IsEntryElement(n);
}

}  // namespace

void LoadMap(const std::string& fileName) {
  CurrentMap.ObjectCount = 0;
  plat::XmlPullReader xml;
  xml.LoadFromFile(fileName);

  // New entries go after the current tail of the list.
  TObj* last = SpawnList;
  while (last && last->Next) last = last->Next;

  std::string group;
  TObj* begun = nullptr;  // the entry begun last in this load
  while (xml.Scan()) {
    const std::string& name = xml.CurName();
    if (xml.CurPartType() == plat::XmlPullReader::Part::StartTag) {
      if (IsEntryElement(name)) {
        CurrentMap.ObjectCount += 1;
        TObj* e = new TObj;
        if (last) {
          e->Prev = last;
          last->Next = e;
        } else {
          SpawnList = e;
        }
        last = e;
        begun = e;
      }
      if (IsGroupElement(name)) group = name;
      continue;
    }
    const std::string& text = xml.CurContent();
    if (SetMapValue(name, text)) continue;
    if (group == "jmeno" || group == "popis" || group == "task") {
      TLangText& t = group == "jmeno"   ? CurrentMap.Name
                     : group == "popis" ? CurrentMap.Desc
                                        : CurrentMap.Task;
      if (name == "cz") t[0] = text;
      if (name == "us") t[1] = text;
    } else if (group == "parallax") {
      SetParallaxValue(name, text, fileName);
    } else if (group == "objekt" && begun) {
      SetEntryValue(*begun, name, text, fileName);
    }
  }
  SortSpawnList();
}

void ClearSpawnList() {
  TObj* e = SpawnList;
  SpawnList = nullptr;
  while (e) {
    TObj* next = e->Next;
    e->Prev = nullptr;
    e->Next = nullptr;
    delete e;
    e = next;
  }
}

TObj* ExtractNearest(TObj*& head) {
  if (!head) return nullptr;
  // The first entry with the smallest distance; every entry can be chosen, whatever its
  // distance, so taking entries one by one empties the list.
  TObj* best = head;
  for (TObj* e = head->Next; e; e = e->Next)
    if (e->Distance < best->Distance) best = e;
  if (best == head) head = best->Next;
  if (best->Prev) best->Prev->Next = best->Next;
  if (best->Next) best->Next->Prev = best->Prev;
  best->Prev = nullptr;
  best->Next = nullptr;
  return best;
}

void SortSpawnList() {
  // Taking the nearest entry again and again keeps equal distances in list order: the same
  // order as a stable sort by distance.
  std::vector<TObj*> entries;
  for (TObj* e = SpawnList; e; e = e->Next) entries.push_back(e);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TObj* a, const TObj* b) { return a->Distance < b->Distance; });
  // Back links kept right too, so freeing any entry unlinks it cleanly.
  TObj* prev = nullptr;
  for (TObj* e : entries) {
    e->Prev = prev;
    if (prev) prev->Next = e;
    prev = e;
  }
  if (prev) prev->Next = nullptr;
  SpawnList = entries.empty() ? nullptr : entries.front();

  WriteLog("Za\xE8\xE1tek");
  for (TObj* e = SpawnList; e; e = e->Next) WriteLog(std::to_string(e->Distance));
  WriteLog("Konec");
}
