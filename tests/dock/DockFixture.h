// The dock in a fresh temporary game folder: maps, equipment, the emplacement and the cursor;
// the rendering fixture adds a headless device with test images and fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Archive.h"
#include "Canvas.h"
#include "Data.h"
#include "Device.h"
#include "Doky.h"
#include "Fonts.h"
#include "Images.h"
#include "Ini.h"
#include "LogManager.h"
#include "MapObjects.h"
#include "Mys.h"
#include "Picture.h"
#include "PlayerShip.h"
#include "SAudio.h"
#include "SaveGame.h"
#include "Texts.h"
#include "platform/Headless.h"
#include "platform/TempFolder.h"

namespace dock_test {

namespace fs = std::filesystem;

using testutil::ReadFile;
using testutil::WriteFile;

// A map file with the given names and body.
inline void WriteMap(int n, const std::string& cz, const std::string& en,
                     const std::string& body = "") {
  WriteFile("./data/files/mapy/" + std::to_string(n) + ".xml",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<mapa><jmeno><cz>" + cz +
                "</cz><us>" + en + "</us></jmeno>" + body + "</mapa>");
}

// A save file in the real format.
inline void WriteSave(int slot, int mission, const std::string& name, int money = 1000,
                      int progress = 0) {
  RSaveGame rec;
  rec.Mission = mission;
  rec.MapName = name;
  rec.Money = money;
  rec.Progress = progress;
  rec.NextMission = mission;
  rec.Armor = rec.Shield = rec.Engine = rec.Generator = rec.PrimaryKind = rec.SecondaryKind = 1;
  SaveBytes b = EncodeSaveRecord(rec);
  WriteFile(TDock::SlotFileName(slot), std::string(reinterpret_cast<char*>(b.data()), b.size()));
}

class DockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("dock"));
    dir_ = folder_.Path();
    ResetGameState();
    MusicOn = SoundsOn = false;
    OpenLog("logfile.txt");
    Language = 1;
    GameState = 2;

    // Two kinds of every piece the upgrades switch between, one of the rest.
    ArmorTypesCount = ShieldTypesCount = EngineTypesCount = 1;
    GeneratorTypesCount = PrimaryTypesCount = SecondaryTypesCount = 2;
    ArmorTypes[1].MaxArmor = 40;
    GeneratorTypes[1].MaxEnergy = 100;
    GeneratorTypes[2].MaxEnergy = 250;
    UpgradeTypesCount = 9;
    for (int i = 1; i <= 9; ++i) {
      const std::string n = std::to_string(i);
      UpgradeTypes[i].Name = {"Zarizeni " + n, "Device number " + n};
      UpgradeTypes[i].Desc = {"Popis " + n, "About " + n};
      UpgradeTypes[i].Tech = 100 * i;
    }

    WriteMap(1, "Prvni mise", "First mission",
             "<odmena>750</odmena><objekt><vzdalenost>10</vzdalenost></objekt>");
    WriteMap(2, "Druha mise", "Second mission",
             "<objekt><vzdalenost>5</vzdalenost></objekt><objekt><vzdalenost>7</vzdalenost>"
             "</objekt>");

    ship_ = std::make_unique<TPlayerShip>(nullptr, plat::Point2{0, 0});
    PlayerShip = ship_.get();
    dock_ = std::make_unique<TDock>();
    Dock = dock_.get();
  }

  void TearDown() override {
    dock_.reset();
    ship_.reset();
    ClearSpawnList();
    CloseLog();
    ResetGameState();
    folder_.Leave();
  }

  TMys& Cursor() { return *MouseCursor; }
  TDock& D() { return *dock_; }
  TPlayerShip& Ship() { return *ship_; }

  // One tick with the cursor at (x, y), the left button pressed in it or not.
  void Tick(double x, double y, bool press) {
    Cursor().X = x;
    Cursor().Y = y;
    Cursor().Update(press, false, 0, 0, false, false);
    D().Process();
  }
  void Click(double x, double y) { Tick(x, y, true); }
  void Point(double x, double y) { Tick(x, y, false); }

  // A click in the middle of slot k's entry.
  void ClickSlot(int k) { Click(600, 165 + 52 * (k - 1)); }

  std::string LogText() {
    CloseLog();
    std::string all = ReadFile(dir_ / "logfile.txt");
    OpenLog("logfile2.txt");
    return all;
  }

  testutil::TempFolder folder_;
  fs::path dir_;  // the folder's path
  std::unique_ptr<TPlayerShip> ship_;
  std::unique_ptr<TDock> dock_;
};

// ---------------------------------------------------------------------------------------------
// Rendering

constexpr int kAdvance = 8;  // pen advance of every byte, the blank included
constexpr int kInk = 6;      // width of a glyph's solid block
// Cell height of font n: the fonts differ in height so a text shows which one drew it.
constexpr int FontHeight(int n) {
  return 10 + 2 * n;
}

