// Replays the kept fuzz inputs (fuzz/regressions/<target>/, and the seed corpus beside it)
// through the fuzz targets' own entry functions.
#include <gtest/gtest.h>

#include <string>

#include "../../fuzz/PlatformTargets.h"
#include "KeptInputs.h"
#include "TempFolder.h"

namespace {

// The entry takes a buffer and its size, the usual shape of a fuzz entry function, so the same
// code runs under the fuzzer and here.
struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

class FuzzRegressions : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Enter("fuzzreg")); }
  void TearDown() override { folder_.Leave(); }
  testutil::TempFolder folder_;
};

TEST_P(FuzzRegressions, KeptInputsPass) {
  const Target& t = GetParam();
  testutil::ReplayKeptInputs(t.name, t.entry);
}

// A reader missing from this table has no replay test. The name both selects the kept inputs and
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
const Target kTargets[] = {{"ini", fuzz::Ini},        {"xml", fuzz::Xml},   {"tga", fuzz::Tga},
                           {"png", fuzz::Png},        {"jpeg", fuzz::Jpeg}, {"bmp", fuzz::Bmp},
                           {"archive", fuzz::Archive}};

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& i) {
                           // Failures then show the reader, as in KeptInputsPass/png, and not an
                           // index.
                           return std::string(i.param.name);
                         });

}  // namespace
