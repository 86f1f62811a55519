// Replays the kept fuzz inputs (fuzz/regressions/<target>/, and the seed corpus beside it)
// through the fuzz targets' own entry functions, in a fresh game folder with the log open.
#include <gtest/gtest.h>

#include <string>

#include "../../fuzz/ContentTargets.h"
#include "ContentFixture.h"
#include "platform/KeptInputs.h"

namespace {

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

class FuzzRegressions : public content_test::ContentTest,
                        public ::testing::WithParamInterface<Target> {};

TEST_P(FuzzRegressions, KeptInputsPass) {
  const Target& t = GetParam();
  testutil::ReplayKeptInputs(t.name, t.entry);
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