// Every byte from '!' up a solid white block, the blank a transparent cell.
inline plat::FontRecord TestFont(int n) {
  plat::FontRecord rec;
  rec.name = "font" + std::to_string(n);
  rec.height = FontHeight(n);
  plat::Picture& a = rec.atlas;
  a.width = 2 * kInk;
  a.height = rec.height;
  a.hasAlpha = true;
  a.pixels.assign(size_t(a.width * a.height * 4), 0);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < kInk; ++x)
      for (int i = 0; i < 4; ++i) a.Row(y)[x * 4 + i] = 255;
  for (int c = ' '; c <= 255; ++c) {
    plat::Glyph& g = rec.glyphs[c];
    g.x = int16_t(c == ' ' ? kInk : 0);
    g.width = kInk;
    g.advance = kAdvance;
  }
  return rec;
}

using testutil::At;
using testutil::Close;
using testutil::Paint;
using testutil::RgbText;
using testutil::Solid;

// Colours of the test images. A pattern's colour tells which image and pattern was drawn.
inline plat::Color BackColor(int image, int g) {
  return plat::MakeColor(uint8_t(10 + 7 * g), uint8_t(20 + 20 * image), 30);
}
enum BackImage { bkMain = 0, bkTech = 1, bkMenu = 2, bkDeath = 3, bkWin = 4 };
inline plat::Color SubmenuColor(int g) {
  return plat::MakeColor(50, 50, uint8_t(100 + 10 * g));
}
inline plat::Color TabColor(bool active, int p) {
  return active ? plat::MakeColor(220, 120, uint8_t(40 * p))
                : plat::MakeColor(120, 60, uint8_t(40 * p));
}
inline plat::Color FlagColor(int p) {
  return plat::MakeColor(uint8_t(60 * p), 200, 0);
}
inline plat::Color CheckColor(int p) {
  return plat::MakeColor(0, uint8_t(150 * p), 200);
}
inline plat::Color LineColor(int p) {
  return plat::MakeColor(90, 0, uint8_t(90 + 30 * p));
}
inline plat::Color StartColor(int p) {
  return plat::MakeColor(150, 100, uint8_t(80 * p));
}
inline plat::Color CursorColor(int p) {
  return plat::MakeColor(uint8_t(255 - 127 * p), 0, 255);
}
constexpr plat::Color kActive = plat::MakeColor(200, 0, 0);
constexpr plat::Color kDocsItem = plat::MakeColor(0, 120, 120);
constexpr plat::Color kLabelMain = plat::MakeColor(180, 180, 0);
constexpr plat::Color kLabelTech = plat::MakeColor(180, 0, 180);
constexpr plat::Color kLabelMission = plat::MakeColor(0, 180, 180);
constexpr plat::Color kSign = plat::MakeColor(255, 128, 0);
constexpr plat::Color kFrame = plat::MakeColor(0, 255, 0);
constexpr plat::Color kBuy = plat::MakeColor(0, 90, 200);
constexpr plat::Color kSell = plat::MakeColor(200, 90, 0);

constexpr plat::Color kWhite = 0xFFFFFFFF;
constexpr plat::Color kLightGrey = 0xFF999999;
constexpr plat::Color kDarkGrey = 0xFF666666;
constexpr plat::Color kYellow = 0xFF00FFFF;

// Pattern p of a strip of n patterns side by side, each its own colour.
template <class F>
plat::Picture Strip(int n, int w, int h, F color) {
  plat::Picture p = Solid(n * w, h, 0);
  for (int i = 0; i < n; ++i) Paint(p, i * w, 0, w, h, color(i));
  return p;
}

class DockRenderTest : public DockTest {
 protected:
  void SetUp() override {
    DockTest::SetUp();
    ASSERT_EQ(screen_.Start(), 0);
    fonts_ = std::make_unique<plat::FontList>(&screen_.device);
    for (int n = 0; n <= 4; ++n) ASSERT_TRUE(fonts_->AddFromRecord(TestFont(n)));
    GameCanvas = screen_.canvas.get();
    GameImages = screen_.images.get();
    GameFonts = fonts_.get();
    GameDevice = &screen_.device;
    SetTextFonts(fonts_.get());

    const char* backs[] = {"main_back", "tech_back", "menu_back", "death_back", "win_back"};
    for (int b = 0; b < 5; ++b) {
      plat::Picture p = Solid(1024, 768, 0);
      for (int g = 0; g < 12; ++g)
        Paint(p, 256 * (g % 4), 256 * (g / 4), 256, 256, BackColor(b, g));
      Add(p, backs[b], 256, 256);
    }
    Add(Solid(32, 24, kActive), "main_active", 32, 24);
    Add(Strip(4, 32, 24, FlagColor), "main_flags", 32, 24);
    Add(Strip(2, 44, 44, CheckColor), "main_checkbox", 44, 44);
    {
      plat::Picture p = Solid(320, 640, 0);
      for (int g = 0; g < 8; ++g) Paint(p, 160 * (g % 2), 160 * (g / 2), 160, 160, SubmenuColor(g));
      Add(p, "main_submenu", 160, 160);
    }
    Add(Solid(256, 40, kDocsItem), "docs_item", 256, 40);
    Add(Strip(5, 256, 55, [](int p) { return TabColor(false, p); }), "menu_item", 256, 55);
    Add(Strip(5, 256, 55, [](int p) { return TabColor(true, p); }), "menu_item_active", 256, 55);
    Add(Solid(40, 20, kLabelMain), "menu_text_main", 40, 20);
    Add(Solid(40, 20, kLabelTech), "menu_text_tech", 40, 20);
    Add(Solid(40, 20, kLabelMission), "menu_text_mission", 40, 20);
    Add(Strip(4, 256, 48, LineColor), "menu_mission_line", 256, 48);
    Add(Strip(2, 144, 96, StartColor), "menu_mission_start", 144, 96);
    Add(Solid(24, 24, kSign), "tech_sign_techlevel", 24, 24);
    {
      // A frame four pixels wide; the inside lets the cell show through.
      plat::Picture p = Solid(96, 96, kFrame);
      Paint(p, 4, 4, 88, 88, 0x00000000);
      Add(p, "tech_item_active", 96, 96);
    }
    Add(Solid(176, 96, kBuy), "tech_buy", 176, 96);
    Add(Solid(176, 96, kSell), "tech_sell", 176, 96);
    Add(Strip(2, 32, 32, CursorColor), "cursor", 32, 32);
  }

