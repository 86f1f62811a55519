// Replays the kept fuzz inputs (fuzz/regressions/<target>/, and the seed corpus beside it)
// through the fuzz targets' own entry functions, in a fresh game folder with the log open.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/ContentTargets.h"
#include "ContentFixture.h"

namespace {

using content_test::fs::path;

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

std::vector<path> KeptInputs(const std::string& target) {
  std::vector<path> files;
  for (const char* kind : {"regressions", "corpus"}) {
    path dir = path(KORVATAN_SOURCE_DIR) / "fuzz" / kind / target;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzRegressions : public content_test::ContentTest,
                        public ::testing::WithParamInterface<Target> {};

TEST_P(FuzzRegressions, KeptInputsPass) {
  const Target& t = GetParam();
  std::vector<path> files = KeptInputs(t.name);
  ASSERT_FALSE(files.empty()) << "no kept inputs for " << t.name;
  for (const path& f : files) {
    std::string data = content_test::ReadFile(f);
    try {
      t.entry(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    } catch (const std::exception& e) {
      ADD_FAILURE() << f << ": " << e.what();
    }
  }
}

const Target kTargets[] = {{"save", fuzz::Save},
                           {"parts", fuzz::Parts},
                           {"map", fuzz::Map},
                           {"shiptype", fuzz::ShipType},
                           {"projectiletype", fuzz::ProjectileType}};

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
