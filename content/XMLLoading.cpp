/*
 * Streams the parts file through a pull parser and fills the global equipment tables as it goes. A
 * start tag that names an equipment kind raises that table's count, and the text that follows is
 * stored in the entry at that count, so the count doubles as the index of the entry being filled.
 * A small state object carries the current kind, text group and shot number from one part to the
 * next. Entries beyond a table's capacity are dropped with one log line per kind.
 */
#include "XMLLoading.h"

#include <cmath>

#include "Data.h"
#include "LogManager.h"
#include "Numbers.h"
#include "Xml.h"

namespace {

const char* const kPartsFile = "./data/files/parts.xml";

// Whole number: the standard integer conversion, 0 for anything else.
int32_t Whole(const std::string& text) {
  auto v = plat::ParseInt(text);
  return v ? *v : 0;
}

enum class Entry { None, Armament, Pancir, Stit, Motor, Generator, Zbran, Sekundarni, Zarizeni };

struct EntryKind {
  const char* name;
  Entry kind;
  int32_t* count;
  int capacity;
};

// The count pointers lead to the globals themselves, so a start tag raises them directly.
// "armament" has no table; its row just sets the kind, which makes the text step drop what
// follows. A row's position also indexes overflowLogged.
const EntryKind kEntries[] = {
    {"pancir", Entry::Pancir, &ArmorTypesCount, MaxArmorTypes},
    {"stit", Entry::Stit, &ShieldTypesCount, MaxShieldTypes},
    {"motor", Entry::Motor, &EngineTypesCount, MaxEngineTypes},
    {"generator", Entry::Generator, &GeneratorTypesCount, MaxGeneratorTypes},
    {"zbran", Entry::Zbran, &PrimaryTypesCount, MaxPrimaryTypes},
    {"sekundarni", Entry::Sekundarni, &SecondaryTypesCount, MaxSecondaryTypes},
    {"zarizeni", Entry::Zarizeni, &UpgradeTypesCount, MaxUpgradeTypes},
    {"armament", Entry::Armament, nullptr, 0},
};

// Nothing here is cleared at an end tag: kind and group hold until another start tag replaces
// them.
struct Scan {
  Entry kind = Entry::None;
  bool ignored = false;  // the entry begun last lies beyond its table's capacity
  std::string group;     // "jmeno", "popis" or "shot"
  int shot = 0;
  bool overflowLogged[sizeof(kEntries) / sizeof(kEntries[0])] = {};
  bool shotOverflowLogged = false;
};

void StartTag(Scan& s, const std::string& name) {
  for (size_t i = 0; i < sizeof(kEntries) / sizeof(kEntries[0]); ++i) {
    const EntryKind& k = kEntries[i];
    if (name != k.name) continue;
    // Shot numbers restart in each weapon, so its first "shot" tag is number 1.
    if (k.kind == Entry::Zbran) s.shot = 0;
    s.ignored = false;
    if (k.count) {
      if (*k.count < k.capacity) {
        *k.count += 1;
      } else {
        // The count stays at capacity here, so it still points at the last stored entry. The flag
        // keeps the surplus entry's text from overwriting that one.
        s.ignored = true;
        if (!s.overflowLogged[i]) {
          s.overflowLogged[i] = true;
          WriteLog(std::string(kPartsFile) + ": more than " + std::to_string(k.capacity) + " " +
                   k.name + " entries, the rest are ignored");
        }
      }
    }
    s.kind = k.kind;
    break;
  }
  // Tested apart from the table because these tags sit inside an entry: they change the group but
  // leave the kind alone.
  if (name == "jmeno" || name == "popis" || name == "shot") {
    s.group = name;
    if (name == "shot") s.shot += 1;
  }
}

// The key is the name of the current element, and keys that the current kind does not know are
// ignored. Numbers that cannot be parsed are stored as 0.
void Text(Scan& s, const std::string& key, const std::string& text) {
  if (s.kind == Entry::None || s.kind == Entry::Armament || s.ignored) return;
  switch (s.kind) {
    case Entry::Pancir: {
      partPancir& e = ArmorTypes[ArmorTypesCount];
      if (key == "maxarmor") e.MaxArmor = Whole(text);
      break;
    }
    case Entry::Stit: {
      partStit& e = ShieldTypes[ShieldTypesCount];
      if (key == "shield_recharge") e.ShieldRecharge = ParseFloat7(text);
      if (key == "maxshield") e.MaxShield = Whole(text);
      if (key == "kritickeprocento") e.CriticalPercent = Whole(text);
      break;
    }
    case Entry::Motor: {
      partMotor& e = EngineTypes[EngineTypesCount];
      if (key == "accel") e.Accel = ParseFloat7(text);
      if (key == "speed") e.Speed = ParseFloat7(text);
      break;
    }
    case Entry::Generator: {
      partGenerator& e = GeneratorTypes[GeneratorTypesCount];
      if (key == "maxenergy") e.MaxEnergy = Whole(text);
      if (key == "energy_recharge") e.EnergyRecharge = ParseFloat7(text);
      break;
    }
    case Entry::Zbran: {
      partZbran& e = PrimaryTypes[PrimaryTypesCount];
      if (key == "energyusage") e.EnergyUsage = ParseFloat7(text);
      if (key == "reloadtime") e.ReloadTime = Whole(text);
      // The group can still be "shot" from the previous weapon when a new one begins. Requiring a
      // shot number of at least 1 keeps a "kind" that stands before the first shot tag out of slot
      // 0.
      if (s.group == "shot" && s.shot >= 1 && (key == "kind" || key == "anglerand")) {
        if (s.shot > MaxWeaponShots) {
          if (!s.shotOverflowLogged) {
            s.shotOverflowLogged = true;
            WriteLog(std::string(kPartsFile) + ": more than " + std::to_string(MaxWeaponShots) +
                     " shots in a zbran entry, the rest are ignored");
          }
          break;
        }
        RShot& shot = e.Shots[s.shot];
        if (key == "kind") shot.Kind = Whole(text);
        if (key == "anglerand") shot.AngleRand = Whole(text);
      }
      break;
    }
    case Entry::Sekundarni: {
      partSekundarni& e = SecondaryTypes[SecondaryTypesCount];
      if (key == "kind") e.Kind = Whole(text);
      if (key == "reloadtime") e.ReloadTime = Whole(text);
      if (key == "maxload") e.MaxLoad = Whole(text);
      break;
    }
    case Entry::Zarizeni: {
      partZarizeni& e = UpgradeTypes[UpgradeTypesCount];
      if (key == "tech") e.Tech = Whole(text);
      if (key == "cz" || key == "us") {
        // Index 0 holds the "cz" text and 1 the "us" text; the group decides whether it is a name
        // or a description.
        int lang = key == "cz" ? 0 : 1;
        if (s.group == "jmeno") e.Name[size_t(lang)] = text;
        if (s.group == "popis") e.Desc[size_t(lang)] = text;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Scales to whole steps of 1e-7, rounds and scales back: 0.12345678 becomes 1234567.8 steps, then
// 1234568, then 0.1234568.
double ParseFloat7(const std::string& text) {
  auto v = plat::ParseFloat(text);
  if (!v) return 0.0;
  const double step = 1e-7;
  return std::nearbyint(*v / step) * step;
}

// The state is local, but the counts are global, so a second call without a reset in between
// appends to the tables.
void LoadParts() {
  plat::XmlPullReader xml;
  xml.LoadFromFile(kPartsFile);
  Scan s;
  while (xml.Scan()) {
    if (xml.CurPartType() == plat::XmlPullReader::Part::StartTag)
      StartTag(s, xml.CurName());
    else
      Text(s, xml.CurName(), xml.CurContent());
  }
}
