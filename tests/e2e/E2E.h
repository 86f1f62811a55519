// Runs the real program headless in a copy of the generated game folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/TempFolder.h"

namespace e2e {

namespace fs = std::filesystem;

inline fs::path GameFolder() {
  return fs::path(KORVATAN_BINARY_DIR) / "game";
}
inline fs::path Program() {
  return fs::path(KORVATAN_BINARY_DIR) / "korvatan";
}

using testutil::ReadFile;

inline std::map<std::string, std::string> ReadDump(const fs::path& p) {
  std::map<std::string, std::string> out;
  std::istringstream in(ReadFile(p));
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

// A fresh copy of the game folder for one test.
class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(GameFolder() / "database.vtdb") || !fs::exists(Program()))
      FAIL() << "the game folder or the program is not built";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("korvatan-e2e-" + std::string(info->test_suite_name()) +
                                        "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(GameFolder(), dir_, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
  }

  // Runs the program with the script; returns its exit status.
  int Run(const std::string& script, const std::string& extra = "", int frames = 0) {
    { std::ofstream(dir_ / "script.txt") << script; }
    std::string cmd = "cd '" + dir_.string() +
                      "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + Program().string() +
                      "' --headless --seed 7 --script script.txt " + extra;
    if (frames > 0) cmd += " --frames " + std::to_string(frames);
    cmd += " > stdout.txt 2> stderr.txt";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::map<std::string, std::string> Dump(const std::string& name) { return ReadDump(dir_ / name); }
  std::string File(const std::string& name) { return ReadFile(dir_ / name); }
  bool Exists(const std::string& name) { return fs::exists(dir_ / name); }

  fs::path dir_;
};

// Frame numbers of the dock clicks: move the cursor, then click on the next frame.
inline std::string ClickAt(int frame, int x, int y) {
  return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " click left\n";
}

// New game, the mission tab, then the briefing's start button, from the frame on; the frame
// ends four past the start's click.
inline std::string StartFirstMission(int& frame) {
  std::string s;
  s += ClickAt(frame, 85, 290);  // new game
  frame += 4;
  s += ClickAt(frame, 900, 740);  // mission tab
  frame += 4;
  s += ClickAt(frame, 845, 615);  // start
  frame += 4;
  return s;
}

}  // namespace e2e
