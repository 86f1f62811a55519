/*
 * Tests sound playback by mixing into a buffer and measuring how loud known tones are in it. The
 * fixture writes small Ogg and WAV tones once for its suite, and each of its tests gets a new
 * sound object with the device paused. A test opens a stream or loads a sample to get a handle,
 * plays the handle to get a channel number, then mixes and compares amplitudes. A handle of 0 and
 * a channel of -1 mean failure. The last two tests do without the fixture: one names an audio
 * driver that cannot open, the other uses the silent implementation.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "SdlSound.h"
#include "SoundFiles.h"
#include "SparseFile.h"
#include "TempFolder.h"

using namespace plat;

namespace {

constexpr double kPi = 3.14159265358979323846;

using testutil::WriteOgg;
using testutil::WriteWav;

// Amplitude of a tone in the left channel of interleaved stereo.
double Tone(const std::vector<float>& stereo, size_t from, size_t frames, double hz, int rate) {
  // Correlates the left samples with a rotating phasor at hz. A sine of amplitude A sums to a
  // magnitude near A * frames / 2, hence the factor 2 at the end, and taking the magnitude makes
  // its phase irrelevant. Another tone cancels out when the span holds whole cycles of both: 0.05
  // s holds 22 cycles of 440 Hz and 150 of 3000 Hz. The caller keeps frames above zero and from +
  // frames inside the buffer.
  std::complex<double> sum = 0;
  for (size_t i = 0; i < frames; ++i)
    sum += double(stereo[(from + i) * 2]) *
           std::exp(std::complex<double>(0, -2 * kPi * hz * double(i) / rate));
  return 2 * std::abs(sum) / double(frames);
}

class SoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(folder.Make("sound"));
    dir = folder.Path();
    ASSERT_TRUE(WriteOgg(Path("a.ogg"), 440, 1.0));
    ASSERT_TRUE(WriteOgg(Path("b.ogg"), 1000, 1.0, 22050));
    ASSERT_TRUE(WriteOgg(Path("short.ogg"), 660, 0.2));
    ASSERT_TRUE(WriteWav(Path("shot.wav"), 3000, 0.1));
    FILE* f = std::fopen(Path("broken.ogg").c_str(), "wb");
    std::fputs("not an ogg file", f);
    std::fclose(f);
  }
  static void TearDownTestSuite() { folder.Leave(); }
  static std::string Path(const char* name) { return (dir / name).string(); }

  void SetUp() override {
    sound.SetBufferSize(200);
    ASSERT_TRUE(sound.Init(44100, 32, 2)) << "the dummy audio driver should open";
    ASSERT_TRUE(sound.DeviceOpen());
    sound.PauseDevice(true);  // the test mixes by hand
    rate = sound.DeviceRate();
  }
  // Advances playback by the given time and returns it as interleaved stereo, two floats a frame:
  // at 44100 Hz, 0.5 s gives 22050 frames and 44100 floats.
  std::vector<float> Mix(double seconds) {
    std::vector<float> out(size_t(seconds * rate) * 2);
    sound.Mix(out.data(), int(out.size() / 2));
    return out;
  }

  // Static, so the files are written once and shared by the suite, while the sound object below is
  // new for each test and carries no handles or channels over.
  static testutil::TempFolder folder;
  static std::filesystem::path dir;
  SdlSound sound;
  int rate = 0;
};
testutil::TempFolder SoundTest::folder;
std::filesystem::path SoundTest::dir;

TEST_F(SoundTest, TwoStreamsAtOnceWithTheirOwnVolumes) {
  SoundHandle a = sound.StreamOpen(Path("a.ogg"), 2);
  SoundHandle b = sound.StreamOpen(Path("b.ogg"), 2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  int ca = sound.StreamPlay(-1, a), cb = sound.StreamPlay(-1, b);
  ASSERT_GT(ca, 0);
  ASSERT_GT(cb, 0);
  EXPECT_NE(ca, cb);
  sound.SetVolume(ca, 64);
  sound.SetVolume(cb, 16);
  std::vector<float> out = Mix(0.5);
  // Leaves out the first 4410 frames. At 44100 Hz 17640 remain, or 0.4 s, which is 176 cycles of
  // 440 Hz and 400 of 1000 Hz, so neither tone leaks into the other's reading.
  size_t n = out.size() / 2 - 4410;
  double ta = Tone(out, 4410, n, 440, rate), tb = Tone(out, 4410, n, 1000, rate);
  EXPECT_NEAR(ta, 0.5, 0.1);
  // The tone has amplitude 0.5 at full volume 64, so volume 16 gives 0.5 * 16 / 64 = 0.125.
  EXPECT_NEAR(tb, 0.125, 0.04);
  // One fades out while the other comes in.
  sound.SetVolume(ca, 0);
  sound.SetVolume(cb, 64);
  EXPECT_EQ(sound.ChannelVolume(cb), 64);
  out = Mix(0.3);
  n = out.size() / 2;
  // Measured from frame 0, so a new volume has to act at once; a slow ramp down would show up
  // here.
  EXPECT_LT(Tone(out, 0, n, 440, rate), 0.01);
  EXPECT_NEAR(Tone(out, 0, n, 1000, rate), 0.5, 0.1);
  sound.SetVolume(cb, 500);  // the scale ends at 64
  EXPECT_EQ(sound.ChannelVolume(cb), 64);
  sound.SetVolume(cb, -3);
  EXPECT_EQ(sound.ChannelVolume(cb), 0);
}

TEST_F(SoundTest, StreamsLoopAndStopAndResume) {
  SoundHandle s = sound.StreamOpen(Path("short.ogg"), 2);
  ASSERT_NE(s, 0);
  int ch = sound.StreamPlay(-1, s);
  std::vector<float> out = Mix(1.0);  // five times the length of the file
  // Looks at the last tenth of a second, which a 0.2 s file reaches only by looping.
  size_t tail = size_t(rate / 10);
  EXPECT_NEAR(Tone(out, out.size() / 2 - tail, tail, 660, rate), 0.5, 0.12);
  EXPECT_TRUE(sound.ChannelPlaying(ch));

  // Stopping takes the stream's handle, not the channel. It ends the channel but leaves the stream
  // open to be played again.
  sound.StreamStop(s);
  EXPECT_FALSE(sound.ChannelPlaying(ch));
  out = Mix(0.1);
  EXPECT_LT(Tone(out, 0, out.size() / 2, 660, rate), 0.01);
  int again = sound.StreamPlay(-1, s);
  EXPECT_GT(again, ch);  // channel numbers are never reused
  out = Mix(0.1);
  EXPECT_NEAR(Tone(out, 0, out.size() / 2, 660, rate), 0.5, 0.12);

  // Without the loop mode a stream plays once and its channel ends.
  SoundHandle once = sound.StreamOpen(Path("short.ogg"), 0);
  // Both streams hold the same 660 Hz tone, so this one has to be silent before the check below
  // can tell that the other has ended.
  sound.StreamClose(s);
  int onceCh = sound.StreamPlay(-1, once);
  Mix(0.5);
  EXPECT_FALSE(sound.ChannelPlaying(onceCh));
  out = Mix(0.1);
  EXPECT_LT(Tone(out, 0, out.size() / 2, 660, rate), 0.01);
}

TEST_F(SoundTest, SamplesPlayOverTheMusic) {
  SoundHandle music = sound.StreamOpen(Path("a.ogg"), 2);
  SoundHandle shot = sound.SampleLoad(Path("shot.wav"));
  ASSERT_NE(shot, 0);
  sound.StreamPlay(-1, music);
  int c1 = sound.PlaySound(-1, shot);
  int c2 = sound.PlaySound(-1, shot);  // the same sample twice at once
  ASSERT_GT(c1, 0);
  EXPECT_GT(c2, c1);
  std::vector<float> out = Mix(0.05);
  size_t n = out.size() / 2;
  EXPECT_NEAR(Tone(out, 0, n, 3000, rate), 1.0, 0.2);  // two copies at 0.5
  EXPECT_GT(Tone(out, 0, n, 440, rate), 0.3);
  // Two shots and the music at 0.5 each could add up to 1.5, so the mixer has to keep its output
  // within range.
  for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
  Mix(0.1);
  EXPECT_FALSE(sound.ChannelPlaying(c1));  // a sample frees its channel at its end
  out = Mix(0.05);
  EXPECT_LT(Tone(out, 0, out.size() / 2, 3000, rate), 0.01);
  EXPECT_GT(Tone(out, 0, out.size() / 2, 440, rate), 0.3);
}

TEST_F(SoundTest, BadHandlesAndChannelsDoNothing) {
  EXPECT_EQ(sound.StreamOpen(Path("missing.ogg"), 2), 0);
  EXPECT_EQ(sound.StreamOpen(Path("broken.ogg"), 2), 0);
  EXPECT_EQ(sound.SampleLoad(Path("missing.wav")), 0);
  EXPECT_EQ(sound.SampleLoad(Path("a.ogg")), 0);
  EXPECT_EQ(sound.StreamPlay(-1, 0), -1);
  EXPECT_EQ(sound.StreamPlay(-1, 12345), -1);
  EXPECT_EQ(sound.PlaySound(-1, 0), -1);
  SoundHandle s = sound.StreamOpen(Path("a.ogg"), 2);
  EXPECT_EQ(sound.PlaySound(-1, s), -1);  // a stream is not a sample
  sound.StreamStop(0);
  sound.StreamStop(999);
  sound.StreamClose(0);
  sound.StreamClose(999);
  sound.SetVolume(0, 10);
  sound.SetVolume(777, 10);
  int ch = sound.StreamPlay(-1, s);
  sound.StreamClose(s);
  sound.StreamClose(s);  // twice
  EXPECT_EQ(sound.StreamPlay(-1, s), -1);
  sound.SetVolume(ch, 30);
  // Closing the stream ended its channel, and setting a volume does not bring it back: -1 marks a
  // dead channel, where 0 would be a live one turned down.
  EXPECT_EQ(sound.ChannelVolume(ch), -1);
  std::vector<float> out = Mix(0.05);
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SoundTest, FilesTooLargeToHoldAreNoSounds) {
  std::string why;
  // Sparse files have the full length without the disk space. Each is then given to both loaders,
  // so the size has to be refused whatever the format.
  for (const char* name : {"huge.wav", "huge.ogg"}) {
    if (!testutil::MakeSparseFile(Path(name), testutil::kHugeFileSize, why)) GTEST_SKIP() << why;
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sound.SampleLoad(Path("huge.wav")), 0);
  EXPECT_EQ(sound.StreamOpen(Path("huge.ogg"), 2), 0);
  EXPECT_EQ(sound.SampleLoad(Path("huge.ogg")), 0);
  EXPECT_EQ(sound.StreamOpen(Path("huge.wav"), 2), 0);
  // A real stream whose file goes on for 200 GB of zeros: the decoder would scan them all.
  ASSERT_TRUE(WriteOgg(Path("tail.ogg"), 440, 0.2));
  if (truncate(Path("tail.ogg").c_str(), off_t(testutil::kHugeFileSize)) != 0) {
    GTEST_SKIP() << "the file system cannot make a file of 200 GB: " << std::strerror(errno);
  }
  EXPECT_EQ(sound.StreamOpen(Path("tail.ogg"), 2), 0);
  // One limit covers all five attempts, so reading any of these files through would fail the test
  // even if the load ended in 0.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SdlSoundTest, NoAudioDeviceRunsSilently) {
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("nodev"));
  std::string ogg = (dir / "a.ogg").string(), wav = (dir / "x.wav").string();
  ASSERT_TRUE(WriteOgg(ogg, 440, 0.1));
  ASSERT_TRUE(WriteWav(wav, 500, 0.01));
  const char* was = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv, which may invalidate the pointer from getenv.
  std::string saved = was ? was : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner block destroys this object while the unusable driver name is still set. Without a
    // device, handles and channels are still given out, so callers need no special case.
    SdlSound none;
    EXPECT_FALSE(none.Init(44100, 32, 2));
    EXPECT_FALSE(none.DeviceOpen());
    SoundHandle s = none.StreamOpen(ogg, 2);
    EXPECT_NE(s, 0);
    EXPECT_GT(none.StreamPlay(-1, s), 0);
    EXPECT_GT(none.PlaySound(-1, none.SampleLoad(wav)), 0);
    none.StreamClose(s);
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST(SilentSoundTest, CallsSucceedAndPlayNothing) {
  testutil::TempFolder dir;
  ASSERT_TRUE(dir.Make("silent"));
  std::string wav = (dir / "x.wav").string();
  ASSERT_TRUE(WriteWav(wav, 500, 0.01));
  auto sound = CreateSilentSound();
  sound->SetBufferSize(200);
  EXPECT_TRUE(sound->Init(44100, 32, 2));
  SoundHandle s = sound->StreamOpen(wav, 2);
  EXPECT_NE(s, 0);
  // Even the silent implementation reports a missing file.
  EXPECT_EQ(sound->StreamOpen((dir / "none.ogg").string(), 2), 0);
  int c1 = sound->StreamPlay(-1, s), c2 = sound->StreamPlay(-1, s);
  EXPECT_GT(c1, 0);
  EXPECT_GT(c2, c1);
  sound->SetVolume(c1, 40);
  sound->StreamStop(s);
  sound->StreamClose(s);
  EXPECT_EQ(sound->StreamPlay(-1, s), -1);
  SoundHandle smp = sound->SampleLoad(wav);
  // Samples and streams draw channel numbers from one rising sequence.
  EXPECT_GT(sound->PlaySound(-1, smp), c2);
  EXPECT_EQ(sound->PlaySound(-1, 0), -1);
}

}  // namespace
