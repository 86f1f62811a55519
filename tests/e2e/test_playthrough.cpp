// The convoy mission as players meet it: left unguarded the convoy falls, while a player who
// keeps shooting at what threatens it wins. The guarded run plays in this process: a small
// player aims at what it sees, leads its targets and holds the fire button.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "App.h"
#include "Bonus.h"
#include "Data.h"
#include "Doky.h"
#include "Driver.h"
#include "E2E.h"
#include "GameObjects.h"
#include "MainFm.h"
#include "ObjektManager.h"
#include "Script.h"

using e2e::ClickAt;
using e2e::GameRun;
using e2e::StartFirstMission;

namespace {

// Clicks through to the briefing of mission 2: a new game, mission 1 won by the cheat key,
// Continue (the shop), the mission tab and the start button.
std::string ToSecondMission(int& f) {
  std::string s = StartFirstMission(f);
  s += std::to_string(f) + " tap 199\n";  // cheat: mission 1 won
  f += 4;
  s += ClickAt(f, 845, 610);  // Continue
  f += 4;
  s += ClickAt(f, 900, 740);  // mission tab
  f += 4;
  s += ClickAt(f, 845, 615);  // start
  f += 4;
  return s;
}

// Mission 2 lasts its length plus the 200 ticks of the end line.
constexpr int kMission2Ticks = 10200 + 200;

}  // namespace

TEST_F(GameRun, UnguardedConvoyFalls) {
  int f = 5;
  std::string script = ToSecondMission(f);
  script += std::to_string(f) + " dump start.txt\n";
  const int end = f + kMission2Ticks + 10;
  script += std::to_string(end) + " dump end.txt\n" + std::to_string(end + 1) + " quit\n";
  ASSERT_EQ(Run(script, "-cheat"), 0) << File("stderr.txt");
  auto s = Dump("start.txt");
  ASSERT_EQ(s["GameState"], "1");
  ASSERT_EQ(s["CurrentMission"], "2");
  auto d = Dump("end.txt");
  EXPECT_EQ(d["GameState"], "2");
  EXPECT_EQ(d["Screen"], "5") << "the convoy survived a mission without a single shot";
  EXPECT_EQ(d["CurrentMission"], "2");
}

namespace {

// Plays frames of the real form, handing each frame's commands to the headless driver the
// way the program reads them from a script.
class Player {
 public:
  explicit Player(TMainForm& form) : form_(form) {}

  void At(int frame, const std::string& cmd) { queue_.push_back({frame, cmd}); }
  void Click(int x, int y) {
    At(frame_ + 1, "mouse " + std::to_string(x) + " " + std::to_string(y));
    At(frame_ + 2, "button down left");
    At(frame_ + 3, "button up left");
    Run(5);
  }
  // Runs n frames; the hook decides each frame's input before the frame.
  template <class Hook>
  void Run(int n, Hook hook) {
    for (int i = 0; i < n && !form_.Terminated(); ++i) {
      ++frame_;
      hook(frame_);
      std::string text;
      std::vector<Pending> keep;
      for (const Pending& p : queue_) {
        if (p.frame == frame_)
          text += std::to_string(frame_) + " " + p.cmd + "\n";
        else if (p.frame > frame_)
          keep.push_back(p);
      }
      queue_.swap(keep);
      shell::InputScript script;
      std::string err;
      ASSERT_TRUE(script.LoadFromText(text, err)) << err;
      ScriptPlayer player(form_, script);
      player.BeforeFrame(frame_);
      if (!form_.IdlePass()) return;
      player.AfterFrame(frame_);
    }
  }
  void Run(int n) {
    Run(n, [](int) {});
  }
  int Frame() const { return frame_; }

