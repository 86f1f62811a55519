/*
 * Mixes Ogg Vorbis streams, decoded piece by piece, and WAV samples, held converted in memory,
 * into one stereo float output. Loading gives a handle and playing gives a channel; a channel
 * names a voice, which points back at its stream or sample by handle. SDL's audio thread walks the
 * voices through the callback while control calls change the same maps, so those calls take the
 * device lock first. Voices that run out are dropped by the mixer itself, not by the caller.
 */
#include "SdlSound.h"

#include <SDL.h>
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Files.h"

namespace plat {

namespace {

// Volume is linear: a voice at 32 gets a gain of 32 / 64 = 0.5.
constexpr int kFullVolume = 64;
constexpr int kDecodeFrames = 2048;
constexpr int kLoopMode = 2;

}  // namespace

struct SdlSound::Impl {
  // The destructor also serves streams that never finished opening: ov_clear accepts a zeroed vf,
  // and on an opened one it closes the file too.
  struct Stream {
    OggVorbis_File vf{};
    int sourceChannels = 0;
    long sourceRate = 0;
    bool loop = false;
    bool ended = false;
    int channel = 0;  // 0 while not playing
    SDL_AudioStream* cvt = nullptr;
    int cvtRate = 0;
    ~Stream() {
      if (cvt) SDL_FreeAudioStream(cvt);
      ov_clear(&vf);
    }
  };
  // A voice with stream 0 plays its sample; handles start at 1, so 0 can stand for none.
  struct Voice {
    int volume = kFullVolume;
    SoundHandle stream = 0;
    SoundHandle sample = 0;
    size_t pos = 0;  // samples only, in floats
  };

  SDL_AudioDeviceID dev = 0;
  bool audioInit = false;
  int rate = 0;
  int maxChannels = 32;
  int bufferMs = 200;
  // One counter numbers both streams and samples, so a stream and a sample do not share a handle;
  // 0 is left for failure.
  SoundHandle nextHandle = 1;
  // Starts at 1 because Stream::channel uses 0 for not playing.
  int nextChannel = 1;
  std::map<SoundHandle, std::unique_ptr<Stream>> streams;
  std::map<SoundHandle, std::vector<float>> samples;  // stereo at the mix rate
  std::map<int, Voice> voices;
  // Kept between calls so that mixing reuses their memory. They must stay two buffers: Pull fills
  // scratch while its output goes to mixBuf.
  std::vector<float> scratch, mixBuf;

  // Keeps the callback from running while held. With dev 0 there is no callback to keep out, and
  // nothing is locked.
  struct Lock {
    SDL_AudioDeviceID dev;
    explicit Lock(SDL_AudioDeviceID d) : dev(d) {
      if (dev) SDL_LockAudioDevice(dev);
    }
    ~Lock() {
      if (dev) SDL_UnlockAudioDevice(dev);
    }
  };

  // SDL holds the device lock during the callback, so MixLocked is called directly. len is in
  // bytes, 8 to a stereo frame: 8192 bytes are 1024 frames.
  static void Callback(void* user, Uint8* out, int len) {
    static_cast<Impl*>(user)->MixLocked(reinterpret_cast<float*>(out),
                                        len / int(sizeof(float) * 2));
  }

  int TargetRate() const { return rate > 0 ? rate : 44100; }

  // Decoded frames of a stream at the mix rate; false when the stream has run out.
  bool Pull(Stream& s, float* out, int frames) {
    // The converter is made on the first pull, and again when the mix rate has changed since, as
    // when Init gets another rate from the device.
    if (!s.cvt || s.cvtRate != TargetRate()) {
      if (s.cvt) SDL_FreeAudioStream(s.cvt);
      s.cvt = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(s.sourceChannels), int(s.sourceRate),
                                 AUDIO_F32SYS, 2, TargetRate());
      s.cvtRate = TargetRate();
      if (!s.cvt) return false;
    }
    int need = frames * 2 * int(sizeof(float));
    // Counts reads in a row that gave no data, so a looping file without sound cannot hold the
    // mixer forever: two rewinds are tried and the third empty read ends the stream. Gaps end it
    // at the sixteenth.
    int emptyPasses = 0;
    while (SDL_AudioStreamAvailable(s.cvt) < need && !s.ended) {
      float** pcm = nullptr;
      int section = 0;
      long n = ov_read_float(&s.vf, &pcm, kDecodeFrames, &section);
      if (n > 0) {
        emptyPasses = 0;
        scratch.resize(size_t(n) * size_t(s.sourceChannels));
        // The decoder gives one array per channel and the converter wants them interleaved: in
        // stereo, frame 3 of channel 1 goes to index 3 * 2 + 1 = 7.
        for (long i = 0; i < n; ++i)
          for (int c = 0; c < s.sourceChannels; ++c)
            scratch[size_t(i) * size_t(s.sourceChannels) + size_t(c)] = pcm[c][i];
        SDL_AudioStreamPut(s.cvt, scratch.data(), int(scratch.size() * sizeof(float)));
      } else if (n == 0 && s.loop && ++emptyPasses < 3 && ov_pcm_seek(&s.vf, 0) == 0) {
        // End of the file: start again from the top.
      } else if (n == OV_HOLE && ++emptyPasses < 16) {
        // A gap in the data: go on with what follows.
      } else {
        // Without the flush, the last frames held back by the resampler would not come out.
        SDL_AudioStreamFlush(s.cvt);
        s.ended = true;
      }
    }
    int got = SDL_AudioStreamGet(s.cvt, out, need);
    if (got < 0) got = 0;
    // A short read is filled up with silence, so the caller can add the whole buffer.
    std::memset(reinterpret_cast<char*>(out) + got, 0, size_t(need - got));
    return !(s.ended && SDL_AudioStreamAvailable(s.cvt) == 0);
  }

