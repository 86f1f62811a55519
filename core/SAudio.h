// The audio manager: looping music cross-faded through two slots, and the sound effects of
// "./data/sfx/" played by file name, each at most once every few ticks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Data.h"
#include "Sound.h"

// Music enabled (setting "Music"); set before the manager is created, flipped by ToggleMusic.
extern bool MusicOn;
// Sound effects enabled (setting "Sound"); flipped by ToggleSounds.
extern bool SoundsOn;

struct RSample {
  plat::SoundHandle Handle = 0;  // 0 when loading failed
  std::string FileName;          // name without folder, at most 100 characters
  int LastFrame = 0;             // FrameCounter at the last start
};

struct RMusicSlot {
  plat::SoundHandle Stream = 0;  // 0: none
  int Volume = 0;                // 0 to MaxVolume
  int State = 0;                 // 0 fading in, 1 playing, 2 fading out, 3 closed
  int Channel = 0;               // channel the stream plays on; 0 or less: none
};

class TAudio {
 public:
  static constexpr int kFadingIn = 0, kPlaying = 1, kFadingOut = 2, kClosed = 3;
  static constexpr int kMaxFileName = 100;

  // Initialises the sound system, starts the menu music when music is on and loads every
  // "./data/sfx/*.wav" in name order, writing the sample list to the log. Without a sound
  // system it plays through a silent one.
  explicit TAudio(std::unique_ptr<plat::SoundSystem> sound);

  void UpdateFades();                       // one step of both fades, once per tick
  void PlayMusic(const std::string& name);  // cross-fade to "./data/music/" + name
  void PlaySample(const std::string& name);
  void ToggleMusic();
  void ToggleSounds();

  plat::SoundSystem& Sound() const { return *sound_; }

  int MaxVolume = 64;
  int SampleCount = 0;
  std::vector<RSample> Samples;  // numbered from 0
  // Slot 2 holds the current music, slot 1 the music fading out.
  Table1<RMusicSlot, 2> MusicSlots;

 private:
  static bool HasStream(const RMusicSlot& slot) {
    return slot.Stream != 0 && slot.State != kClosed;
  }
  void StartStream(RMusicSlot& slot, int volume);
  void SetSlotVolume(const RMusicSlot& slot, int volume);
  void CloseSlot(RMusicSlot& slot);

  std::unique_ptr<plat::SoundSystem> sound_;
};
