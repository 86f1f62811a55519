// Program entry: the game, or with --headless the driver that tests and CI play it with.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "App.h"
#include "Driver.h"
#include "LogManager.h"
#include "MainFm.h"
#include "Script.h"

namespace {

bool ParseCount(const char* s, long long max, long long& out) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (!*s || *end || errno || v < 0 || v > max) return false;
  out = v;
  return true;
}

int Usage(const std::string& why) {
  std::fprintf(stderr,
               "korvatan: %s\nusage: korvatan [-cheat] [--window] [--headless] [--seed N] "
               "[--frames N] [--script FILE]\n",
               why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetCommandLine(argc, argv);
  StartOptions opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    long long v = 0;
    if (a == "-cheat") {
      // read by FormCreate from the command line
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--window") {
      opt.windowed = true;
    } else if (a == "--seed" && i + 1 < argc) {
      if (!ParseCount(argv[++i], UINT32_MAX, v)) return Usage("bad seed");
      opt.seeded = true;
      opt.seed = uint32_t(v);
    } else if (a == "--frames" && i + 1 < argc) {
      if (!ParseCount(argv[++i], INT_MAX, v)) return Usage("bad frame count");
      opt.frames = int(v);
    } else if (a == "--script" && i + 1 < argc) {
      opt.script = argv[++i];
    } else if (a == "--seed" || a == "--frames" || a == "--script") {
      return Usage("no value for " + a);
    } else {
      // Any other word is ignored: the game starts (a misspelt "-cheat" starts it without cheats).
      std::fprintf(stderr, "korvatan: ignoring the argument \"%s\"\n", a.c_str());
    }
  }
  shell::InputScript script;
  if (!opt.script.empty()) {
    std::string err;
    if (!script.LoadFromFile(opt.script, err)) {
      std::fprintf(stderr, "korvatan: %s\n", err.c_str());
      return 2;
    }
  }
  plat::SetHeadless(opt.headless);

  TMainForm form(opt);
  ScriptPlayer player(form, script);
  int status = 0;
  try {
    // A failed start (the error box was shown) shuts down like a normal end.
    if (!form.FormCreate()) status = 1;
    for (int frame = 1; status == 0; ++frame) {
      if (opt.headless) player.BeforeFrame(frame);
      if (!form.IdlePass()) break;
      if (opt.headless && !player.AfterFrame(frame)) break;
      if (form.Terminated()) break;
      if (opt.frames > 0 && frame >= opt.frames) break;
    }
  } catch (const std::exception& e) {
    // Any exception ends the program: logged, reported, and a failure status.
    status = AppException(e.what());
  } catch (...) {
    status = AppException("unknown exception");
  }
  try {
    form.FormDestroy();
  } catch (const std::exception& e) {
    status = AppException(e.what());
  } catch (...) {
    status = AppException("unknown exception");
  }
  return status;
}
