// Sound: looping music streams and one-shot samples, shaped after the calls the audio
// manager makes. Handles and channels are plain integers; 0 is "none".
#pragma once
#include <memory>
#include <string>

namespace plat {

using SoundHandle = int;

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  virtual void SetBufferSize(int ms) = 0;
  virtual bool Init(int mixRate, int channels, int flags) = 0;
  virtual SoundHandle StreamOpen(const std::string& path, int mode) = 0;  // 0 on failure
  virtual int StreamPlay(int channel, SoundHandle stream) = 0;  // channel, -1 on failure
  virtual void StreamStop(SoundHandle stream) = 0;
  virtual void StreamClose(SoundHandle stream) = 0;
  virtual void SetVolume(int channel, int volume) = 0;  // 0..64 (the game's scale)
  virtual SoundHandle SampleLoad(const std::string& path) = 0;  // 0 on failure
  virtual int PlaySound(int channel, SoundHandle sample) = 0;
};

// Plays nothing; every call succeeds where it can and does nothing.
std::unique_ptr<SoundSystem> CreateSilentSound();
// SDL audio; falls back to silence when no audio device can be opened.
std::unique_ptr<SoundSystem> CreateSdlSound();

}  // namespace plat
