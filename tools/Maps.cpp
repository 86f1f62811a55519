// The campaign: "data/files/mapy/1.xml" to "3.xml" (Windows-1250, decimal commas).
// Mission 1 is a short, easy patrol; mission 2 escorts two liqueur convoys; mission 3 crosses an
// asteroid belt and ends with the mothership, whose stop line halts the scrolling.
#include <algorithm>

#include "Gen.h"

namespace gen {

namespace {

// Unit type numbers.
enum {
  kConvoy = 2,
  kGunship = 4,
  kBoss = 5,
  kTank = 6,
  kAsteroid = 8,
  kBuoy = 9,
  kCruiser = 10,
  kRaider = 11
};

// Xml writes all of these fields for each object, defaults included, so a mission sets just what
// differs. The distance is also the sort key of the finished list.
struct Obj {
  int typ = kGunship, y = 200, distance = 0, bonus = 0;
  bool bounty = false;
  double speed = 0;
  int trigger = 0, stopAt = 0;
  bool targetCursor = false, mirror = false;
  // What a1 to a3 hold depends on mode: a hover (4) takes x, height and range, a patrol (5) takes
  // its low and high bound, and modes 6 and 7 leave all three at 0.
  int mode = 0, a1 = 0, a2 = 0, a3 = 0;
};

// A mission before it is turned into XML. The texts already hold Windows-1250 bytes and are copied
// into the file without conversion. Objects may be added in any order, because Xml sorts a copy of
// the list by distance.
struct Map {
  std::string nameCz, nameUs, descCz, descUs, taskCz, taskUs;
  int length = 0, reward = 0, techReward = 0, startSupplies = -1;
  bool autoSupplies = false, showTime = true, showStars = true;
  int backMoves = 3, frontMoves = 1, backDelay = 0, frontDelay = 0, ground = 80;
  int speed = 100, playerStartY = 620, storyAfter = 0;
  std::vector<Obj> objs;
};

// The value goes in unescaped, so it must not contain an ampersand or a less-than sign.
std::string Tag(const char* name, const std::string& v) {
  return std::string("<") + name + ">" + v + "</" + name + ">";
}
std::string Num(int v) {
  return std::to_string(v);
}
std::string Bool(bool b) {
  return b ? "1" : "0";
}

std::string Xml(const Map& m, int number) {
  std::string x = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<mapa>\n";
  x += "  " + Tag("cislomapy", Num(number)) + "\n";
  x += "  <jmeno>" + Tag("cz", m.nameCz) + Tag("us", m.nameUs) + "</jmeno>\n";
  x += "  <popis>\n    " + Tag("cz", m.descCz) + "\n    " + Tag("us", m.descUs) + "\n  </popis>\n";
  x += "  <task>" + Tag("cz", m.taskCz) + Tag("us", m.taskUs) + "</task>\n";
  x += "  " + Tag("hudba", "mapa.ogg") + "\n";
  x += "  " + Tag("delka", Num(m.length)) + "\n";
  x += "  " + Tag("odmena", Num(m.reward)) + "\n";
  x += "  " + Tag("odmenatech", Num(m.techReward)) + "\n";
  x += "  " + Tag("startsupplies", Num(m.startSupplies)) + "\n";
  x += "  " + Tag("autogetsupplies", Bool(m.autoSupplies)) + "\n";
  x += "  " + Tag("showtimeremain", Bool(m.showTime)) + "\n";
  x += "  " + Tag("showstars", Bool(m.showStars)) + "\n";
  x += "  <parallax>\n";
  x += "    " + Tag("parallax_back_down_moves", Num(m.backMoves)) + "\n";
  x += "    " + Tag("parallax_front_down_moves", Num(m.frontMoves)) + "\n";
  x += "    " + Tag("parallax_back_down_delay", Num(m.backDelay)) + "\n";
  x += "    " + Tag("parallax_front_down_delay", Num(m.frontDelay)) + "\n";
  x += "    " + Tag("parallax_down_ground", Num(m.ground)) + "\n";
  x += "    " + Tag("defaultspeed", Num(m.speed)) + "\n";
  x += "    " + Tag("playerstarty", Num(m.playerStartY)) + "\n";
  x += "    " + Tag("storyafter", Num(m.storyAfter)) + "\n";
  x += "  </parallax>\n";
  // The map is const here, so the sort works on a copy and leaves the mission's own list in the
  // order it was built.
  std::vector<Obj> objs = m.objs;
  // Units at equal distances keep the order in which they were added. Vee produces such ties:
  // Vee(2300, 250, 3) puts two raiders at 2350, the one at height 290 before the one at 210. An
  // unstable sort could swap them, and the output would then depend on the library.
  std::stable_sort(objs.begin(), objs.end(),
                   [](const Obj& a, const Obj& b) { return a.distance < b.distance; });
  for (const Obj& o : objs) {
    x += "  <objekt>" + Tag("typ", Num(o.typ)) + Tag("y", Num(o.y)) +
         Tag("vzdalenost", Num(o.distance)) + Tag("bonus", Num(o.bonus)) +
         Tag("bounty", Bool(o.bounty)) + Tag("speed", Dec(o.speed)) +
         Tag("trigger", Num(o.trigger)) + Tag("stopat", Num(o.stopAt)) +
         Tag("targetcursor", Bool(o.targetCursor)) + Tag("mirror", Bool(o.mirror)) +
         Tag("stylletu", Num(o.mode)) + Tag("stylletuaux1", Num(o.a1)) +
         Tag("stylletuaux2", Num(o.a2)) + Tag("stylletuaux3", Num(o.a3)) + "</objekt>\n";
  }
  x += "</mapa>\n";
  return x;
}

// Helpers that add groups of units.
struct Builder {
  Map& m;
  // One stream serves the whole mission. Line, Weave, Strafers and FromBehind draw one number per
  // unit, so adding such a call or changing a count shifts the random values of everything drawn
  // after it. Vee, Hover, Tanks and plain Add draw nothing and can be inserted without that
  // effect.
  Rng rng;
  // The result points into the vector, so it can be relied on only until the next Add, which may
  // reallocate the storage. Callers set the extra fields at once.
  Obj& Add(int typ, int distance, int y) {
    m.objs.push_back(Obj{});
    Obj& o = m.objs.back();
    o.typ = typ;
    o.distance = distance;
    o.y = y;
    return o;
  }
  // A loose line of units flying left (mode 0).
  void Line(int typ, int d, int count, int gap, int y0, int y1) {
    // The max keeps the argument of Int at 1 or more when y1 is not above y0. Line(kGunship, 1300,
    // 3, 260, 120, 380) places units at 1300, 1560 and 1820, with 120 plus a draw over 260 as the
    // height.
    for (int i = 0; i < count; ++i) Add(typ, d + i * gap, y0 + rng.Int(std::max(1, y1 - y0)));
  }
  // A V formation of raiders.
  void Vee(int d, int y, int count) {
    for (int i = 0; i < count; ++i) {
      // The leader, i = 0, is in row 0, so its side does not matter. After it, odd indexes go to
      // larger y and even ones to smaller y. Five units fall into rows 0, 1, 1, 2, 2, so an odd
      // count gives equal arms.
      int row = (i + 1) / 2, side = (i % 2) ? 1 : -1;
      Add(kRaider, d + row * 50, y + side * row * 40);
    }
  }
  // Gunships that fly in, stop and hover up and down (mode 4).
  void Hover(int d, int x, int y, int range) {
    Obj& o = Add(kGunship, d, y);
    o.mode = 4, o.a1 = x, o.a2 = y, o.a3 = range;
  }
  // Units patrolling between two heights while flying left (mode 5).
  void Weave(int typ, int d, int count, int gap, int lo, int hi) {
    for (int i = 0; i < count; ++i) {
      // hi must be greater than lo, since the width of the band goes to Int as it is.
      Obj& o = Add(typ, d + i * gap, lo + rng.Int(hi - lo));
      o.mode = 5, o.a1 = lo, o.a2 = hi;
    }
  }
  // Raiders that dive to the emplacement's height to strafe the convoy (mode 6).
  void Strafers(int d, int count, int gap) {
    for (int i = 0; i < count; ++i) {
      Obj& o = Add(kRaider, d + i * gap, 300 + rng.Int(200));
      o.mode = 6;
    }
  }
  // Ground units: the height is fixed at 600, the one the convoys use too, and targetCursor is set
  // here and nowhere else in the campaign.
  void Tanks(int d, int count, int gap) {
    for (int i = 0; i < count; ++i) {
      Obj& o = Add(kTank, d + i * gap, 600);
      o.targetCursor = true;
    }
  }
  void Rocks(int d, int count, int spread) {
    for (int i = 0; i < count; ++i) Add(kAsteroid, d + rng.Int(spread), 40 + rng.Int(520));
  }
  // Raiders coming from behind the emplacement (mirrored: they enter from the left).
  void FromBehind(int d, int count, int gap) {
    for (int i = 0; i < count; ++i) {
      Obj& o = Add(kRaider, d + i * gap, 120 + rng.Int(300));
      o.mirror = true;
      o.speed = 1.0;
    }
  }
};

Map Mission1() {
  Map m;
  // A \x escape takes in all the hex digits that follow it, so the literal has to end after an
  // accented letter that stands before a digit or a letter from a to f. In one piece, \xED and the
  // d of this word would be read as the single escape \xEDd. Adjacent literals are joined after
  // the escapes are decoded, so the split does not show in the text.
  m.nameCz =
      "Hl\xED"
      "dka u Korvatanu";
  m.nameUs = "Patrol over Korvatan";
  m.descCz =
      "V\xEDtej ve slu\x9E"
      "b\xEC, veliteli.#Tv\xE1 baterie hl\xED"
      "d\xE1 p\xF8ist\xE1vac\xED "
      "plochu na Korvatanu. Nad pou\x9At\xED se objevily hl\xED"
      "dky pir\xE1tsk\xE9ho klanu Vrag."
      "#Zam\xEC\xF8uj my\x9A\xED, st\xF8\xEDlej lev\xFDm tla\xE8\xEDtkem, rakety odpaluj "
      "prav\xFDm. Sest\xF8"
      "elen\xE9 lod\xEC nech\xE1vaj\xED bonusy: rozst\xF8\xEDlej je.";
  m.descUs =
      "Welcome aboard, commander.#Your battery guards the landing field on Korvatan. Patrols of "
      "the Vrag pirate clan have been seen over the desert.#Aim with the mouse, fire with the "
      "left button and launch rockets with the right one. Downed ships leave bonuses behind: "
      "shoot them open.";
  m.taskCz =
      "Vydr\x9E do konce hl\xED"
      "dky a\xA0sest\xF8"
      "el co nejv\xED"
      "c pir\xE1t\xF9.";
  m.taskUs = "Hold out until the end of the patrol and shoot down as many pirates as you can.";
  // The farthest unit, the last gunship of the final Line, is at 6000 + 2 * 120 = 6240, inside
  // this length.
  m.length = 6600;
  m.reward = 800;
  m.techReward = 500;
  m.startSupplies = -1;
  m.storyAfter = 2;
  // Each mission has its own generator and seed, so editing one layout leaves the random heights
  // of the others alone.
  Builder b{m, Rng(1001)};
  // A quiet start: single gunships and a buoy.
  b.Line(kGunship, 1300, 3, 260, 120, 380);
  Obj& buoy = b.Add(kBuoy, 1500, 160);
  buoy.mode = 3, buoy.a1 = 700, buoy.a2 = 160;
  b.Add(kCruiser, 1700, 400);
  b.Vee(2300, 250, 3);
  b.Line(kGunship, 2800, 3, 180, 100, 450);
  b.Add(kGunship, 2900, 300).bonus = 1;
  b.Add(kGunship, 3000, 180).bonus = 2;
  b.Tanks(3300, 2, 400);
  b.Vee(3400, 420, 3);
  b.Rocks(3600, 6, 400);
  b.Line(kRaider, 3900, 4, 70, 80, 300);
  b.Vee(4200, 180, 5);
  b.Hover(4600, 720, 220, 120);
  b.Line(kGunship, 4800, 4, 150, 80, 480);
  b.FromBehind(5200, 2, 120);
  b.Weave(kRaider, 5500, 4, 90, 120, 420);
  b.Add(kGunship, 5900, 260).bounty = true;
  b.Line(kGunship, 6000, 3, 120, 100, 450);
  return m;
}

Map Mission2() {
  Map m;
  m.nameCz = "Konvoj s\xA0Kelvastem";
  m.nameUs = "The Kelvast convoy";
  m.descCz =
      "N\xE1kladn\xED lod\xEC vezou Kelvast, nejslavn\xECj\x9A\xED lik\xE9r sektoru. Pir\xE1ti "
      "o\xA0"
      "n\xECm v\xEC"
      "d\xED.#Konvoj polet\xED n\xEDzko nad zem\xED p\xF8\xEDmo p\xF8"
      "es tvou "
      "pozici, po n\xECm p\xF8ilet\xED druh\xFD. \x8E\xE1"
      "dn\xFD nesm\xED padnout.#Za z\xE1soby "
      "m\xF9\x9E"
      "e\x9A kl\xE1vesou\xA0"
      "3 povolat st\xEDha\xE8ku Sokol.";
  m.descUs =
      "Freighters are carrying Kelvast, the most famous liqueur of the sector. The pirates know "
      "it.#The convoy flies low over the ground, right over your position, and a second one "
      "follows. Neither may fall.#Spend supplies on key 3 to call in a Sokol fighter.";
  m.taskCz = "Ochra\xF2 oba konvoje.";
  m.taskUs = "Protect both convoys.";
  m.length = 10200;
  m.reward = 1500;
  m.techReward = 800;
  m.startSupplies = 60;
  m.autoSupplies = true;
  m.storyAfter = 3;
  m.backDelay = 300;
  Builder b{m, Rng(2002)};
  Obj& c1 = b.Add(kConvoy, 100, 600);
  c1.mirror = true;
  // Placed far beyond the units added next; the sort in Xml moves it to where its distance
  // belongs.
  Obj& c2 = b.Add(kConvoy, 5300, 600);
  c2.mirror = true;
  // A bomber that drifts in, turns back and dives away (constant acceleration).
  Obj& bomber = b.Add(kGunship, 700, 60);
  bomber.mode = 7;
  b.Line(kGunship, 1400, 3, 200, 100, 400);
  for (int i = 0; i < 3; ++i) {  // gunships that brake to a halt over the field
    // For i = 0, 1, 2 the gunships start at heights 140, 250 and 360 and stop at the same heights
    // at x = 780, 720 and 660, so they end up in a slanted row.
    Obj& o = b.Add(kGunship, 1700 + i * 150, 140 + i * 110);
    o.mode = 3, o.a1 = 780 - i * 60, o.a2 = 140 + i * 110;
  }
  // Strafers come in waves all through the mission: left alone they bring a convoy down.
  b.Strafers(2200, 6, 110);
  b.Line(kRaider, 2400, 5, 60, 60, 260);
  b.Vee(2700, 200, 5);
  b.Tanks(3000, 3, 300);
  for (int i = 0; i < 4; ++i) {  // approach a point, then press on (modes 1 and 2)
    Obj& o = b.Add(kRaider, 3400 + i * 120, 80 + i * 90);
    // The remainder binds tighter than the sum, so the modes run 1, 2, 1, 2. All four raiders
    // share the point 650, 400, though they start at heights from 80 to 350.
    o.mode = 1 + i % 2, o.a1 = 650, o.a2 = 400, o.bonus = 3;
  }
  b.Strafers(3600, 4, 130);
  b.Hover(3900, 760, 300, 150);
  b.Line(kGunship, 4100, 4, 160, 80, 460);
  b.Add(kGunship, 4400, 220).bounty = true;
  Obj& hidden = b.Add(kRaider, 4500, 180);  // appears only for bounty hunters
  // Trigger 4 corresponds to the bounty hunter, the fourth device in parts.xml.
  hidden.trigger = 4, hidden.bounty = true, hidden.bonus = 4;
  b.Strafers(4600, 4, 120);
  b.FromBehind(4800, 3, 100);
  b.Strafers(5600, 6, 110);
  b.Vee(5800, 150, 5);
  b.Line(kGunship, 5900, 3, 90, 300, 500);
  b.Weave(kRaider, 6100, 5, 80, 100, 450);
  b.Tanks(6500, 2, 350);
  b.Rocks(6900, 5, 500);
  b.Add(kCruiser, 7000, 380);
  b.Strafers(7100, 4, 130);
  b.Hover(7400, 700, 200, 120);
  b.Hover(7500, 820, 420, 100);
  b.Vee(7900, 260, 7);
  b.Strafers(8400, 5, 120);
  b.Line(kGunship, 8800, 5, 140, 80, 480);
  b.Strafers(9100, 4, 120);
  b.Add(kGunship, 9300, 300).bounty = true;
  b.Tanks(9400, 2, 250);
  b.Vee(9700, 200, 5);
  return m;
}

Map Mission3() {
  Map m;
  m.nameCz = "Matka";
  m.nameUs = "The Mothership";
  m.descCz =
      "Klan Vrag poslal svou mate\xF8skou lo\xEF. Nejprve projde p\xE1s asteroid\xF9, potom se "
      "postav\xED p\xF8\xEDmo proti tob\xEC.#Sokoly u\x9E nem\xE1me, ale kl\xE1vesou\xA0"
      "4 po\x9A"
      "le"
      "\x9A sebevra\x9E"
      "edn\xE9 drony Vosa.#A\x9E se Matka zastav\xED, posouv\xE1n\xED ustane. "
      "Zni\xE8 ji.";
  m.descUs =
      "The Vrag clan has sent its mothership. First it will cross the asteroid belt, then it "
      "will face you head on.#The Sokols are gone, but key 4 sends Vosa suicide drones.#When "
      "the Mothership stops, the scrolling stops too. Destroy it.";
  m.taskCz = "Zni\xE8 mate\xF8skou lo\xEF Matka.";
  m.taskUs = "Destroy the Mothership.";
  m.length = 11000;
  m.reward = 3000;
  m.techReward = 1200;
  m.startSupplies = 150;
  m.autoSupplies = true;
  m.storyAfter = 1;
  Builder b{m, Rng(3003)};
  b.Line(kGunship, 1200, 3, 200, 100, 420);
  b.Rocks(1600, 14, 1400);
  b.Vee(2200, 220, 5);
  b.Rocks(3000, 18, 1600);
  b.Add(kCruiser, 3200, 360);
  b.Tanks(3400, 3, 260);
  b.Weave(kGunship, 3900, 4, 160, 100, 420);
  // The gunships stand at 4300, 4500 and 4700, and just the middle one, at height 270, is wanted.
  for (int i = 0; i < 3; ++i) b.Add(kGunship, 4300 + i * 200, 150 + i * 120).bounty = (i == 1);
  b.FromBehind(4800, 4, 90);
  b.Hover(5200, 740, 180, 120);
  b.Hover(5300, 840, 420, 100);
  b.Strafers(5700, 4, 120);
  b.Rocks(6100, 12, 1000);
  b.Vee(6600, 180, 7);
  b.Tanks(7000, 4, 220);
  Obj& buoy = b.Add(kBuoy, 7300, 200);
  buoy.mode = 3, buoy.a1 = 640, buoy.a2 = 200;
  b.Line(kGunship, 7600, 5, 140, 80, 480);
  b.Add(kCruiser, 8000, 400);
  b.Weave(kRaider, 8300, 6, 70, 80, 460);
  b.Vee(8900, 300, 5);
  b.Hover(9300, 700, 250, 150);
  b.Line(kGunship, 9600, 4, 160, 80, 480);
  // The Mothership: it approaches, halts the scrolling at its stop line and hovers.
  Obj& boss = b.Add(kBoss, m.length + 700, 260);
  // The hover point at x = 640 lies left of the stop line at 780, so the boss, flying in from the
  // right, crosses the line before it starts to hover. Keep that order when moving either value.
  boss.mode = 4, boss.a1 = 640, boss.a2 = 260, boss.a3 = 150, boss.stopAt = 780;
  boss.bonus = 4;
  return m;
}

}  // namespace

void WriteMaps(Output& out) {
  // The number in the file name and the one given to Xml, which goes into cislomapy, must be kept
  // equal by hand.
  out.WriteText("data/files/mapy/1.xml", Xml(Mission1(), 1));
  out.WriteText("data/files/mapy/2.xml", Xml(Mission2(), 2));
  out.WriteText("data/files/mapy/3.xml", Xml(Mission3(), 3));
}

}  // namespace gen
