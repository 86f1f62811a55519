// Main menu exit: the settings written into an existing "./setup.txt".
#include "DockFixture.h"

namespace dock_test {
namespace {

using ExitTest = DockTest;

constexpr double kExitX = 60, kExitY = 440;

// The six keys get their values (a missing one is added to the section); comments, blank
// lines, other keys and other sections stay byte for byte.
TEST_F(ExitTest, ExitChangesOnlyTheSixKeys) {
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"comments inside and outside the section, a second section",
       "; Korvatan settings\r\n"
       "\r\n"
       "[Setup]\r\n"
       "; audio\r\n"
       "Music=1\r\n"
       "Sound = 0\r\n"
       "Windowed=1\r\n"
       "\r\n"
       "; display\r\n"
       "[Keys]\r\n"
       "; fire\r\n"
       "Fire=57\r\n"
       "Music=1\r\n",
       "; Korvatan settings\r\n"
       "\r\n"
       "[Setup]\r\n"
       "; audio\r\n"
       "Music=0\r\n"
       "Sound = 1\r\n"
       "Windowed=1\r\n"
       "Autosave=1\r\n"
       "ShowFPS=1\r\n"
       "Vsync=1\r\n"
       "CzechLanguage=0\r\n"
       "\r\n"
       "; display\r\n"
       "[Keys]\r\n"
       "; fire\r\n"
       "Fire=57\r\n"
       "Music=1\r\n"},
      {"line feeds, a byte order mark and no Setup section",
       "\xEF\xBB\xBF; only keys\n[Keys]\nFire=57\n",
       "\xEF\xBB\xBF; only keys\n[Keys]\nFire=57\n\n[Setup]\nAutosave=1\nMusic=0\nSound=1\n"
       "ShowFPS=1\nVsync=1\nCzechLanguage=0\n"},
  };
  plat::Device device;  // not started; only its settings are read
  device.settings.vsync = true;
  GameDevice = &device;
  for (const Case& c : cases) {
    WriteFile("setup.txt", c.before);
    AutosaveOn = true;
    MusicOn = false;
    SoundsOn = true;
    ShowFpsOn = true;
    Language = 2;
    QuitRequested = false;
    Click(kExitX, kExitY);
    EXPECT_TRUE(QuitRequested) << c.name;
    EXPECT_EQ(ReadFile("setup.txt"), c.after) << c.name;
  }
  GameDevice = nullptr;
}

}  // namespace
}  // namespace dock_test
