/*
 * Writes small XML map files, loads them with LoadMap and checks the two globals it fills: the
 * linked list at SpawnList and the values in CurrentMap. Entries come out sorted by Distance, and
 * ties keep their file order. The loader appends to SpawnList and leaves values that a map does
 * not give, so a test with several loads depends on what the earlier ones left. The sort is also
 * compared with a plain selection sort, and the list handling is tried on hand-linked entries.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "ContentFixture.h"
#include "Errors.h"
#include "MapObjects.h"

using namespace content_test;

namespace {

// The entries live on the heap behind the global SpawnList, so they are freed after each test;
// otherwise the next LoadMap would append to them.
class MapTest : public ContentTest {
 protected:
  void TearDown() override {
    ClearSpawnList();
    ContentTest::TearDown();
  }
  // Returns the path it wrote, so the call can stand as LoadMap's argument. The header declares
  // windows-1250, which lets a body hold one-byte characters such as \xED.
  std::string Map(const std::string& body, const std::string& name = "1") {
    std::string path = "./data/files/mapy/" + name + ".xml";
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<mapa>" + body + "</mapa>");
    return path;
  }
  static std::vector<int32_t> Distances() {
    std::vector<int32_t> d;
    for (TObj* e = SpawnList; e; e = e->Next) d.push_back(e->Distance);
    return d;
  }
  // The pointers still belong to the list and are good until ClearSpawnList runs. The walk follows
  // Next alone, so Prev needs checks of its own.
  static std::vector<TObj*> Entries() {
    std::vector<TObj*> v;
    for (TObj* e = SpawnList; e; e = e->Next) v.push_back(e);
    return v;
  }
};

TEST_F(MapTest, EntriesAreSortedByDistanceInFileOrderAndLogged) {
  LoadMap(
      Map("<objekt><typ>1</typ><vzdalenost>300</vzdalenost></objekt>"
          "<objekt><typ>2</typ><vzdalenost>100</vzdalenost></objekt>"
          "<objekt><typ>3</typ><vzdalenost>100</vzdalenost></objekt>"));
  // Distances 300, 100, 100 for kinds 1, 2, 3 give the order 2, 3, 1.
  auto e = Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->Kind, 2);
  EXPECT_EQ(e[1]->Kind, 3);
  EXPECT_EQ(e[2]->Kind, 1);
  EXPECT_EQ(e[0]->Prev, nullptr);
  EXPECT_EQ(e[1]->Prev, e[0]);
  EXPECT_EQ(e[2]->Prev, e[1]);
  EXPECT_EQ(CurrentMap.ObjectCount, 3);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Za\xE8\xE1tek", "100", "100", "300", "Konec"}));
}

TEST_F(MapTest, EmptyOrMissingMapGivesAnEmptyListAndTheTwoLogLines) {
  CurrentMap.Length = 77;
  LoadMap(Map("<delka>5</delka>"));
  EXPECT_EQ(SpawnList, nullptr);
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
  LoadMap("./data/files/mapy/9.xml");
  EXPECT_EQ(CurrentMap.Length, 5);  // the missing file kept the previous values
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"Za\xE8\xE1tek", "Konec", "Za\xE8\xE1tek", "Konec"}));
}

// Shows which spellings convert: a decimal comma in speed, a $ prefix for hexadecimal ($1F is 31),
// True and FALSE in any case, and a nonzero number for mirror. The bad stylletuaux4 and the
// unknown druh raise nothing, unlike a bad typ, speed or mirror.
TEST_F(MapTest, EveryEntryValue) {
  LoadMap(
      Map("<objekt><typ>4</typ><y>250</y><vzdalenost>40</vzdalenost><bonus>2</bonus>"
          "<bounty>True</bounty><speed>1,5</speed><trigger>3</trigger><stopat>600</stopat>"
          "<targetcursor>1</targetcursor><mirror>-0,5</mirror><stylletu>5</stylletu>"
          "<stylletuaux1>10</stylletuaux1><stylletuaux2>-20</stylletuaux2>"
          "<stylletuaux3>$1F</stylletuaux3><stylletuaux4>oops</stylletuaux4>"
          "<druh>x</druh></objekt>"
          "<objekt><bounty>FALSE</bounty><mirror>0</mirror></objekt>"));
  auto e = Entries();
  ASSERT_EQ(e.size(), 2u);
  const TObj& b = *e[0];  // distance 0 sorts first
  EXPECT_FALSE(b.Bounty);
  EXPECT_FALSE(b.Mirror);
  const TObj& a = *e[1];
  EXPECT_EQ(a.Kind, 4);
  EXPECT_EQ(a.Y, 250);
  EXPECT_EQ(a.Distance, 40);
  EXPECT_EQ(a.Bonus, 2);
  EXPECT_TRUE(a.Bounty);
  EXPECT_DOUBLE_EQ(a.Speed, 1.5);
  EXPECT_EQ(a.Trigger, 3);
  EXPECT_EQ(a.StopAt, 600);
  EXPECT_TRUE(a.TargetCursor);
  EXPECT_TRUE(a.Mirror);
  EXPECT_EQ(a.MoveMode, 5);
  EXPECT_EQ(a.MoveParam(1), 10);
  EXPECT_EQ(a.MoveParam(2), -20);
  EXPECT_EQ(a.MoveParam(3), 31);
}

// A bad map value is no error, and the result depends on the key: delka and odmenatech give 0,
// startsupplies gives -1, "yes" leaves autogetsupplies false and "maybe" leaves showstars true.
TEST_F(MapTest, MapValuesTextsAndTheirInvalidValues) {
  LoadMap(
      Map("<jmeno><cz>Prvn\xED</cz><us>First</us></jmeno>"
          "<popis><cz>P</cz><us>D</us></popis><task><cz>T1</cz><us>T2</us></task>"
          "<delka>abc</delka><odmena>500</odmena><odmenatech>x</odmenatech>"
          "<startsupplies>many</startsupplies><autogetsupplies>yes</autogetsupplies>"
          "<showtimeremain>1</showtimeremain><showstars>maybe</showstars>"));
  EXPECT_EQ(CurrentMap.Name[0], "Prvn\xED");
  EXPECT_EQ(CurrentMap.Name[1], "First");
  EXPECT_EQ(CurrentMap.Desc[1], "D");
  EXPECT_EQ(CurrentMap.Task[0], "T1");
  EXPECT_EQ(CurrentMap.Length, 0);
  EXPECT_EQ(CurrentMap.Reward, 500);
  EXPECT_EQ(CurrentMap.TechReward, 0);
  EXPECT_EQ(CurrentMap.StartSupplies, -1);
  EXPECT_FALSE(CurrentMap.AutoGetSupplies);
  EXPECT_TRUE(CurrentMap.ShowTimeRemain);
  EXPECT_TRUE(CurrentMap.ShowStars);
}

// Map 3 gives just one name, yet it ends with 30 supplies, speed 150 and the name A from map 2.
// ObjectCount is different: it counts anew for each load.
TEST_F(MapTest, FieldsCarryOverBetweenMaps) {
  LoadMap(Map("<objekt><vzdalenost>5</vzdalenost></objekt>"));
  EXPECT_EQ(CurrentMap.StartSupplies, 0);  // never given
  EXPECT_FALSE(CurrentMap.ShowStars);      // no showstars key on the first map
  ClearSpawnList();
  LoadMap(
      Map("<startsupplies>30</startsupplies><jmeno><cz>A</cz></jmeno>"
          "<parallax><defaultspeed>150</defaultspeed></parallax>",
          "2"));
  ClearSpawnList();
  LoadMap(Map("<jmeno><us>B</us></jmeno>", "3"));
  EXPECT_EQ(CurrentMap.StartSupplies, 30);
  EXPECT_EQ(CurrentMap.DefaultSpeed, 150);
  EXPECT_EQ(CurrentMap.Name[0], "A");
  EXPECT_EQ(CurrentMap.Name[1], "B");
  EXPECT_EQ(CurrentMap.ObjectCount, 0);
}

TEST_F(MapTest, GroupStateDecidesWhatIsRead) {
  // What is read depends on the group opened last, not on the nesting. The end tag of parallax
  // does not close its group, so playerstarty still counts, while the jmeno inside the objekt ends
  // the reading of entry values and the y of 77 is lost.
  LoadMap(
      Map("<defaultspeed>11</defaultspeed>"
          "<parallax><parallax_back_down_moves>2</parallax_back_down_moves>"
          "<parallax_front_down_moves>3</parallax_front_down_moves>"
          "<parallax_back_down_delay>4</parallax_back_down_delay>"
          "<parallax_front_down_delay>5</parallax_front_down_delay>"
          "<parallax_down_ground>60</parallax_down_ground>"
          "<parallax_up_ground>bad</parallax_up_ground></parallax>"
          "<playerstarty>400</playerstarty><storyafter>2</storyafter>"
          "<objekt><defaultspeed>99</defaultspeed><delka>3000</delka><typ>1</typ>"
          "<vzdalenost>10</vzdalenost><jmeno><cz>N</cz></jmeno><y>77</y></objekt>"
          "<prvek><typ>5</typ><vzdalenost>1</vzdalenost></prvek>"
          "<zprava><y>bad</y></zprava>"));
  EXPECT_EQ(CurrentMap.DefaultSpeed, 0);  // before the parallax element: not read
  EXPECT_EQ(CurrentMap.ParallaxBackDownMoves, 2);
  EXPECT_EQ(CurrentMap.ParallaxFrontDownMoves, 3);
  EXPECT_EQ(CurrentMap.ParallaxBackDownDelay, 4);
  EXPECT_EQ(CurrentMap.ParallaxFrontDownDelay, 5);
  EXPECT_EQ(CurrentMap.ParallaxDownGround, 60);
  EXPECT_EQ(CurrentMap.PlayerStartY, 400);  // after the parallax end tag: still its group
  EXPECT_EQ(CurrentMap.StoryAfter, 2);
  EXPECT_EQ(CurrentMap.Length, 3000);  // a map value inside an objekt
  // prvek and zprava add entries too, but their own values stay unread: the typ of 5 gives kind 0,
  // and the bad y raises nothing.
  EXPECT_EQ(CurrentMap.ObjectCount, 3);
  auto e = Entries();
  ASSERT_EQ(e.size(), 3u);
  // prvek and zprava: entries of kind 0 at distance 0, in file order ahead of the objekt.
  EXPECT_EQ(e[0]->Kind, 0);
  EXPECT_EQ(e[0]->Distance, 0);
  EXPECT_EQ(e[1]->Kind, 0);
  EXPECT_EQ(e[1]->Y, 0);
  EXPECT_EQ(e[2]->Kind, 1);
  EXPECT_EQ(e[2]->Y, 0);  // after the jmeno group the objekt's values are not read
  EXPECT_EQ(CurrentMap.Name[0], "N");
}

// body holds a good entry at distance 5 ahead of the bad value; key is the element the error must
// name.
struct RaiseCase {
  const char* body;
  const char* key;
};

// The number formats differ by key: speed takes 1,5 but not 1.5, and defaultspeed takes whole
// numbers, so there 1,5 raises.
TEST_F(MapTest, BadParallaxOrEntryValueRaisesNamingFileAndKey) {
  const RaiseCase cases[] = {
      {"<objekt><vzdalenost>5</vzdalenost></objekt><objekt><speed>1.5</speed></objekt>", "speed"},
      {"<objekt><vzdalenost>5</vzdalenost></objekt><objekt><typ>two</typ></objekt>", "typ"},
      {"<objekt><vzdalenost>5</vzdalenost></objekt><objekt><mirror>yes</mirror></objekt>",
       "mirror"},
      {"<objekt><vzdalenost>5</vzdalenost></objekt><parallax><defaultspeed>1,5</defaultspeed>"
       "</parallax><objekt/>",
       "defaultspeed"},
  };
  for (const auto& c : cases) {
    ClearSpawnList();
    std::string path = Map(c.body);
    try {
      LoadMap(path);
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const plat::ConvertError& err) {
      EXPECT_EQ(err.File(), path);
      EXPECT_EQ(err.Key(), c.key);
      EXPECT_NE(std::string(err.what()).find(path), std::string::npos);
      EXPECT_NE(std::string(err.what()).find(c.key), std::string::npos);
    }
    // The entries made so far stay in the list.
    ASSERT_NE(SpawnList, nullptr) << c.body;
    // The head is still the first entry of the file. Had the load gone on and sorted, the second
    // objekt, which has no vzdalenost, would stand first with distance 0.
    EXPECT_EQ(SpawnList->Distance, 5);
  }
}

// The selection sort below starts from 999999 and needs a strictly smaller distance, so it would
// not pick the two far entries. LoadMap must keep them and still put 999999 ahead of 1000000.
TEST_F(MapTest, FarDistancesAreKeptInOrder) {
  LoadMap(
      Map("<objekt><vzdalenost>1000000</vzdalenost></objekt>"
          "<objekt><vzdalenost>999999</vzdalenost></objekt>"
          "<objekt><vzdalenost>20</vzdalenost></objekt>"
          "<objekt><vzdalenost>-5</vzdalenost></objekt>"));
  EXPECT_EQ(Distances(), (std::vector<int32_t>{-5, 20, 999999, 1000000}));
  EXPECT_EQ(CurrentMap.ObjectCount, 4);
}

// The selection sort of the map format, on (distance, id) pairs: again and again the first
// entry whose distance is strictly below the smallest so far (from 999999) is taken out.
std::vector<int> SelectionSortOrder(std::vector<std::pair<int32_t, int>> rest) {
  // Distances of 999999 and more are not picked and would be missing from the result, so callers
  // stay below that. rest is a copy, so erasing leaves the caller's pairs alone.
  std::vector<int> order;
  for (;;) {
    int best = -1;
    int32_t smallest = 999999;
    for (size_t i = 0; i < rest.size(); ++i)
      if (rest[i].first < smallest) {
        best = int(i);
        smallest = rest[i].first;
      }
    if (best < 0) break;
    order.push_back(rest[size_t(best)].second);
    // Erasing closes the gap without reordering the rest; ties depend on it, since the first of
    // equal distances is taken.
    rest.erase(rest.begin() + best);
  }
  return order;
}

TEST_F(MapTest, SortGivesTheSelectionSortsOrderOnRandomLists) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    const int n = int(rng() % 80);
    const int spread = 1 + int(rng() % 6);  // few distinct distances: many ties
    std::vector<std::pair<int32_t, int>> pairs;
    TObj* last = nullptr;
    for (int i = 0; i < n; ++i) {
      TObj* e = new TObj;
      // Kind carries the position before sorting, which tells entries of equal distance apart.
      e->Kind = i;
      // About one entry in ten gets 999998, the highest distance the reference sort still picks.
      // The rest run from -2 to spread - 3; the cast to a signed type before the subtraction lets
      // them go below zero.
      e->Distance = rng() % 10 == 0 ? 999998 : int32_t(rng() % unsigned(spread)) - 2;
      pairs.push_back({e->Distance, i});
      if (last) {
        last->Next = e;
        e->Prev = last;
      } else {
        SpawnList = e;
      }
      last = e;
    }
    SortSpawnList();
    std::vector<int> got;
    TObj* prev = nullptr;
    for (TObj* e = SpawnList; e; e = e->Next) {
      got.push_back(e->Kind);
      EXPECT_EQ(e->Prev, prev) << "round " << round;
      prev = e;
    }
    EXPECT_EQ(got, SelectionSortOrder(pairs)) << "round " << round;
    // A round with no entries does not set SpawnList, so the list must be empty by then.
    ClearSpawnList();
  }
}

// ExtractNearest hands back the entry unlinked, and the caller then owns it. For distances 7, 3, 3
// it takes b, and a and c are joined.
TEST_F(MapTest, ExtractNearestAndFreeingEntries) {
  TObj* head = nullptr;
  EXPECT_EQ(ExtractNearest(head), nullptr);
  TObj* a = new TObj;
  TObj* b = new TObj;
  TObj* c = new TObj;
  a->Distance = 7;
  b->Distance = 3;
  c->Distance = 3;
  a->Next = b;
  b->Prev = a;
  b->Next = c;
  c->Prev = b;
  head = a;
  TObj* got = ExtractNearest(head);
  EXPECT_EQ(got, b);  // the tie goes to the entry nearer the head
  EXPECT_EQ(got->Next, nullptr);
  EXPECT_EQ(got->Prev, nullptr);
  EXPECT_EQ(head, a);
  EXPECT_EQ(a->Next, c);
  EXPECT_EQ(c->Prev, a);
  delete got;
  // Freeing an entry joins its neighbours around it.
  TObj* d = new TObj;
  c->Next = d;
  d->Prev = c;
  delete c;
  EXPECT_EQ(a->Next, d);
  EXPECT_EQ(d->Prev, a);
  SpawnList = head;
  ClearSpawnList();
  EXPECT_EQ(SpawnList, nullptr);
}

// The sort runs over old and new entries together, while ObjectCount covers just the second map's
// one entry.
TEST_F(MapTest, LoadingIntoAListThatIsNotEmptyAppends) {
  LoadMap(Map("<objekt><vzdalenost>50</vzdalenost></objekt>"));
  LoadMap(Map("<objekt><vzdalenost>10</vzdalenost></objekt>", "2"));
  EXPECT_EQ(Distances(), (std::vector<int32_t>{10, 50}));
  EXPECT_EQ(CurrentMap.ObjectCount, 1);
}

}  // namespace
