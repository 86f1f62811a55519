/*
 * Tests the audio code by comparing the calls it makes on the sound system with exact expected
 * text. RecordingSound turns each call into a string in the fixture's list, Take hands that list
 * over and empties it, so an expectation covers just the steps since the previous Take. Music
 * lives in two slots: slot 2 holds the current piece, slot 1 the one fading out, and UpdateFades
 * moves each fading slot by one volume unit. MusicOn, SoundsOn and FrameCounter are globals shared
 * with the audio code, so the fixture resets them around each test. The last two tests run the
 * real SDL layer and measure mixed samples instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Data.h"
#include "LogManager.h"
#include "SAudio.h"
#include "SdlSound.h"
#include "Sound.h"
#include "platform/Pipes.h"
#include "platform/SoundFiles.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

// Records every call as text. Streams are numbered 1, 2, 3 ... in opening order, samples
// 101, 102 ..., and every play returns a new channel from 5 upwards.
class RecordingSound : public plat::SoundSystem {
 public:
  // Keeps a reference, so the list must outlive the TAudio that owns this recorder. The fixture
  // member does, since each test's TAudio is a local of the test body.
  explicit RecordingSound(Calls& calls) : calls_(calls) {}
  void SetBufferSize(int ms) override { Add("SetBufferSize(" + N(ms) + ")"); }
  bool Init(int rate, int channels, int flags) override {
    Add("Init(" + N(rate) + "," + N(channels) + "," + N(flags) + ")");
    return true;
  }
  plat::SoundHandle StreamOpen(const std::string& path, int mode) override {
    Add("StreamOpen(" + path + "," + N(mode) + ")");
    // A path containing "missing" acts as a file that cannot be opened: handle 0, and the stream
    // counter does not move, so the next successful open still gets the next number.
    if (path.find("missing") != std::string::npos) return 0;
    return ++streams_;
  }
  int StreamPlay(int channel, plat::SoundHandle stream) override {
    Add("StreamPlay(" + N(channel) + "," + N(stream) + ")");
    // The requested channel is recorded but not honoured. Streams and samples draw from the same
    // counter, so a stream resumed after a stop gets a different channel than before.
    return channel_++;
  }
  void StreamStop(plat::SoundHandle stream) override { Add("StreamStop(" + N(stream) + ")"); }
  void StreamClose(plat::SoundHandle stream) override { Add("StreamClose(" + N(stream) + ")"); }
  void SetVolume(int channel, int volume) override {
    Add("SetVolume(" + N(channel) + "," + N(volume) + ")");
  }
  plat::SoundHandle SampleLoad(const std::string& path) override {
    Add("SampleLoad(" + path + ")");
    return ++samples_;
  }
  int PlaySound(int channel, plat::SoundHandle sample) override {
    Add("PlaySound(" + N(channel) + "," + N(sample) + ")");
    return channel_++;
  }

 private:
  static std::string N(int v) { return std::to_string(v); }
  void Add(std::string s) { calls_.push_back(std::move(s)); }
  Calls& calls_;
  int streams_ = 0, samples_ = 100, channel_ = 5;
};

// Gives each test a temporary folder with empty effect and music folders, and the globals in a
// known state. All paths in the tests are relative to that folder.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("audio"));
    fs::create_directories("data/sfx");
    fs::create_directories("data/music");
    MusicOn = true;
    SoundsOn = true;
    // A sample's LastFrame starts at 0 and the repeat guard compares it with this counter, so
    // tests that play samples raise it first.
    FrameCounter = 1;
  }
  void TearDown() override {
    // A log still open belongs to the temporary folder, so it is closed before the folder is left.
    if (LogIsOpen()) CloseLog();
    folder_.Leave();
    MusicOn = true;
    SoundsOn = true;
    FrameCounter = 1;
  }
  // Four bytes are enough because RecordingSound does not read the files; tests with the real
  // layer need WriteWav or WriteOgg instead.
  static void Touch(const std::string& rel) { std::ofstream(rel, std::ios::binary) << "RIFF"; }
  TAudio Make() { return TAudio(std::make_unique<RecordingSound>(calls_)); }
  // The calls recorded since the last Take.
  Calls Take() {
    // Swapping with an empty list returns the old calls and leaves calls_ empty in one step.
    Calls c;
    c.swap(calls_);
    return c;
  }
  static int Count(const Calls& c, const std::string& s) {
    return int(std::count(c.begin(), c.end(), s));
  }

  testutil::TempFolder folder_;
  Calls calls_;
};

// The calls that open the list whenever a TAudio gets a sound system, with music on or off. The
// buffer size comes before Init.
const Calls kInit = {"SetBufferSize(200)", "Init(44100,32,2)"};

// Names sort by byte value, so "Alarm.wav" comes before "alarm.wav" ('A' is 65, 'a' is 97). The
// text file and the folder named like a sound must be skipped without using up a sample number.
TEST_F(AudioTest, CreateWithMusicOnStartsTheMenuMusicAndLoadsSamplesInNameOrder) {
  Touch("data/sfx/boom.wav");
  Touch("data/sfx/Alarm.wav");
  Touch("data/sfx/alarm.wav");
  Touch("data/sfx/readme.txt");
  fs::create_directories("data/sfx/folder.wav");
  OpenLog("logfile.txt");
  TAudio a = Make();
  CloseLog();

  Calls want = kInit;
  want.insert(want.end(), {"StreamOpen(./data/music/menu.ogg,2)", "StreamPlay(-1,1)",
                           "SetVolume(5,64)", "SampleLoad(./data/sfx/Alarm.wav)",
                           "SampleLoad(./data/sfx/alarm.wav)", "SampleLoad(./data/sfx/boom.wav)"});
  EXPECT_EQ(Take(), want);
  EXPECT_EQ(a.MaxVolume, 64);
  ASSERT_EQ(a.SampleCount, 3);
  EXPECT_EQ(a.Samples[0].FileName, "Alarm.wav");
  // The third sample loaded: the recorder numbers them 101, 102, 103, while Samples is indexed
  // from 0.
  EXPECT_EQ(a.Samples[2].Handle, 103);
  EXPECT_EQ(a.Samples[2].LastFrame, 0);
  const RMusicSlot& cur = a.MusicSlots[2];
  EXPECT_EQ(cur.Stream, 1);
  EXPECT_EQ(cur.Channel, 5);
  // The slot's own volume starts at 0 although the channel was just set to 64; the first fade step
  // then sends 1.
  EXPECT_EQ(cur.Volume, 0);
  EXPECT_EQ(cur.State, TAudio::kFadingIn);

  // The accented letters are single bytes, so the same text typed as UTF-8 would not match.
  // CloseLog must have run, since it writes the closing lines.
  EXPECT_EQ(testutil::ReadFile("logfile.txt"),
            "Logovac\xED soubor\r\n0 - Alarm.wav\r\n1 - alarm.wav\r\n2 - boom.wav\r\n"
            "Program vypnut!\r\n***\r\nShrnut\xED\r\nPr\xF9m\xECrn\xE9 FPS 1\r\n");
}

TEST_F(AudioTest, CreateWithMusicOffOnlyLoadsSamples) {
  MusicOn = false;
  Touch("data/sfx/a.wav");
  TAudio a = Make();
  Calls want = kInit;
  want.push_back("SampleLoad(./data/sfx/a.wav)");
  EXPECT_EQ(Take(), want);
  EXPECT_EQ(a.MusicSlots[2].Stream, 0);
}

TEST_F(AudioTest, EmptyOrMissingSampleFolderGivesNoSamples) {
  {
    TAudio a = Make();
    EXPECT_EQ(a.SampleCount, 0);
    Take();
    // Far beyond the repeat guard, so the silence below can only come from the names not being
    // found.
    FrameCounter = 100;
    a.PlaySample("boom.wav");
    a.PlaySample("");
    EXPECT_EQ(Take(), Calls{});
  }
  fs::remove_all("data/sfx");
  TAudio b = Make();
  EXPECT_EQ(b.SampleCount, 0);
}

// The file name has 124 characters. The stored name keeps the first 100, which drops the
// extension, but loading must still use the full name or the file would not be found.
TEST_F(AudioTest, LongSampleNamesAreCutTo100Characters) {
  const std::string name = std::string(120, 'x') + ".wav";
  Touch("data/sfx/" + name);
  MusicOn = false;
  TAudio a = Make();
  ASSERT_EQ(a.SampleCount, 1);
  EXPECT_EQ(a.Samples[0].FileName, name.substr(0, 100));
  EXPECT_EQ(Take().back(), "SampleLoad(./data/sfx/" + name + ")");
}

// The menu music starts from 0, so 64 steps send the volumes 1 to 64. The step that reaches 64
// also switches the state to playing, and a further step sends nothing.
TEST_F(AudioTest, FadeInRisesToFullVolumeAndStops) {
  TAudio a = Make();
  Take();
  Calls want;
  for (int v = 1; v <= 64; ++v) {
    a.UpdateFades();
    want.push_back("SetVolume(5," + std::to_string(v) + ")");
  }
  EXPECT_EQ(Take(), want);  // the empty slot 1 is never touched
  EXPECT_EQ(a.MusicSlots[2].State, TAudio::kPlaying);
  a.UpdateFades();
  EXPECT_EQ(Take(), Calls{});
}

// A change of music moves slot 2 to slot 1 with its volume and channel, then opens the new piece
// in slot 2 with its own volume at 10, not 0 as for the music started by the constructor.
TEST_F(AudioTest, CrossFadeClosesTheOldStreamExactlyOnce) {
  TAudio a = Make();
  for (int i = 0; i < 64; ++i) a.UpdateFades();
  Take();

  a.PlayMusic("mapa.ogg");
  EXPECT_EQ(Take(),
            (Calls{"StreamOpen(./data/music/mapa.ogg,2)", "StreamPlay(-1,2)", "SetVolume(6,64)"}));
  EXPECT_EQ(a.MusicSlots[1].State, TAudio::kFadingOut);
  EXPECT_EQ(a.MusicSlots[1].Volume, 64);
  EXPECT_EQ(a.MusicSlots[2].Volume, 10);

  a.UpdateFades();
  EXPECT_EQ(Take(), (Calls{"SetVolume(5,63)", "SetVolume(6,11)"}));

  for (int i = 2; i <= 80; ++i) a.UpdateFades();
  Calls c = Take();
  EXPECT_EQ(Count(c, "StreamClose(1)"), 1);
  EXPECT_EQ(Count(c, "SetVolume(5,0)"), 1);
  EXPECT_EQ(Count(c, "SetVolume(6,64)"), 1);  // full after 54 steps, then no more
  // After the first step the old music still sends 62 down to 0 (63 calls) and one close, and the
  // new one sends 12 up to 64 (53 calls).
  EXPECT_EQ(c.size(), 63u + 1 + 53);
  // The close comes right after the old music's last volume step.
  auto close = std::find(c.begin(), c.end(), "StreamClose(1)");
  // Protects the close - 1 below, which would be invalid if the close were the first call.
  ASSERT_NE(close, c.begin());
  EXPECT_EQ(*(close - 1), "SetVolume(5,0)");
  EXPECT_EQ(a.MusicSlots[1].State, TAudio::kClosed);
  EXPECT_EQ(a.MusicSlots[2].State, TAudio::kPlaying);

  a.PlayMusic("menu.ogg");  // slot 1 is closed already: nothing is closed twice
  EXPECT_EQ(Count(Take(), "StreamClose(1)"), 0);
}

// There are just two slots, so a second change during a cross-fade has to close what is in slot 1
// before slot 2 can move there. Stream 1 goes 3, 2, 1 and is cut at 1; stream 2 goes 10, 11, 12
// and starts fading out from 12.
TEST_F(AudioTest, TwoQuickChangesCutTheFirstOldMusic) {
  TAudio a = Make();
  for (int i = 0; i < 3; ++i) a.UpdateFades();
  a.PlayMusic("mapa.ogg");  // stream 1 fades out from 3, stream 2 fades in
  a.UpdateFades();
  a.UpdateFades();
  Take();
  a.PlayMusic("menu.ogg");
  EXPECT_EQ(Take(), (Calls{"StreamClose(1)", "StreamOpen(./data/music/menu.ogg,2)",
                           "StreamPlay(-1,3)", "SetVolume(7,64)"}));
  EXPECT_EQ(a.MusicSlots[1].Stream, 2);
  EXPECT_EQ(a.MusicSlots[1].Volume, 12);
  EXPECT_EQ(a.MusicSlots[1].State, TAudio::kFadingOut);

  for (int i = 0; i < 100; ++i) a.UpdateFades();
  Calls c = Take();
  EXPECT_EQ(Count(c, "StreamClose(1)"), 0);
  EXPECT_EQ(Count(c, "StreamClose(2)"), 1);
  EXPECT_EQ(Count(c, "StreamClose(3)"), 0);
}

// While music is off, a fade step changes no volume and a requested change is dropped, not queued:
// the menu stream is still in slot 2 afterwards, at volume 1.
TEST_F(AudioTest, MusicOffFreezesFadesAndChanges) {
  TAudio a = Make();
  a.UpdateFades();
  a.ToggleMusic();
  EXPECT_FALSE(MusicOn);
  EXPECT_EQ(Take().back(), "StreamStop(1)");
  a.UpdateFades();
  a.PlayMusic("mapa.ogg");
  EXPECT_EQ(Take(), Calls{});
  EXPECT_EQ(a.MusicSlots[2].Volume, 1);

  a.ToggleMusic();  // resumes the stopped stream at its own volume
  EXPECT_TRUE(MusicOn);
  EXPECT_EQ(Take(), (Calls{"StreamPlay(-1,1)", "SetVolume(6,1)"}));
  // The slot has to take over the channel returned by the new StreamPlay, or later fade steps
  // would address the old channel 5.
  EXPECT_EQ(a.MusicSlots[2].Channel, 6);
  a.UpdateFades();
  EXPECT_EQ(Take(), Calls{"SetVolume(6,2)"});
}

// Resuming restarts each stream on a new channel and sends that slot's volume straight away.
// Channels 5 and 6 were used before the stop, so the streams come back on 7 and 8, with the
// outgoing slot first.
TEST_F(AudioTest, ToggleResumesBothSlotsInOrder) {
  TAudio a = Make();
  for (int i = 0; i < 20; ++i) a.UpdateFades();
  a.PlayMusic("mapa.ogg");
  a.UpdateFades();  // old at 19, new at 11
  Take();
  a.ToggleMusic();
  EXPECT_EQ(Take(), (Calls{"StreamStop(1)", "StreamStop(2)"}));
  a.ToggleMusic();
  EXPECT_EQ(Take(),
            (Calls{"StreamPlay(-1,1)", "SetVolume(7,19)", "StreamPlay(-1,2)", "SetVolume(8,11)"}));
}

TEST_F(AudioTest, ToggleSkipsClosedStreams) {
  TAudio a = Make();
  a.PlayMusic("mapa.ogg");
  Take();
  // The old music had not faded in at all: its first step closes it, without a volume
  // below 0 reaching the sound system.
  a.UpdateFades();
  EXPECT_EQ(Take(), (Calls{"SetVolume(5,0)", "StreamClose(1)", "SetVolume(6,11)"}));
  ASSERT_EQ(a.MusicSlots[1].State, TAudio::kClosed);
  // Slot 2 climbs from 11 to 15, the volume that must come back on resume; the closed slot 1 must
  // be neither stopped nor played.
  for (int i = 0; i < 4; ++i) a.UpdateFades();
  Take();
  a.ToggleMusic();
  a.ToggleMusic();
  EXPECT_EQ(Take(), (Calls{"StreamStop(2)", "StreamPlay(-1,2)", "SetVolume(7,15)"}));
}

// With no stream in slot 2, switching music on starts the menu music, not the piece asked for
// while it was off. This path starts the slot at volume 10, so the first step sends 11.
TEST_F(AudioTest, MusicSwitchedOnLaterStartsTheMenuMusic) {
  MusicOn = false;
  TAudio a = Make();
  Take();
  a.UpdateFades();
  a.PlayMusic("mapa.ogg");
  EXPECT_EQ(Take(), Calls{});

  a.ToggleMusic();
  EXPECT_EQ(Take(),
            (Calls{"StreamOpen(./data/music/menu.ogg,2)", "StreamPlay(-1,1)", "SetVolume(5,64)"}));
  a.UpdateFades();
  EXPECT_EQ(Take(), Calls{"SetVolume(5,11)"});
}

// Handle 0 marks a slot without a stream. The old music still fades out beside it, but no play,
// volume, stop or close call may be made for the empty slot.
TEST_F(AudioTest, AStreamThatFailedToOpenTouchesNothing) {
  TAudio a = Make();
  for (int i = 0; i < 64; ++i) a.UpdateFades();
  Take();
  a.PlayMusic("missing.ogg");
  EXPECT_EQ(Take(), Calls{"StreamOpen(./data/music/missing.ogg,2)"});
  for (int i = 0; i < 70; ++i) a.UpdateFades();
  Calls c = Take();
  EXPECT_EQ(Count(c, "StreamClose(1)"), 1);
  // The failed slot adds no volume calls of its own.
  EXPECT_EQ(c.size(), 65u);  // only the old music's 64 steps and its close
  a.PlayMusic("mapa.ogg");   // the failed slot moves to slot 1 and nothing is closed
  EXPECT_EQ(Take(),
            (Calls{"StreamOpen(./data/music/mapa.ogg,2)", "StreamPlay(-1,2)", "SetVolume(6,64)"}));
  a.ToggleMusic();
  a.ToggleMusic();
  EXPECT_EQ(Take(), (Calls{"StreamStop(2)", "StreamPlay(-1,2)", "SetVolume(7,10)"}));
}

TEST_F(AudioTest, SampleRepeatGuardAndNameMatching) {
  Touch("data/sfx/boom.wav");
  Touch("data/sfx/hit.wav");
  Touch("data/sfx/zap.wav");
  MusicOn = false;
  TAudio a = Make();
  Take();

  // A sample plays when its LastFrame + 2 is below FrameCounter. After boom.wav plays at 3, 3 + 2
  // < 5 fails and 3 + 2 < 6 holds, so it sounds again at 6. Each sample has its own LastFrame,
  // which is why hit.wav may play in the same tick. Names must match exactly, including case and
  // extension.
  struct Step {
    int frame;
    const char* name;
    bool plays;
  } const steps[] = {
      {2, "boom.wav", false},  // 0 + 2 < 2 fails: nothing in the first two ticks
      {3, "boom.wav", true},       {4, "boom.wav", false},  {5, "boom.wav", false},
      {6, "boom.wav", true},       {6, "hit.wav", true},    {7, "zap.wav", true},  // the last entry
      {100, "Boom.wav", false},    {100, "boom", false},    {100, "boom.WAV", false},
      {100, "nothing.wav", false}, {100, "boom.wav", true},
  };
  for (const Step& s : steps) {
    FrameCounter = s.frame;
    a.PlaySample(s.name);
    Calls c = Take();
    EXPECT_EQ(c.size(), s.plays ? 1u : 0u) << s.frame << " " << s.name;
  }
  // Refused plays and unknown names leave LastFrame alone; it holds the tick of the last accepted
  // play.
  EXPECT_EQ(a.Samples[0].LastFrame, 100);
  EXPECT_EQ(a.Samples[1].LastFrame, 6);
  EXPECT_EQ(a.Samples[2].LastFrame, 7);

  FrameCounter = 200;
  a.PlaySample("zap.wav");
  EXPECT_EQ(Take(), Calls{"PlaySound(-1,103)"});
}

// A null sound system is a supported state: samples are still listed, and an accepted play still
// records its frame although nothing sounds.
TEST_F(AudioTest, WithoutASoundSystemEverythingIsSilent) {
  Touch("data/sfx/boom.wav");
  TAudio a(nullptr);
  EXPECT_EQ(a.SampleCount, 1);
  FrameCounter = 10;
  a.PlaySample("boom.wav");
  a.PlayMusic("mapa.ogg");
  for (int i = 0; i < 70; ++i) a.UpdateFades();
  a.ToggleMusic();
  a.ToggleMusic();
  EXPECT_EQ(a.Samples[0].LastFrame, 10);
}

TEST_F(AudioTest, SoundsOffPlaysNothing) {
  Touch("data/sfx/boom.wav");
  TAudio a = Make();
  Take();
  FrameCounter = 50;
  a.ToggleSounds();
  EXPECT_FALSE(SoundsOn);
  a.PlaySample("boom.wav");
  EXPECT_EQ(Take(), Calls{});
  // A play refused because sounds are off must not count as a play, so the same sample can sound
  // in this very tick once they are on again.
  EXPECT_EQ(a.Samples[0].LastFrame, 0);
  a.ToggleSounds();
  EXPECT_TRUE(SoundsOn);
  a.PlaySample("boom.wav");
  EXPECT_EQ(Take(), Calls{"PlaySound(-1,101)"});
}

}  // namespace

// ---- The real sound layer (SDL audio with the dummy driver, mixed by hand) ----

namespace {

// A 16-bit mono PCM WAV file of a square tone.
void WriteWav(const std::string& path, int frames) {
  // WAV numbers are little-endian, so the bytes are written lowest first whatever the machine's
  // own order: 22050 (0x5622) becomes 22 56 00 00.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
  };
  std::string d = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for
  // the data header, plus 2 bytes per frame. For 4000 frames that is 8036.
  u32(d, uint32_t(36 + frames * 2));
  d += "WAVEfmt ";
  u32(d, 16);
  // Format 1 is plain PCM, followed by one channel. The byte rate below is 22050 frames times 2
  // bytes, 44100.
  u16(d, 1);
  u16(d, 1);
  u32(d, 22050);
  u32(d, 44100);
  u16(d, 2);
  u16(d, 16);
  d += "data";
  u32(d, uint32_t(frames * 2));
  // The sign flips every 20 frames, so one period is 40 frames, about 551 Hz at this rate. The
  // cast keeps the two's complement bits of -12000.
  for (int i = 0; i < frames; ++i) u16(d, uint16_t((i / 20) % 2 ? 12000 : -12000));
  std::ofstream(path, std::ios::binary) << d;
}

// Mixes the given number of stereo frames and returns the largest absolute sample. Mixing also
// moves playback forward, so a call can serve just to run a sound to its end.
float Peak(plat::SdlSound& s, int frames) {
  std::vector<float> buf(size_t(frames) * 2);
  s.Mix(buf.data(), frames);
  float peak = 0;
  for (float v : buf) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The files must exist before TAudio is built, because its constructor loads the samples and opens
// the menu music.
TEST_F(AudioTest, RealSoundLayerFollowsTheFades) {
  ASSERT_TRUE(testutil::WriteOgg("data/music/menu.ogg", 440, 0.5, 44100, 0.3f));
  ASSERT_TRUE(testutil::WriteOgg("data/music/mapa.ogg", 660, 0.5, 44100, 0.3f));
  WriteWav("data/sfx/boom.wav", 4000);
  WriteWav("data/sfx/zap.wav", 4000);

  auto owned = std::make_unique<plat::SdlSound>();
  // Taken before ownership moves into the TAudio, so the test can still inspect the channels;
  // valid only while a lives.
  plat::SdlSound& s = *owned;
  TAudio a(std::move(owned));
  if (!s.DeviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
  // With the device paused, playback advances through the Mix calls in Peak and the measured peaks
  // do not depend on timing.
  s.PauseDevice(true);
  ASSERT_EQ(a.SampleCount, 2);
  EXPECT_NE(a.Samples[1].Handle, 0);

  const int menu = a.MusicSlots[2].Channel;
  ASSERT_GT(menu, 0);
  EXPECT_TRUE(s.ChannelPlaying(menu));
  EXPECT_EQ(s.ChannelVolume(menu), 64);
  a.UpdateFades();
  EXPECT_EQ(s.ChannelVolume(menu), 1);
  for (int i = 0; i < 70; ++i) a.UpdateFades();
  EXPECT_EQ(s.ChannelVolume(menu), 64);
  EXPECT_GT(Peak(s, 4096), 0.1f);  // the menu music sounds (and loops past its end)
  EXPECT_GT(Peak(s, 44100), 0.1f);

  a.PlayMusic("mapa.ogg");
  const int map = a.MusicSlots[2].Channel;
  ASSERT_GT(map, 0);
  EXPECT_NE(map, menu);
  a.UpdateFades();
  EXPECT_EQ(s.ChannelVolume(menu), 63);
  EXPECT_EQ(s.ChannelVolume(map), 11);
  // Together with the step above this makes 64, exactly enough to bring the menu music from 64 to
  // 0; the map music is already full after 54.
  for (int i = 0; i < 63; ++i) a.UpdateFades();
  EXPECT_FALSE(s.ChannelPlaying(menu));  // closed at 0
  EXPECT_EQ(s.ChannelVolume(map), 64);

  a.ToggleMusic();
  EXPECT_FALSE(s.ChannelPlaying(map));
  EXPECT_LT(Peak(s, 2048), 1e-6f);
  a.ToggleMusic();
  // Read again because resuming may put the stream on another channel.
  const int resumed = a.MusicSlots[2].Channel;
  EXPECT_TRUE(s.ChannelPlaying(resumed));
  EXPECT_EQ(s.ChannelVolume(resumed), 64);

  a.ToggleMusic();  // silence the music to hear the sample alone
  FrameCounter = 10;
  a.PlaySample("zap.wav");
  EXPECT_GT(Peak(s, 1024), 0.1f);
  // The sample lasts 4000 / 22050, about 0.18 seconds, far less than the 44100 frames mixed here.
  Peak(s, 44100);  // the sample has ended
  EXPECT_LT(Peak(s, 2048), 1e-6f);
  a.PlayMusic("missing.ogg");  // music off: nothing; then on with a missing file
  a.ToggleMusic();
  // The request made while music was off was dropped, so this is the map music resumed, and it is
  // what fades out below.
  const int again = a.MusicSlots[2].Channel;
  EXPECT_TRUE(s.ChannelPlaying(again));
  a.PlayMusic("missing.ogg");
  for (int i = 0; i < 100; ++i) a.UpdateFades();
  EXPECT_EQ(a.MusicSlots[2].Stream, 0);
  EXPECT_FALSE(s.ChannelPlaying(again));  // the old music faded out and closed
  EXPECT_LT(Peak(s, 2048), 1e-6f);
}

TEST_F(AudioTest, PipesInPlaceOfMusicAndSoundsAreMissingFiles) {
  // A pipe named like a sound is not a sound file: not numbered, as a folder is not. Music
  // from a pipe does not open, as a missing file does not.
  testutil::PipeWatch watch;
  ASSERT_TRUE(watch.Add("data/music/menu.ogg"));
  ASSERT_TRUE(watch.Add("data/music/mapa.ogg"));
  ASSERT_TRUE(watch.Add("data/sfx/boom.wav"));
  WriteWav("data/sfx/zap.wav", 4000);

  auto owned = std::make_unique<plat::SdlSound>();
  plat::SdlSound& s = *owned;
  TAudio a(std::move(owned));
  s.PauseDevice(true);
  ASSERT_EQ(a.SampleCount, 1);
  EXPECT_EQ(a.Samples[0].FileName, "zap.wav");
  EXPECT_NE(a.Samples[0].Handle, 0);
  EXPECT_EQ(a.MusicSlots[2].Stream, 0);
  a.PlayMusic("mapa.ogg");
  EXPECT_EQ(a.MusicSlots[2].Stream, 0);
  // Asks the layer directly as well: the pipe is left out of the sample list above, so that check
  // alone would not show how loading treats it.
  EXPECT_EQ(s.SampleLoad("data/sfx/boom.wav"), 0);
  for (const char* f : {"data/music/menu.ogg", "data/music/mapa.ogg", "data/sfx/boom.wav"})
    EXPECT_TRUE(testutil::IsPipe(f)) << f;
  EXPECT_EQ(watch.Held(), 0) << "the audio waited for a writer on a pipe";
}

}  // namespace
