/*
 * Stands in for an audio device without making a sound. Opening a file still checks that it can be
 * read and hands out a numbered handle, so a bad path gives 0 and playing an unknown handle gives
 * -1.
 */
#include "Sound.h"

#include <cstdio>
#include <set>

#include "Files.h"

namespace plat {

namespace {

bool Readable(const std::string& path) {
  std::FILE* f = OpenRegularStream(path);
  if (!f) return false;
  std::fclose(f);
  return true;
}

class SilentSound : public SoundSystem {
 public:
  void SetBufferSize(int) override {}
  bool Init(int, int, int) override { return true; }
  SoundHandle StreamOpen(const std::string& path, int) override { return Open(path, streams_); }
  int StreamPlay(int, SoundHandle stream) override {
    return streams_.count(stream) ? nextChannel_++ : -1;
  }
  void StreamStop(SoundHandle) override {}
  void StreamClose(SoundHandle stream) override { streams_.erase(stream); }
  void SetVolume(int, int) override {}
  SoundHandle SampleLoad(const std::string& path) override { return Open(path, samples_); }
  int PlaySound(int, SoundHandle sample) override {
    return samples_.count(sample) ? nextChannel_++ : -1;
  }

 private:
  // Streams and samples share one counter, so no handle is in both sets, and a sample's handle
  // given to StreamPlay yields -1. Counting starts at 1 because 0 means failure.
  SoundHandle Open(const std::string& path, std::set<SoundHandle>& into) {
    if (!Readable(path)) return 0;
    into.insert(nextHandle_);
    return nextHandle_++;
  }
  std::set<SoundHandle> streams_, samples_;
  SoundHandle nextHandle_ = 1;
  int nextChannel_ = 1;
};

}  // namespace

std::unique_ptr<SoundSystem> CreateSilentSound() {
  return std::make_unique<SilentSound>();
}

}  // namespace plat
