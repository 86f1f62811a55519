/*
 * Keeps the process-wide state of the application, namely the headless flag, the request to end
 * and the command line, and shows errors. An error goes to a message box, or to standard error
 * when running headless or when the box cannot be shown. Ending is only a request: Terminate
 * raises a flag that stays up, and the loop has to poll it.
 */
#include "App.h"

#include <SDL.h>

#include <cstdio>

namespace plat {

namespace {

bool gHeadless = false;
bool gTerminate = false;
std::vector<std::string> gCommandLine;

// Windows-1250 bytes 0x80..0xFF as Unicode code points (0 where the code page has none).
constexpr uint16_t kCp1250[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The message box wants UTF-8; the game's texts are Windows-1250.
std::string ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // The unsigned char keeps the index in 0..127. Byte 0xB9 reads entry 0x39, code point 0x0105,
    // and leaves as C4 85; byte 0x80 gives 0x20AC and three bytes, E2 82 AC.
    uint32_t cp = c < 0x80 ? c : kCp1250[c - 0x80];
    if (cp == 0) cp = '?';
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

void ToStderr(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace

void SetHeadless(bool headless) {
  gHeadless = headless;
}
bool IsHeadless() {
  return gHeadless;
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  // Headless is tested first, so no box is tried then; a nonzero result from SDL means the box
  // failed.
  if (gHeadless || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ToUtf8(caption).c_str(),
                                            ToUtf8(text).c_str(), nullptr) != 0)
    ToStderr(caption, text);
}

void HidePointer() {
  // Without the video subsystem there is no pointer to hide, so an early call does nothing.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void Terminate() {
  gTerminate = true;
}
bool TerminateRequested() {
  return gTerminate;
}

void SetCommandLine(int argc, char** argv) {
  gCommandLine.clear();
  // A null argument becomes an empty string, which keeps the later indices in step with argv.
  for (int i = 0; i < argc; ++i) gCommandLine.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& CommandLine() {
  return gCommandLine;
}

}  // namespace plat
