// The SDL audio backend of SoundSystem: its own mixer of looping Ogg Vorbis streams (decoded a
// piece at a time) and WAV samples, each on a channel of its own with a volume 0..64.
#pragma once
#include <memory>

#include "Sound.h"

namespace plat {

class SdlSound : public SoundSystem {
 public:
  SdlSound();
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void SetBufferSize(int ms) override;
  // Opens the audio device; false (and silence from then on) when none can be opened.
  bool Init(int mixRate, int channels, int flags) override;
  // mode 2 loops the stream.
  SoundHandle StreamOpen(const std::string& path, int mode) override;
  // Any channel argument picks a new channel; a stopped stream resumes where it stopped.
  int StreamPlay(int channel, SoundHandle stream) override;
  void StreamStop(SoundHandle stream) override;
  void StreamClose(SoundHandle stream) override;
  void SetVolume(int channel, int volume) override;
  SoundHandle SampleLoad(const std::string& path) override;
  int PlaySound(int channel, SoundHandle sample) override;

  bool DeviceOpen() const;
  int DeviceRate() const;  // frames per second of the mix (0 while no device is open)
  // Stops or restarts the device's own mixing (tests pause it and mix by hand).
  void PauseDevice(bool paused);
  // Renders the next frames of the mix as interleaved stereo floats, as the device would.
  void Mix(float* stereo, int frames);
  bool ChannelPlaying(int channel) const;
  int ChannelVolume(int channel) const;  // -1 for a channel that is not playing

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
