// A fresh temporary game folder as the working directory, with the log open in it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Data.h"
#include "LogManager.h"

namespace content_test {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    char tmpl[] = "/tmp/korvatan-content-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
    ResetGameState();
    OpenLog("logfile.txt");
  }
  void TearDown() override {
    CloseLog();
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The lines written since the log was opened (without its first line); closes the log.
  std::vector<std::string> LogLines() {
    CloseLog();
    std::string all = ReadFile(dir_ / "logfile.txt");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find("\r\n", at);
      if (end == std::string::npos) end = all.size();
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    // First line "Logovací soubor", then ours, then the four summary lines.
    if (lines.size() >= 5) lines = std::vector<std::string>(lines.begin() + 1, lines.end() - 4);
    OpenLog("logfile2.txt");
    return lines;
  }

  fs::path dir_;
  fs::path old_;
};

}  // namespace content_test
