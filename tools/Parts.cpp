// The equipment file "data/files/parts.xml" (Windows-1250).
#include "Gen.h"

namespace gen {

namespace {

// A text in both languages, as Windows-1250 bytes ready to be copied into the file.
struct Text2 {
  std::string cz, us;
};

// Gives one line with the cz and us texts nested in the named element. Nothing is escaped, so the
// texts must be free of ampersands and less-than signs.
std::string Group(const char* name, const Text2& t, const char* indent) {
  return std::string(indent) + "<" + name + "><cz>" + t.cz + "</cz><us>" + t.us + "</us></" + name +
         ">\n";
}

// Takes the value as finished text, so the caller decides its format and a fraction must already
// carry its decimal comma.
std::string Value(const char* name, const std::string& v, const char* indent) {
  return std::string(indent) + "<" + name + ">" + v + "</" + name + ">\n";
}

}  // namespace

// Builds the whole document in memory and writes it once at the end. Generators, weapons and
// devices carry no number of their own, so their order here is what tells the first from the
// second, and inserting one in the middle shifts those after it.
void WriteParts(Output& out) {
  std::string x = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<parts>\n";
  const char* I = "    ";
  // Hull, shield and engine of the emplacement.
  x += "  <pancir>\n" + Group("jmeno", {"Ocelov\xFD pl\xE1\x9A\x9D", "Steel plating"}, I) +
       Value("cena", "0", I) + Value("maxarmor", "100", I) + "  </pancir>\n";
  x += "  <stit>\n" + Group("jmeno", {"Deflektor", "Deflector"}, I) + Value("cena", "0", I) +
       Value("shield_recharge", "5", I) + Value("maxshield", "50", I) +
       Value("kritickeprocento", "20", I) + "  </stit>\n";
  // 0,6 is spelled with its comma because Value does no conversion. The figure in speed is
  // repeated by hand in showspeed.
  x += "  <motor>\n" + Group("jmeno", {"Man\xE9vrovac\xED trysky", "Manoeuvring jets"}, I) +
       Value("cena", "0", I) + Value("accel", "0,6", I) + Value("speed", "3", I) +
       Value("showspeed", "3", I) + "  </motor>\n";
  // Generator 1 at start, generator 2 with upgrade 1.
  x += "  <generator>\n" + Group("jmeno", {"Reaktor", "Reactor"}, I) +
       Value("maxenergy", "100", I) + Value("energy_recharge", "30", I) + "  </generator>\n";
  x += "  <generator>\n" + Group("jmeno", {"Reaktor II", "Reactor II"}, I) +
       Value("maxenergy", "160", I) + Value("energy_recharge", "36", I) + "  </generator>\n";
  // Primary weapons: laser at start, plasma with upgrade 3.
  x += "  <armament>\n" + Group("jmeno", {"Hlavn\xED zbran\xEC", "Primary weapons"}, I) +
       "  </armament>\n";
  // Kind 2 is the laser in tools/Projectiles.cpp, and showdamage repeats the 12 in its info.ini.
  // Nothing links the two figures, so a change of damage has to be made in both places. The same
  // goes for the plasma gun (3, 22), the homing rockets (4, 40) and the flak (7, 25).
  x += "  <zbran>\n" + Group("jmeno", {"Laser", "Laser"}, I) + Value("energyusage", "5", I) +
       Value("reloadtime", "8", I) + Value("showdamage", "12", I) +
       "    <shot>\n      <kind>2</kind>\n      <anglerand>2</anglerand>\n      <x>0</x>\n"
       "      <y>0</y>\n      <direction>0</direction>\n      <angle>0</angle>\n    </shot>\n"
       "  </zbran>\n";
  // This shot leaves out the x, y, direction and angle elements that the laser writes as 0.
  x += "  <zbran>\n" + Group("jmeno", {"Plazmomet", "Plasma gun"}, I) +
       Value("energyusage", "10", I) + Value("reloadtime", "11", I) + Value("showdamage", "22", I) +
       "    <shot>\n      <kind>3</kind>\n      <anglerand>3</anglerand>\n    </shot>\n"
       "  </zbran>\n";
  // Rocket launchers: homing rockets at start, flak with upgrade 2.
  x += "  <armament>\n" + Group("jmeno", {"Raketomety", "Rocket launchers"}, I) + "  </armament>\n";
  x += "  <sekundarni>\n" +
       Group("jmeno",
             {"Nav\xE1"
              "d\xECn\xE9 rakety",
              "Homing rockets"},
             I) +
       Value("kind", "4", I) + Value("reloadtime", "110", I) + Value("maxload", "4", I) +
       Value("showdamage", "40", I) + "  </sekundarni>\n";
  x += "  <sekundarni>\n" + Group("jmeno", {"Flak", "Flak"}, I) + Value("kind", "7", I) +
       Value("reloadtime", "70", I) + Value("maxload", "6", I) + Value("showdamage", "25", I) +
       "  </sekundarni>\n";

  struct Upgrade {
    Text2 name, desc;
    int tech;
  };
  // The order gives the upgrade numbers used in the comments above: 1 is the reactor, 2 the flak
  // and 3 the plasma gun. The fixed size catches just one kind of slip: a tenth entry does not
  // compile, while a missing one does, and would be written as a device with empty texts and tech
  // 0.
  const Upgrade ups[9] = {
      {{"Reaktor II", "Reactor II"},
       {"Siln\xECj\x9A\xED reaktor: v\xED"
        "ce energie pro hlavn\xED zbran\xEC a\xA0rychlej\x9A\xED "
        "dob\xEDjen\xED.",
        "A stronger reactor: more energy for the primary weapons and a faster recharge."},
       400},
      {{"Flak a\xA0p\xF8"
        "ehled",
        "Flak and scanner"},
       {"Raketomet s\xA0protiletadlov\xFDmi st\xF8"
        "elami, kter\xE9 vybuchuj\xED v\xA0"
        "bl\xEDzkosti "
        "nep\xF8\xEDtele. Skener nav\xED"
        "c ukazuje, jak\xFD bonus kter\xE1 lo\xEF veze.",
        "A launcher of flak shells that burst near the enemy. The scanner also shows which "
        "bonus each ship carries."},
       600},
      {{"Plazmomet", "Plasma gun"},
       {"Plazmov\xE9 koule pror\xE1\x9E"
        "ej\xED c\xEDl, odraz\xED se a\xA0"
        "cestou rostou.",
        "Plasma balls pierce their target, bounce once and grow as they fly."},
       800},
      {{"Lovec odm\xECn", "Bounty hunter"},
       {"Ozna\xE8\xED hledan\xE9 lod\xEC zam\xEC\xF8ova\xE8"
        "em. Za ka\x9E"
        "dou zni\xE8"
        "enou je "
        "odm\xECna 200\xA0kredit\xF9.",
        "Marks wanted ships with a crosshair. Each one destroyed pays a bounty of 200 credits."},
       1000},
      {{"\xC8"
        "estn\xFD odznak",
        "Badge of honour"},
       {"Ozdoba velitelsk\xE9ho m\xF9stku. V\xA0"
        "boji nepom\xF9\x9E"
        "e, ale dob\xF8"
        "e vypad\xE1.",
        "An ornament for the bridge. It will not help in battle, but it looks good."},
       1200},
      {{"P\xF8\xED"
        "davn\xE9 spalov\xE1n\xED",
        "Afterburner"},
       {"Se stisknut\xFDm Shiftem b\xEC\x9E\xED motory na 140\xA0%, ale pij\xED energii.",
        "Hold Shift to run the engines at 140\xA0%, at the cost of energy."},
       1500},
      {{"Taktick\xFD modul", "Tactical module"},
       {"Dvojit\xFD stisk sm\xECru: rychl\xFD \xFAhyb. Kl\xE1vesa\xA0"
        "1 nebo prost\xF8"
        "edn\xED "
        "tla\xE8\xEDtko my\x9Ai: ni\xE8iv\xFD paprsek za 50\xA0z\xE1sob.",
        "Double tap a direction to dash. Key 1 or the middle mouse button fires a devastating "
        "beam for 50 supplies."},
       1800},
      {{"Panc\xED\xF8 konvoje", "Convoy armour"},
       {"Konvoj s\xA0Kelvastem dostane siln\xECj\x9A\xED panc\xED\xF8: 2000\xA0"
        "bod\xF9 m\xEDsto "
        "1600.",
        "The Kelvast convoy gets heavier armour: 2000 points instead of 1600."},
       2200},
      {{"Leteck\xFD \xFA"
        "der",
        "Air strike"},
       {"Enter nebo kl\xE1vesa\xA0"
        "2: sedm bomb shora na m\xEDsto zam\xEC\xF8ova\xE8"
        "e za 450\xA0"
        "z\xE1sob.",
        "Enter or key 2: seven bombs from above onto the crosshair for 450 supplies."},
       2600},
  };
  // The header element is closed before the list begins, so the devices follow as its siblings,
  // not its children. The two weapon lists above are laid out in the same way.
  x += "  <armament>\n" + Group("jmeno", {"Za\xF8\xEDzen\xED", "Devices"}, I) + "  </armament>\n";
  for (const Upgrade& u : ups) {
    // The first pass writes the names Reaktor II and Reactor II, the two descriptions and a tech
    // of 400.
    x += "  <zarizeni>\n" + Group("jmeno", u.name, I) + Group("popis", u.desc, I) +
         Value("tech", std::to_string(u.tech), I) + "  </zarizeni>\n";
  }
  x += "</parts>\n";
  out.WriteText("data/files/parts.xml", x);
}

}  // namespace gen
