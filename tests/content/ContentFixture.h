// A fresh temporary game folder as the working directory, with the log open in it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Data.h"
#include "Images.h"
#include "LogManager.h"
#include "ObjektManager.h"
#include "Picture.h"
#include "platform/TempFolder.h"

namespace content_test {

namespace fs = std::filesystem;

using testutil::ReadFile;
using testutil::WriteFile;

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("content"));
    dir_ = folder_.Path();
    ResetGameState();
    OpenLog("logfile.txt");
  }
  void TearDown() override {
    CloseLog();
    folder_.Leave();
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

  testutil::TempFolder folder_;
  fs::path dir_;  // the folder's path
};

// A w x h picture with alpha written as a TGA file (folders made as needed).
inline void Tga(const fs::path& path, int w, int h) {
  plat::Picture pic;
  pic.width = w;
  pic.height = h;
  pic.hasAlpha = true;
  pic.pixels.assign(size_t(w) * size_t(h) * 4, 200);
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(plat::WriteTga(path.string(), pic));
}

// A content test with a prototype list and an image list for the type loaders.
class TypeLoaderTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    protos_.Images = &images_;
    Prototypes = &protos_;
  }
  void TearDown() override {
    protos_.Clear();
    FlushGraveyard();
    Prototypes = nullptr;
    ContentTest::TearDown();
  }
  plat::ImageList images_;
  TManager protos_;
};

}  // namespace content_test
