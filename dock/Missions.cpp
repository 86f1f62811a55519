// Briefing, mission failed and mission completed.
#include "DockDraw.h"
#include "Doky.h"
#include "PlayerShip.h"
#include "Texts.h"

using namespace dockdraw;

void TDock::ProcessBriefing() {
  // Only raises the request; the map is not started here and Screen stays on the briefing.
  if (Hit(730, 585, 230, 60)) {
    GameState = 1;
    StartMapRequested = true;
  }
}

void TDock::ProcessFailed() {
  // Changes nothing but the screen, so the briefing shown next is for the same CurrentMap.
  if (Hit(720, 570, 100, 70)) Screen = scrBriefing;
}

void TDock::ProcessCompleted() {
  if (!Hit(730, 587, 230, 53)) return;
  // A non-zero value becomes the ship's NextMission and leads to the shop first. With zero,
  // NextMission keeps its value and the briefing follows directly.
  if (LastStoryAfter != 0) {
    if (PlayerShip) PlayerShip->NextMission = LastStoryAfter;
    Screen = scrUpgrades;
  } else {
    Screen = scrBriefing;
  }
}

void TDock::RenderBriefing() {
  HeaderStrip();
  TextOutPlain(LangText(CurrentMap.Name), 2, 100, 80, White, White);
  TextOutWrapped(CurrentMap.Desc[0], CurrentMap.Desc[1], 0, 580, 75, 120, White, Yellow,
                 plat::fxBlend);
  // The label is joined on before wrapping, so its width counts towards the first line.
  TextOutWrapped("C\xEDle: " + CurrentMap.Task[0], "Task: " + CurrentMap.Task[1], 1, 580, 75, 470,
                 White, Yellow, plat::fxBlend);
  TextOutLang("Odm\xECna: ", "Reward: ", 1, 75, 592, White, White);
  // Drawn before the reward and the button's caption, since later drawing covers earlier.
  MissionButton();
  TextOutPlain(std::to_string(CurrentMap.Reward), 0, 250, 592, White, White);
  TextOutLang("Za\xE8\xEDt misi! ", "Mission! ", 0, 770, 602, White, White);
}

void TDock::RenderFailed() {
  HeaderStrip();
  TextOutLangFx("Selhal jsi...", "You have failed...", 2, 75, 80, White, Yellow, plat::fxBlend);
  MissionButton();
  TextOutLang("Briefing...", "Briefing... ", 0, 770, 602, White, White);
}

void TDock::RenderCompleted() {
  auto fx = [](const std::string& cz, const std::string& en, int font, int x, int y) {
    TextOutLangFx(cz, en, font, x, y, White, Yellow, plat::fxBlend);
  };
  // A number reads the same in both languages, so it is passed twice to fit fx.
  auto number = [&](int32_t v, int y) {
    const std::string s = std::to_string(v);
    fx(s, s, 0, 400, y);
  };
  HeaderStrip();
  fx("Mise spln\xECna!", "Mission completed!", 2, 75, 80);
  fx("Statistiky", "Summary", 2, 225, 280);
  fx("Kredit\xF9 z nep\xF8\xE1tel", "Enemy credits", 0, 100, 360);
  // Without a ship the figures taken from it show as 0, while the mission reward does not depend
  // on one.
  number(PlayerShip ? PlayerShip->KillScore : 0, 360);
  fx("Kredit\xF9 z bonus\xF9", "Bonus credits", 0, 100, 390);
  number(PlayerShip ? PlayerShip->PickupMoney : 0, 390);
  fx("Odm\xECna", "Reward", 0, 100, 420);
  number(LastMissionReward, 420);
  MissionButton();
  // The ship's whole balance, not the sum of the three lines above.
  TextOutPlain(std::to_string(PlayerShip ? PlayerShip->Money : 0), 0, 185, 477, White, White);
  fx("Pokra\xE8ovat", "Continue", 0, 780, 600);
}
