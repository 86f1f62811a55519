// The sound effects are every "*.wav" entry of the effects folder as the file search matches the
// pattern: the extension in any case. PlaySample still matches names exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Data.h"
#include "SAudio.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(AuditAudio, TheEffectPatternMatchesTheExtensionInAnyCase) {
  testutil::TempFolder folder;
  ASSERT_TRUE(folder.Enter("audit-audio"));
  for (const char* name : {"BOOM.WAV", "laser.Wav", "shot.wav", "note.wave", "wav", "x.wa"})
    testutil::WriteFile(std::string("data/sfx/") + name, "RIFF");
  const bool music = MusicOn, sounds = SoundsOn;
  MusicOn = false;
  SoundsOn = true;
  {
    TAudio a(nullptr);
    std::vector<std::string> names;
    for (const RSample& s : a.Samples) names.push_back(s.FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"BOOM.WAV", "laser.Wav", "shot.wav"}));
    EXPECT_EQ(a.SampleCount, 3);
  }
  MusicOn = music;
  SoundsOn = sounds;
  folder.Leave();
}

}  // namespace