 private:
  struct Pending {
    int frame;
    std::string cmd;
  };
  TMainForm& form_;
  std::vector<Pending> queue_;
  int frame_ = 0;
};

// The convoy with the fewest hit points, or none.
const TPreObjekt* WeakestConvoy() {
  const TPreObjekt* w = nullptr;
  for (TPreObjekt* o = FriendlyUnits->First; o; o = o->Next)
    if (o->Kind == 2 && !o->Dead && (!w || o->HP < w->HP)) w = o;
  return w;
}

// A hostile unit or bonus on screen, nearest to the convoy (or to the emplacement).
const TPreObjekt* PickTarget(const TPreObjekt* convoy) {
  const plat::Point2 guard =
      convoy ? convoy->CenterPoint() : plat::Point2{PlayerShip->X, PlayerShip->Y};
  const TPreObjekt* best = nullptr;
  double bestScore = 1e18;
  for (TPreObjekt* o = Enemies->First; o; o = o->Next) {
    if (o->Dead || o->OutOfWorld) continue;
    const plat::Point2 c = o->CenterPoint();
    if (c.x < 260 || c.x > 1010 || c.y < 10 || c.y > 600) continue;
    double score = std::hypot(c.x - guard.x, c.y - guard.y);
    if (dynamic_cast<TBonus*>(o)) score -= 100;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  return best;
}

}  // namespace

TEST_F(GameRun, GuardedConvoyMissionIsWon) {
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const char* args[] = {"korvatan", "-cheat"};
  plat::SetCommandLine(2, const_cast<char**>(args));
  plat::SetHeadless(true);
  StartOptions options;
  options.headless = true;
  options.seeded = true;
  options.seed = 7;
  {
    TMainForm form(options);
    ASSERT_TRUE(form.FormCreate());
    Player p(form);
    p.Run(4);
    p.Click(85, 290);   // new game
    p.Click(900, 740);  // mission tab
    p.Click(845, 615);  // start
    p.At(p.Frame() + 2, "key down 199");
    p.At(p.Frame() + 3, "key up 199");
    p.Run(6);  // mission 1 won by the cheat key
    ASSERT_EQ(Dock->Screen, 6);
    p.Click(845, 610);  // Continue
    p.Click(900, 740);  // mission tab
    p.Click(845, 615);  // start
    ASSERT_EQ(GameState, 1);
    ASSERT_EQ(CurrentMission, 2);

    // Aim at the threat nearest to the weakest convoy, leading it by the laser's flight time;
    // hold fire, launch a rocket now and then and spend supplies on reinforcements.
    double lowest = 1e9;
    const TPreObjekt* target = nullptr;
    std::map<const TPreObjekt*, plat::Point2> seen;
    bool won = false, lost = false;
    p.At(p.Frame() + 8, "button down left");
    p.Run(kMission2Ticks + 100, [&](int frame) {
      if (GameState != 1) {
        won = won || Dock->Screen == 6;
        lost = lost || Dock->Screen == 5;
        return;
      }
      const TPreObjekt* convoy = WeakestConvoy();
      if (convoy) lowest = std::min(lowest, convoy->HP);
      bool alive = false;
      for (TPreObjekt* o = Enemies->First; o; o = o->Next)
        if (o == target && !o->Dead && !o->OutOfWorld) alive = true;
      if (!alive || frame % 90 == 0) target = PickTarget(convoy);
      if (target) {
        const plat::Point2 c = target->CenterPoint();
        auto it = seen.find(target);
        const plat::Point2 last = it == seen.end() ? c : it->second;
        seen[target] = c;
        const float vx = std::clamp(c.x - last.x, -8.f, 8.f);
        const float vy = std::clamp(c.y - last.y, -8.f, 8.f);
        const float ox = PlayerShip->X + 40, oy = PlayerShip->Y - 20;
        float ax = c.x, ay = c.y;
        for (int k = 0; k < 3; ++k) {
          const float t = std::hypot(ax - ox, ay - oy) / 13.0f;
          ax = c.x + vx * t;
          ay = c.y + vy * t;
        }
        // A hand on the mouse: at most 45 pixels a frame.
        const double dx = ax - MouseCursor->X, dy = ay - MouseCursor->Y;
        const double len = std::max(1.0, std::hypot(dx, dy)), step = std::min(1.0, 45 / len);
        p.At(frame, "mouse " + std::to_string(int(MouseCursor->X + dx * step)) + " " +
                        std::to_string(int(MouseCursor->Y + dy * step)));
        if (frame % 60 == 0 && PlayerShip->Rockets > 0) {
          p.At(frame, "button down right");
          p.At(frame + 1, "button up right");
        }
      }
      if (frame % 61 == 0)
        for (int k = 9; k >= 1; --k)
          if (BuySlots[k].ShipType != 0 && PlayerShip->SpecialEnergy >= BuySlots[k].Price) {
            p.At(frame, "key down " + std::to_string(k + 1));
            p.At(frame + 1, "key up " + std::to_string(k + 1));
            break;
          }
    });
    EXPECT_TRUE(won);
    EXPECT_FALSE(lost);
    EXPECT_EQ(CurrentMission, 3);
    // A steady defence keeps the convoys well away from falling.
    EXPECT_GT(lowest, 800);
    form.FormDestroy();
  }
  ASSERT_EQ(chdir(cwd), 0);
}
