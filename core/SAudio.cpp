#include "SAudio.h"

#include <algorithm>

#include "Files.h"
#include "LogManager.h"
#include "Strings.h"

bool MusicOn = true;
bool SoundsOn = true;

namespace {
const char kMusicFolder[] = "./data/music/";
const char kSfxFolder[] = "./data/sfx/";
constexpr int kLoopMode = 2;
constexpr int kFreeChannel = -1;

// The files of the effects folder matching "*.wav" the way the file search matches a pattern:
// the extension in any case. Sorted by name, so the numbering is the same on every machine.
std::vector<std::string> EffectFiles() {
  std::vector<std::string> names;
  for (const plat::FolderEntry& e : plat::ListFolder(kSfxFolder)) {
    const std::string& n = e.name;
    if (e.isFolder || n.size() < 4 ||
        !plat::SameText(std::string_view(n).substr(n.size() - 4), ".wav"))
      continue;
    if (plat::FileExists(kSfxFolder + n)) names.push_back(n);
  }
  return names;
}
}  // namespace

TAudio::TAudio(std::unique_ptr<plat::SoundSystem> sound) : sound_(std::move(sound)) {
  if (!sound_) sound_ = plat::CreateSilentSound();
  MaxVolume = 64;
  sound_->SetBufferSize(200);
  sound_->Init(44100, 32, 2);

  if (MusicOn) {
    RMusicSlot& cur = MusicSlots[2];
    cur.Stream = sound_->StreamOpen(std::string(kMusicFolder) + "menu.ogg", kLoopMode);
    cur.State = kFadingIn;
    // The volume field stays 0: the first fade steps go 1, 2, 3 ... after full volume here.
    StartStream(cur, MaxVolume);
  }

  SampleCount = 0;
  Samples.clear();
  for (const std::string& name : EffectFiles()) {
    RSample s;
    s.FileName = name.substr(0, kMaxFileName);
    s.Handle = sound_->SampleLoad(kSfxFolder + name);
    Samples.push_back(std::move(s));
    ++SampleCount;
  }
  for (int i = 0; i < SampleCount; ++i)
    WriteLog(std::to_string(i) + " - " + Samples[size_t(i)].FileName);
}

// Plays the slot's stream on a free channel and sets the volume; a slot without a stream
// (it failed to open) gets no channel.
void TAudio::StartStream(RMusicSlot& slot, int volume) {
  slot.Channel = 0;
  if (slot.Stream == 0) return;
  slot.Channel = sound_->StreamPlay(kFreeChannel, slot.Stream);
  SetSlotVolume(slot, volume);
}

// Only a slot's own stream on a real channel; the volume kept within 0..MaxVolume.
void TAudio::SetSlotVolume(const RMusicSlot& slot, int volume) {
  if (slot.Stream != 0 && slot.Channel > 0)
    sound_->SetVolume(slot.Channel, std::clamp(volume, 0, MaxVolume));
}

void TAudio::CloseSlot(RMusicSlot& slot) {
  if (slot.Stream != 0 && slot.State != kClosed) sound_->StreamClose(slot.Stream);
  slot.State = kClosed;
}

void TAudio::UpdateFades() {
  if (!MusicOn) return;
  for (int i = 1; i <= 2; ++i) {
    RMusicSlot& slot = MusicSlots[i];
    if (slot.Stream == 0) continue;  // nothing to fade
    if (slot.State == kFadingIn) {
      ++slot.Volume;
      SetSlotVolume(slot, slot.Volume);
      if (slot.Volume >= MaxVolume) slot.State = kPlaying;
    }
    if (slot.State == kFadingOut) {
      --slot.Volume;
      SetSlotVolume(slot, slot.Volume);
      if (slot.Volume <= 0) CloseSlot(slot);
    }
  }
}

void TAudio::PlayMusic(const std::string& name) {
  if (!MusicOn) return;
  RMusicSlot& old = MusicSlots[1];
  RMusicSlot& cur = MusicSlots[2];
  if (old.State != kClosed) CloseSlot(old);  // a fade-out still running is cut off
  old.Stream = cur.Stream;
  old.Volume = cur.Volume;
  old.Channel = cur.Channel;
  old.State = kFadingOut;
  cur.Stream = sound_->StreamOpen(kMusicFolder + name, kLoopMode);
  cur.Volume = 10;
  cur.State = kFadingIn;
  StartStream(cur, MaxVolume);
}

void TAudio::PlaySample(const std::string& name) {
  if (!SoundsOn) return;
  for (int i = 0; i < SampleCount; ++i) {
    RSample& s = Samples[size_t(i)];
    if (s.FileName != name || s.LastFrame + 2 >= FrameCounter) continue;
    if (s.Handle != 0) sound_->PlaySound(kFreeChannel, s.Handle);
    s.LastFrame = FrameCounter;
    return;
  }
}

void TAudio::ToggleMusic() {
  MusicOn = !MusicOn;
  if (!MusicOn) {
    for (int i = 1; i <= 2; ++i)
      if (HasStream(MusicSlots[i])) sound_->StreamStop(MusicSlots[i].Stream);
    return;
  }
  for (int i = 1; i <= 2; ++i) {
    RMusicSlot& slot = MusicSlots[i];
    if (HasStream(slot)) StartStream(slot, slot.Volume);  // resumes at the slot's own volume
  }
  // Music that was off at start-up (or whose stream failed) has nothing to resume: start
  // the dock's music as a change of music does.
  if (!HasStream(MusicSlots[2])) PlayMusic("menu.ogg");
}

void TAudio::ToggleSounds() {
  SoundsOn = !SoundsOn;
}