  void TearDown() override {
    SetTextFonts(nullptr);
    GameCanvas = nullptr;
    GameImages = nullptr;
    GameFonts = nullptr;
    GameDevice = nullptr;
    fonts_.reset();
    screen_.Stop();
    DockTest::TearDown();
  }

  void Add(const plat::Picture& pic, const std::string& name, int pw, int ph) {
    ASSERT_TRUE(screen_.images->AddFromPicture(pic, name, pw, ph)) << name;
  }

  // One frame as the shell draws it: cleared, the dock's render step, read back.
  plat::Picture Frame() {
    screen_.device.Clear(0xFF000000);
    screen_.device.BeginScene();
    D().Render();
    screen_.canvas->Flush();
    screen_.device.EndScene();
    return screen_.Frame();
  }

  // The colour at (x, y) is the expected one (within a small tolerance).
  static ::testing::AssertionResult ColorAt(const plat::Picture& f, int x, int y,
                                            plat::Color want) {
    plat::Color got = At(f, x, y);
    if (Close(got, want, 3)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << y << ") got " << RgbText(got) << " want " << RgbText(want);
  }

  // A one-line text drawn with the test fonts: every byte but the blank an ink block of the
  // font's height, shaded from the top colour to the bottom colour, exactly at its place (ink
  // on its first and last column and row, none on the pixels around it); the blank no ink;
  // nothing right after the text's end.
  static ::testing::AssertionResult TextAt(const plat::Picture& f, const std::string& s, int font,
                                           int x, int y, plat::Color top, plat::Color bottom) {
    const int h = FontHeight(font);
    auto shade = [&](int row) {
      const double t = (row + 0.5) / h;
      auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * t + 0.5); };
      return plat::MakeColor(mix(plat::ColorR(top), plat::ColorR(bottom)),
                             mix(plat::ColorG(top), plat::ColorG(bottom)),
                             mix(plat::ColorB(top), plat::ColorB(bottom)));
    };
    std::string why;
    auto ink = [&](int px, int py, int row, bool want, const char* what, size_t i) {
      if (Close(At(f, px, py), shade(row), 12) == want) return true;
      why = "\"" + s + "\" byte " + std::to_string(i) + " at (" + std::to_string(px) + ", " +
            std::to_string(py) + "): " + what + ", got " + RgbText(At(f, px, py));
      return false;
    };
    const int mid = h / 2;
    for (size_t i = 0; i < s.size(); ++i) {
      const int x0 = x + kAdvance * int(i);
      if (s[i] == ' ') {
        if (!ink(x0 + kInk / 2, y + mid, mid, false, "ink in a blank", i))
          return ::testing::AssertionFailure() << why;
        continue;
      }
      if (!ink(x0 + kInk / 2, y, 0, true, "no ink on the top row", i) ||
          !ink(x0 + kInk / 2, y + h - 1, h - 1, true, "no ink on the bottom row", i) ||
          !ink(x0, y + mid, mid, true, "no ink on the first column", i) ||
          !ink(x0 + kInk - 1, y + mid, mid, true, "no ink on the last column", i) ||
          !ink(x0 + kInk, y + mid, mid, false, "ink right of the letter", i) ||
          !ink(x0 + kInk / 2, y - 1, 0, false, "ink above the letter", i) ||
          !ink(x0 + kInk / 2, y + h, h - 1, false, "ink below the letter", i) ||
          (i == 0 && !ink(x0 - 1, y + mid, mid, false, "ink left of the text", i)))
        return ::testing::AssertionFailure() << why;
    }
    const int end = x + kAdvance * int(s.size()) + kInk / 2;
    if (!ink(end, y + mid, mid, false, "ink after the end", s.size()))
      return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
  }

  testutil::HeadlessDevice screen_;
  std::unique_ptr<plat::FontList> fonts_;
};

}  // namespace dock_test
