// Replays the kept inputs of the fuzz target that plays (fuzz/regressions/play/ and its seed
// corpus) through its own entry, over a copy of the generated game folder; and the split of its
// input at the separator lines.
#include <gtest/gtest.h>

#include "../../fuzz/PlayTarget.h"
#include "ShellWorld.h"
#include "platform/KeptInputs.h"

using namespace shelltest;

namespace {

// Covers three parts of the play fuzzer in turn: pure string helpers that rewrite a command line,
// the splitter that turns one input into up to three data files, and the ground that plays such an
// input. The command-line tests pass /home/m as the working folder and compare text. This helper
// hands a string to the splitter as the byte pointer and length a fuzz entry receives. The last
// tests run in a temporary folder, because playing an input overwrites data files under ./data.
fuzz::PlayInput Split(const std::string& s) {
  return fuzz::SplitPlayInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// The working folder is put in front as plain text, so ../kept/ becomes /home/m/../kept/ with the
// dots left in. An artifact prefix is inserted right after the program name unless the arguments
// already give a prefix or an exact artifact path.
TEST(FuzzCommandLine, PathsAreMadeAbsoluteBeforeTheTargetLeavesItsFolder) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    V args, expected;
  } cases[] = {
      {"a finding replayed by its relative name; findings go to the folder",
       {"fuzz_play", "crash-1a2b"},
       {"fuzz_play", "-artifact_prefix=/home/m/", "/home/m/crash-1a2b"}},
      {"corpus folders, absolute ones kept",
       {"fuzz_play", "-runs=10", "corpus", "/tmp/seeds", "../kept/"},
       {"fuzz_play", "-artifact_prefix=/home/m/", "-runs=10", "/home/m/corpus", "/tmp/seeds",
        "/home/m/../kept/"}},
      {"flags that name files; a given prefix is kept",
       {"fuzz_map", "-dict=map.dict", "-artifact_prefix=out/", "-max_len=4096", "in"},
       {"fuzz_map", "-dict=/home/m/map.dict", "-artifact_prefix=/home/m/out/", "-max_len=4096",
        "/home/m/in"}},
      {"an exact artifact path stands for the prefix",
       {"fuzz_xml", "-exact_artifact_path=min.xml", "-minimize_crash=1", "crash"},
       {"fuzz_xml", "-exact_artifact_path=/home/m/min.xml", "-minimize_crash=1", "/home/m/crash"}},
      {"seed input lists",
       {"fuzz_ini", "-seed_inputs=a,/b,c", "-seed_inputs=@list.txt"},
       {"fuzz_ini", "-artifact_prefix=/home/m/", "-seed_inputs=/home/m/a,/b,/home/m/c",
        "-seed_inputs=@/home/m/list.txt"}},
      {"the stop file and a merge's files",
       {"./fuzz_ini", "-stop_file=stop", "-merge=1", "-merge_control_file=m.txt", "out", "in"},
       {"./fuzz_ini", "-artifact_prefix=/home/m/", "-stop_file=/home/m/stop", "-merge=1",
        "-merge_control_file=/home/m/m.txt", "/home/m/out", "/home/m/in"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fuzz::AbsoluteFuzzerArgs(c.args, "/home/m"), c.expected) << c.what;
}

// Only a name with a slash that does not start at the root gets a new path. A bare name yields the
// empty string, since joining it to the working folder could name another file than the one PATH
// finds.
TEST(FuzzCommandLine, AProgramStartedByARelativePathIsStartedAgainByItsAbsolutePath) {
  struct Case {
    const char* what;
    const char* argv0;
    const char* expected;  // "" when it runs on as it was started
  } cases[] = {
      {"relative to the working folder", "./fuzz_ini", "/home/m/./fuzz_ini"},
      {"relative through folders", "build-fuzz/fuzz/fuzz_map", "/home/m/build-fuzz/fuzz/fuzz_map"},
      {"from a parent folder", "../fuzz/fuzz_xml", "/home/m/../fuzz/fuzz_xml"},
      {"already absolute", "/opt/fuzz/fuzz_ini", ""},
      {"a bare name, found through PATH as libFuzzer's children will be", "fuzz_ini", ""},
      {"nothing", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fuzz::AbsoluteProgram(c.argv0, "/home/m"), c.expected) << c.what;
}

TEST(FuzzPlayInput, SeparatorLinesSplitTheThreeFiles) {
  struct Case {
    const char* what;
    std::string input;
    // The type is 1 when the input has no such separator, but 0 when the separator is there
    // without a readable number.
    int ship, projectile;
    // nullopt means the section is absent, while an empty string means its separator was there
    // with nothing after it.
    std::optional<std::string> shipFile, projectileFile, mapFile;
  } cases[] = {
      {"all three", "--- ship 3\n[Ship]\nLife=5\n--- projectile 12\n[Projectile]\n--- map\n<mapa/>",
       3, 12, "[Ship]\nLife=5\n", "[Projectile]\n", "<mapa/>"},
      {"text before the first separator is ignored", "junk\n--- map\r\n<mapa/>\n", 1, 1,
       std::nullopt, std::nullopt, "<mapa/>\n"},
      {"no number gives type 0, an empty section an empty file", "--- ship\n--- projectile x\n", 0,
       0, "", "", std::nullopt},
      {"a repeated separator: the later section", "--- map\nA\n--- map\nB\n", 1, 1, std::nullopt,
       std::nullopt, "B\n"},
      {"a separator only at a line start", "--- ship 2\nx --- map\n", 2, 1, "x --- map\n",
       std::nullopt, std::nullopt},
      {"nothing", "", 1, 1, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fuzz::PlayInput in = Split(c.input);
    EXPECT_EQ(in.ship, c.ship);
    EXPECT_EQ(in.projectile, c.projectile);
    EXPECT_EQ(in.shipFile, c.shipFile);
    EXPECT_EQ(in.projectileFile, c.projectileFile);
    EXPECT_EQ(in.mapFile, c.mapFile);
  }
}

class FuzzPlay : public TempFolderTest {
 protected:
  static fs::path GameFolder() { return fs::path(KORVATAN_BINARY_DIR) / "game"; }
  // FAIL returns from SetUp at once, and gtest then skips the test body.
  void SetUp() override {
    if (!fs::exists(GameFolder() / "database.vtdb"))
      FAIL() << "the generated game folder is missing";
    EnterTempFolder();
  }
  void TearDown() override { LeaveTempFolder(); }
};

TEST_F(FuzzPlay, KeptInputsPass) {
  fuzz::PlayGround ground(GameFolder());
  // The lambda holds the ground by reference, so one ground serves all the kept inputs in turn.
  testutil::ReplayKeptInputs(
      "play", [&](const uint8_t* data, size_t size) { return ground.Play(data, size); });
}

// Each input starts from the generated files: what one input wrote is gone in the next.
TEST_F(FuzzPlay, AnInputFindsTheGeneratedFilesBack) {
  fuzz::PlayGround ground(GameFolder());
  // Read before the first Play, which overwrites this very file.
  const std::string generated = ReadFile("./data/ships/2/info.ini");
  const std::string first = "--- ship 2\n[Ship]\nLife=1\n";
  ground.Play(reinterpret_cast<const uint8_t*>(first.data()), first.size());
  // The section's text stays on disk after Play returns, without its separator line; the number 2
  // chose the folder.
  EXPECT_EQ(ReadFile("./data/ships/2/info.ini"), "[Ship]\nLife=1\n");
  const std::string second = "--- projectile 3\n";
  ground.Play(reinterpret_cast<const uint8_t*>(second.data()), second.size());
  // The second input has no ship section, so only the restore at its start can have brought this
  // text back.
  EXPECT_EQ(ReadFile("./data/ships/2/info.ini"), generated);
  EXPECT_EQ(ReadFile("./data/projectiles/3/info.ini"), "");
}

}  // namespace