  // The caller must hold the device lock. Voices are summed first and clamped once at the end, so
  // 0.8 + 0.7 leaves as 1.0.
  void MixLocked(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::vector<float>& buf = mixBuf;
    buf.assign(size_t(frames) * 2, 0.0f);
    for (auto it = voices.begin(); it != voices.end();) {
      Voice& v = it->second;
      float gain = float(v.volume) / float(kFullVolume);
      bool alive = false;
      if (v.stream) {
        auto s = streams.find(v.stream);
        if (s != streams.end()) {
          alive = Pull(*s->second, buf.data(), frames);
          for (size_t i = 0; i < buf.size(); ++i) out[i] += buf[i] * gain;
          // The voice is erased below, so the stream must stop naming its channel.
          if (!alive) s->second->channel = 0;
        }
      } else {
        auto s = samples.find(v.sample);
        if (s != samples.end()) {
          const std::vector<float>& data = s->second;
          // The inner min keeps the unsigned subtraction from going below zero. With 3000 floats
          // of data, pos 2048 and a buffer of 2048, n is 952 and the voice ends.
          size_t n = std::min(buf.size(), data.size() - std::min(v.pos, data.size()));
          for (size_t i = 0; i < n; ++i) out[i] += data[v.pos + i] * gain;
          v.pos += n;
          alive = v.pos < data.size();
        }
      }
      // A voice whose handle is no longer in the maps stays not alive and is dropped here as well.
      it = alive ? std::next(it) : voices.erase(it);
    }
    for (size_t i = 0; i < size_t(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  // Needs the lock held. Numbers count up instead of being reused, so an old channel number does
  // not reach a newer voice.
  int NewVoice(Voice v) {
    if (int(voices.size()) >= maxChannels) return -1;
    int ch = nextChannel++;
    voices[ch] = v;
    return ch;
  }
};

SdlSound::SdlSound() : impl_(std::make_unique<Impl>()) {}

SdlSound::~SdlSound() {
  // Closing comes first: it ends the callback, after which the maps can be emptied without a lock.
  if (impl_->dev) SDL_CloseAudioDevice(impl_->dev);
  impl_->voices.clear();
  impl_->streams.clear();
  if (impl_->audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::SetBufferSize(int ms) {
  if (ms > 0) impl_->bufferMs = ms;
}

// Once a device is open, further calls change nothing. If opening fails, audioInit stays set, so a
// retry does not start the subsystem twice and the destructor still balances it.
bool SdlSound::Init(int mixRate, int channels, int /*flags*/) {
  if (impl_->dev) return true;
  if (channels > 0) impl_->maxChannels = channels;
  if (!impl_->audioInit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    impl_->audioInit = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = mixRate > 0 ? mixRate : 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioDeviceID dev =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) return false;
  {
    // The device opens paused and is started only after dev and rate are set. The lock takes the
    // local dev because the member is still 0.
    Impl::Lock lock(dev);
    impl_->dev = dev;
    impl_->rate = have.freq;
  }
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

SoundHandle SdlSound::StreamOpen(const std::string& path, int mode) {
  auto s = std::make_unique<Impl::Stream>();
  // Opened here so that only a regular file is read; the decoder owns the stream once open.
  std::FILE* f = OpenRegularStream(path);
  if (!f) return 0;
  // A file larger than any read may hold (kMaxReadBytes) is no music either: before it plays, the
  // decoder looks back from the end for the last page, through every byte that is not one, in a
  // time that grows with the square of their count (hours for a sparse file of 200 GB).
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || uint64_t(st.st_size) > kMaxReadBytes) {
    std::fclose(f);
    return 0;
  }
  if (ov_open(f, &s->vf, nullptr, 0) != 0) {
    std::fclose(f);
    std::memset(&s->vf, 0, sizeof(s->vf));  // ov_clear on a failed open is harmless then
    return 0;
  }
  vorbis_info* vi = ov_info(&s->vf, -1);
  // The file is closed here by the Stream destructor.
  if (!vi || vi->channels <= 0 || vi->channels > 8 || vi->rate <= 0) return 0;
  s->sourceChannels = vi->channels;
  s->sourceRate = vi->rate;
  s->loop = (mode & kLoopMode) != 0;
  // Locked only now, so that opening a file does not stall the mixer.
  Impl::Lock lock(impl_->dev);
  SoundHandle h = impl_->nextHandle++;
  impl_->streams[h] = std::move(s);
  return h;
}

// Restarting a playing stream replaces its voice, back at full volume. The decoder is rewound only
// if the stream had run out; after StreamStop it goes on from where it was. Gives -1 for an
// unknown handle, a failed rewind or no free voice.
int SdlSound::StreamPlay(int /*channel*/, SoundHandle stream) {
  Impl::Lock lock(impl_->dev);
  auto it = impl_->streams.find(stream);
  if (it == impl_->streams.end()) return -1;
  Impl::Stream& s = *it->second;
  if (s.channel) impl_->voices.erase(s.channel);
  s.channel = 0;
  if (s.ended) {
    // A stream that ran out starts again from the top.
    if (ov_pcm_seek(&s.vf, 0) != 0) return -1;
    s.ended = false;
    // Drops the flushed state, so the converter starts afresh with the new data.
    if (s.cvt) SDL_AudioStreamClear(s.cvt);
  }
  Impl::Voice v;
  v.stream = stream;
  int ch = impl_->NewVoice(v);
  if (ch > 0) s.channel = ch;
  return ch;
}

void SdlSound::StreamStop(SoundHandle stream) {
  Impl::Lock lock(impl_->dev);
  auto it = impl_->streams.find(stream);
  if (it == impl_->streams.end()) return;
  if (it->second->channel) impl_->voices.erase(it->second->channel);
  it->second->channel = 0;
}

void SdlSound::StreamClose(SoundHandle stream) {
  Impl::Lock lock(impl_->dev);
  auto it = impl_->streams.find(stream);
  if (it == impl_->streams.end()) return;
  if (it->second->channel) impl_->voices.erase(it->second->channel);
  // Destroyed under the lock, so the mixer cannot be inside this decoder.
  impl_->streams.erase(it);
}

void SdlSound::SetVolume(int channel, int volume) {
  Impl::Lock lock(impl_->dev);
  auto it = impl_->voices.find(channel);
  if (it != impl_->voices.end()) it->second.volume = std::clamp(volume, 0, kFullVolume);
}

SoundHandle SdlSound::SampleLoad(const std::string& path) {
  std::string file;
  if (!ReadWholeFile(path, file) || file.size() > size_t(INT32_MAX)) return 0;
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The 1 makes SDL free the memory reader; file itself must live until the load is done.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &spec, &buf, &len))
    return 0;
  int target;
  {
    // The lock covers only reading the rate; the conversion runs without holding up the mixer.
    Impl::Lock lock(impl_->dev);
    target = impl_->TargetRate();
  }
  SDL_AudioCVT cvt;
  int built =
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, target);
  std::vector<float> data;
  if (built >= 0) {
    // The conversion works in place and may grow the data up to len_mult times, so the buffer is
    // sized for that beforehand.
    std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
      size_t bytes = built == 0 ? len : size_t(cvt.len_cvt);
      // Rounds down to whole stereo frames: 20 bytes are 5 floats, of which 4 are kept.
      data.resize(bytes / sizeof(float) / 2 * 2);
      std::memcpy(data.data(), work.data(), data.size() * sizeof(float));
    }
  }
  SDL_FreeWAV(buf);
  if (built < 0) return 0;
  Impl::Lock lock(impl_->dev);
  SoundHandle h = impl_->nextHandle++;
  impl_->samples[h] = std::move(data);
  return h;
}

// Each call adds a voice with its own position, so a sample can overlap itself.
int SdlSound::PlaySound(int /*channel*/, SoundHandle sample) {
  Impl::Lock lock(impl_->dev);
  if (impl_->samples.count(sample) == 0) return -1;
  Impl::Voice v;
  v.sample = sample;
  return impl_->NewVoice(v);
}

bool SdlSound::DeviceOpen() const {
  return impl_->dev != 0;
}

int SdlSound::DeviceRate() const {
  return impl_->rate;
}

void SdlSound::PauseDevice(bool paused) {
  if (impl_->dev) SDL_PauseAudioDevice(impl_->dev, paused ? 1 : 0);
}

// Runs the same mixer as the callback and moves the voices on, with or without a device. stereo
// must hold frames * 2 floats.
void SdlSound::Mix(float* stereo, int frames) {
  if (!stereo || frames <= 0) return;
  Impl::Lock lock(impl_->dev);
  impl_->MixLocked(stereo, frames);
}

// Turns false once the mixer has used up the sound, since that erases the voice.
bool SdlSound::ChannelPlaying(int channel) const {
  Impl::Lock lock(impl_->dev);
  return impl_->voices.count(channel) != 0;
}

int SdlSound::ChannelVolume(int channel) const {
  Impl::Lock lock(impl_->dev);
  auto it = impl_->voices.find(channel);
  return it == impl_->voices.end() ? -1 : it->second.volume;
}

std::unique_ptr<SoundSystem> CreateSdlSound() {
  return std::make_unique<SdlSound>();
}

}  // namespace plat
