// Replays the kept fuzz inputs (fuzz/regressions/<target>/, and the seed corpus beside it)
// through the fuzz targets' own entry functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/PlatformTargets.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

// Every kept input of a target, sorted so that failures name the same file each time.
std::vector<fs::path> KeptInputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"regressions", "corpus"}) {
    fs::path dir = fs::path(KORVATAN_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegressions : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Enter("fuzzreg")); }
  void TearDown() override { folder_.Leave(); }
  testutil::TempFolder folder_;
};

TEST_P(FuzzRegressions, KeptInputsPass) {
  const Target& t = GetParam();
  std::vector<fs::path> files = KeptInputs(t.name);
  ASSERT_FALSE(files.empty()) << "no kept inputs for " << t.name;
  for (const fs::path& f : files) {
    std::string data = testutil::ReadFile(f);
    try {
      t.entry(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    } catch (const std::exception& e) {
      ADD_FAILURE() << f << ": " << e.what();
    }
  }
}

const Target kTargets[] = {{"ini", fuzz::Ini},        {"xml", fuzz::Xml},   {"tga", fuzz::Tga},
                           {"png", fuzz::Png},        {"jpeg", fuzz::Jpeg}, {"bmp", fuzz::Bmp},
                           {"archive", fuzz::Archive}};

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
