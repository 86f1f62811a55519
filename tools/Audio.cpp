// Music loops (Ogg Vorbis, composed here) and sound effects (16-bit PCM WAV, synthesised).
// A loop is rendered into a circular buffer: note tails and echoes wrap around to its start,
// so the end joins the beginning without a click.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

#include "Gen.h"

namespace gen {

namespace {

// Renders two music loops and a set of sound effects from formulas and hands the encoded bytes to
// Output. For music, the instrument functions add notes into a Loop of floats, Echo and then
// Normalize work on the whole buffer, and EncodeVorbis turns the result into an Ogg stream. For
// effects, Noise and Tone add layers into an Sfx buffer, and Wav scales it and packs it to 16
// bits. Notes have to be in the buffer before Echo, and Normalize comes last because it sets the
// final level. Each random generator starts from a constant seed.
constexpr int kMusicRate = 44100;
constexpr int kSfxRate = 22050;
constexpr float kTau = 6.2831853f;

// Equal temperament around note 69 at 440 Hz: 12 steps double the frequency, so 57 gives 220 Hz
// and 45 gives 110 Hz.
float NoteHz(int midi) {
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

// A stereo loop buffer with wrapping writes.
struct Loop {
  int n;
  std::vector<float> l, r;
  explicit Loop(int samples) : n(samples), l(size_t(samples)), r(size_t(samples)) {}
  // Accepts positions past the end or before the start. The second modulo handles negatives, where
  // % keeps the sign: with n = 100, i = 105 lands on 5 and i = -3 on 97. The length must not be
  // zero.
  void Add(int64_t i, float v, float pan) {
    size_t k = size_t(((i % n) + n) % n);
    // Linear pan from -1 (left) to 1 (right). Centre gives both sides 0.7 of the value, while full
    // right gives 0 and 1.4.
    l[k] += v * (1 - pan) * 0.7f;
    r[k] += v * (1 + pan) * 0.7f;
  }
};

// Instruments: each writes one note starting at sample `at`.
void Pad(Loop& L, int64_t at, float dur, int midi, float vol, float pan) {
  float f = NoteHz(midi);
  // The extra 1.2 s holds the release, which has dropped to about 3% (e^-3.6) when the note is cut
  // off.
  int len = int((dur + 1.2f) * kMusicRate);
  // The three oscillators start at different phases, so their jumps do not coincide at the onset.
  float lp = 0, ph[3] = {0, 0.33f, 0.66f};
  // Detuning by 0.4% makes the voices beat slowly: at 220 Hz they run at about 219.1, 220 and
  // 220.9 Hz.
  const float det[3] = {0.996f, 1.0f, 1.004f};
  for (int i = 0; i < len; ++i) {
    float t = float(i) / kMusicRate;
    // A 0.6 s linear fade in, full level until dur, then an exponential release.
    float env = std::min(1.f, t / 0.6f) * (t < dur ? 1.f : std::exp(-(t - dur) * 3.f));
    float s = 0;
    for (int k = 0; k < 3; ++k) {
      ph[k] += f * det[k] / kMusicRate;
      ph[k] -= std::floor(ph[k]);
      s += ph[k] * 2 - 1;
    }
    // One-pole low-pass over the mean of the three saws. A factor of 0.06 per sample puts the
    // cut-off a little above 400 Hz, which removes the harsh upper harmonics.
    lp += (s / 3 - lp) * 0.06f;
    L.Add(at + i, lp * env * vol, pan);
  }
}

// The length is fixed at one second, so decay decides how much is left at the cut: e^-6, about
// 0.2%, by default, but nearly 2% with a decay of 4.
void Pluck(Loop& L, int64_t at, int midi, float vol, float pan, float decay = 6.f) {
  float f = NoteHz(midi);
  int len = int(1.0f * kMusicRate);
  float lp = 0, ph = 0;
  for (int i = 0; i < len; ++i) {
    float t = float(i) / kMusicRate;
    ph += f / kMusicRate;
    ph -= std::floor(ph);
    float sq = ph < 0.5f ? 1.f : -1.f;
    // The filter factor falls from 0.45 to 0.05, so the note starts bright and dulls as it fades.
    float cut = 0.05f + 0.4f * std::exp(-t * 12.f);
    lp += (sq - lp) * cut;
    // The ramp over the first 2.5 ms avoids a click at the onset.
    float env = std::exp(-t * decay) * std::min(1.f, t * 400);
    L.Add(at + i, lp * env * vol, pan);
  }
}

void Bass(Loop& L, int64_t at, float dur, int midi, float vol) {
  float f = NoteHz(midi);
  int len = int((dur + 0.1f) * kMusicRate);
  float lp = 0, ph = 0;
  for (int i = 0; i < len; ++i) {
    float t = float(i) / kMusicRate;
    ph += f / kMusicRate;
    ph -= std::floor(ph);
    float saw = ph * 2 - 1;
    lp += (saw - lp) * (0.04f + 0.12f * std::exp(-t * 10));
    float env = std::min(1.f, t * 300) * (t < dur ? 1.f : std::exp(-(t - dur) * 40));
    // The sine shares the saw's phase, so the two stay locked together. It bypasses the low-pass
    // and keeps the fundamental strong once the filter has closed.
    L.Add(at + i, (lp * 0.8f + std::sin(ph * kTau) * 0.5f) * env * vol, 0);
  }
}

void Kick(Loop& L, int64_t at, float vol) {
  float ph = 0;
  for (int i = 0; i < kMusicRate / 3; ++i) {
    float t = float(i) / kMusicRate;
    // The pitch drops from 165 Hz towards 45 Hz. Because it changes, the phase is summed sample by
    // sample; sin(f * t) would give the wrong pitch during the sweep.
    float f = 45 + 120 * std::exp(-t * 30);
    ph += f / kMusicRate;
    L.Add(at + i, std::sin(ph * kTau) * std::exp(-t * 9) * vol, 0);
  }
}

// Takes one random number per sample from the caller's generator, so repeated hits differ, and
// adding or moving a hit changes the noise of every later one.
void Snare(Loop& L, int64_t at, float vol, Rng& rng) {
  float hp = 0, prev = 0;
  for (int i = 0; i < kMusicRate / 4; ++i) {
    float t = float(i) / kMusicRate;
    float n = float(rng.Uniform() * 2 - 1);
    // One-pole high-pass: only changes between samples get through, which thins out the low end of
    // the noise.
    hp = 0.7f * (hp + n - prev);
    prev = n;
    float tone = std::sin(t * 190 * kTau) * std::exp(-t * 30);
    L.Add(at + i, (hp * std::exp(-t * 16) * 0.7f + tone * 0.5f) * vol, 0.1f);
  }
}

void Hat(Loop& L, int64_t at, float vol, Rng& rng, float pan) {
  float hp = 0, prev = 0;
  for (int i = 0; i < kMusicRate / 20; ++i) {
    float t = float(i) / kMusicRate;
    float n = float(rng.Uniform() * 2 - 1);
    // The smaller factor than in Snare moves the cut-off up and leaves a thinner hiss.
    hp = 0.4f * (hp + n - prev);
    prev = n;
    L.Add(at + i, hp * std::exp(-t * 70) * vol, pan);
  }
}

// Stereo echo run twice around the loop so that its state at the end feeds the start.
void Echo(Loop& L, float seconds, float feedback, float mix) {
  // The delay must come to at least one sample, since the position p is taken modulo d. For the
  // menu, 0.5625 s gives 24806 samples.
  int d = int(seconds * kMusicRate);
  std::vector<float> dl(size_t(d), 0.f), dr(size_t(d), 0.f);
  std::vector<float> outL = L.l, outR = L.r;
  size_t p = 0;
  // The first pass only fills the delay lines, and p carries on into the second, which writes the
  // output. Sample 0 therefore already hears the echoes of the loop's last notes.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < L.n; ++i) {
      // Both old values are read before either line is overwritten, because each side feeds the
      // other.
      float el = dl[p], er = dr[p];
      dl[p] = L.l[size_t(i)] + er * feedback;  // ping-pong
      dr[p] = L.r[size_t(i)] + el * feedback;
      p = (p + 1) % size_t(d);
      if (pass == 1) {
        outL[size_t(i)] = L.l[size_t(i)] + el * mix;
        outR[size_t(i)] = L.r[size_t(i)] + er * mix;
      }
    }
  L.l = outL;
  L.r = outR;
}

void Normalize(Loop& L, float peak) {
  // The small floor keeps a silent loop from dividing by zero.
  float m = 1e-6f;
  for (int i = 0; i < L.n; ++i)
    m = std::max({m, std::fabs(L.l[size_t(i)]), std::fabs(L.r[size_t(i)])});
  // One factor serves both channels, so the stereo balance is kept. A peak of 1.4 with a target of
  // 0.7 halves everything.
  float k = peak / m;
  for (int i = 0; i < L.n; ++i) L.l[size_t(i)] *= k, L.r[size_t(i)] *= k;
}

// Returns the complete Ogg file in memory, or an empty vector if the encoder rejects the settings.
// The serial number identifies the logical stream within the Ogg container.
std::vector<uint8_t> EncodeVorbis(const Loop& L, uint32_t serial) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kMusicRate, 0.35f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Korvatan");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // Vorbis requires its three headers in this order: identification, comments, codebooks.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  // Copies a page at once, because its pointers refer to memory of the stream state that later
  // calls reuse. The flush after it forces the headers out, so that audio begins on a fresh page
  // as the format demands.
  auto put = [&](const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
  };
  while (ogg_stream_flush(&os, &og) != 0) put(og);
  const int chunk = 4096;
  bool eos = false;
  int pos = 0;
  // Runs until the page marked as end of stream has been written, not merely until the samples run
  // out, since the encoder still holds back blocks by then.
  while (!eos) {
    if (pos < L.n) {
      int cnt = std::min(chunk, L.n - pos);
      float** buf = vorbis_analysis_buffer(&vd, cnt);
      for (int i = 0; i < cnt; ++i) {
        buf[0][i] = L.l[size_t(pos + i)];
        buf[1][i] = L.r[size_t(pos + i)];
      }
      vorbis_analysis_wrote(&vd, cnt);
      pos += cnt;
    } else {
      // A count of zero tells the encoder that the input is finished, which makes it mark the last
      // packet.
      vorbis_analysis_wrote(&vd, 0);
    }
    // One chunk may yield no block or several, as the analysis needs to look ahead.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is asked for here; the bitrate manager collects the block and delivers its
      // packets below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The vorbis_info goes last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Menu: a calm loop in A minor, 80 beats a minute, eight bars.
Loop MenuMusic() {
  const float beat = 60.f / 80;
  const int bars = 8;
  // 8 bars of 4 beats at 0.75 s make 24 s, or 1,058,400 samples.
  Loop L(int(bars * 4 * beat * kMusicRate));
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
  const int roots[4] = {45, 41, 48, 43};
  for (int bar = 0; bar < bars; ++bar) {
    int c = bar % 4;
    int64_t at = int64_t(bar * 4 * beat * kMusicRate);
    // Each pad is held for 2.7 s and rings for 1.2 s more, so it overlaps the next 3 s bar by 0.9
    // s; the last bar's tail wraps into the first.
    for (int k = 0; k < 3; ++k) Pad(L, at, 4 * beat - 0.3f, chords[c][k], 0.16f, -0.4f + 0.4f * k);
    Bass(L, at, 2 * beat, roots[c] - 12, 0.35f);
    Bass(L, at + int64_t(2.5f * beat * kMusicRate), 1.4f * beat, roots[c] - 12, 0.3f);
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int s = 0; s < 8; ++s) {
      // On odd bars the sixth note jumps one more octave: in bar 1 it is 60 + 12 + 12 = 84.
      int note = chords[c][arp[s]] + 12 + (s == 5 && bar % 2 ? 12 : 0);
      Pluck(L, at + int64_t(s * beat / 2 * kMusicRate), note, 0.12f, s % 2 ? 0.5f : -0.5f, 4.f);
    }
  }
  Echo(L, beat * 0.75f, 0.35f, 0.5f);
  Normalize(L, 0.7f);
  return L;
}

// Mission: a driving loop in E minor, 128 beats a minute, eight bars.
Loop MissionMusic() {
  const float beat = 60.f / 128;
  const int bars = 8;
  Loop L(int(bars * 4 * beat * kMusicRate));
  // All drums share this generator, so the order of the calls below is part of the sound.
  Rng rng(808);
  const int roots[4] = {40, 40, 36, 38};  // E E C D
  const int lead[16] = {64, 67, 71, 67, 64, 67, 74, 71, 72, 71, 67, 64, 66, 67, 69, 71};
  for (int bar = 0; bar < bars; ++bar) {
    int64_t at = int64_t(bar * 4 * beat * kMusicRate);
    int r = roots[bar % 4];
    for (int b = 0; b < 4; ++b) {
      int64_t t = at + int64_t(b * beat * kMusicRate);
      Kick(L, t, 0.9f);
      if (b % 2 == 1) Snare(L, t, 0.45f, rng);
      Hat(L, t + int64_t(beat / 2 * kMusicRate), 0.25f, rng, 0.3f);
      Hat(L, t, 0.12f, rng, -0.3f);
    }
    for (int s = 0; s < 8; ++s) {  // eighth-note bass
      // The fourth and eighth notes of the bar leap up an octave.
      int note = r + (s == 3 || s == 7 ? 12 : 0);
      Bass(L, at + int64_t(s * beat / 2 * kMusicRate), beat / 2 * 0.8f, note, 0.32f);
    }
    if (bar >= 2) {
      for (int s = 0; s < 16; ++s) {
        // The melody enters in the third bar. Odd bars start halfway through the table, so bar 3
        // begins with lead[8] and wraps after lead[15].
        int idx = (s + (bar % 2) * 8) % 16;
        // Moves the whole melody with the root: by -4 over C (36) and -2 over D (38).
        int shift = roots[bar % 4] - 40;
        Pluck(L, at + int64_t(s * beat / 4 * kMusicRate), lead[idx] + shift, 0.1f,
              (s % 4 - 1.5f) * 0.3f, 9.f);
      }
    }
    // Root, third and fifth two octaves up. The third is minor, except over C, where the added
    // semitone gives 60, 64, 67.
    const int triad[3] = {r + 24, r + 27 + (r == 36 ? 1 : 0), r + 31};
    for (int k = 0; k < 3; ++k) Pad(L, at, 4 * beat - 0.2f, triad[k], 0.08f, -0.3f + 0.3f * k);
  }
  Echo(L, beat * 0.75f, 0.25f, 0.3f);
  Normalize(L, 0.75f);
  return L;
}

// ---- sound effects ----

std::vector<uint8_t> Wav(const std::vector<float>& s, float gain) {
  std::vector<uint8_t> b;
  // Writing byte by byte gives the little-endian order WAV needs on any host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  uint32_t data = uint32_t(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSfxRate);
  u32(kSfxRate * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  float peak = 1e-6f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  float k = gain / peak;
  // A gain of 0.9 puts the peak at 28800. The cast to unsigned keeps the two's complement bits for
  // u16.
  for (float v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v * k, -1.f, 1.f) * 32000))));
  return b;
}

// The length is fixed on construction; layers are summed into the silent buffer.
struct Sfx {
  std::vector<float> s;
  explicit Sfx(float seconds) : s(size_t(seconds * kSfxRate)) {}
  float T(size_t i) const { return float(i) / kSfxRate; }
};

// Noise through a low-pass whose cut-off follows cut(t); amplitude env(t).
template <class Cut, class Env>
void Noise(Sfx& x, Rng& rng, Cut cut, Env env, float vol) {
  float lp = 0, lp2 = 0;
  for (size_t i = 0; i < x.s.size(); ++i) {
    float t = x.T(i);
    float n = float(rng.Uniform() * 2 - 1);
    // The clamp keeps the filter stable at the top and still moving when cut(t) decays to nothing.
    float c = std::clamp(cut(t), 0.001f, 1.f);
    lp += (n - lp) * c;
    lp2 += (lp - lp2) * c;
    x.s[i] += lp2 * env(t) * vol;
  }
}
template <class Freq, class Env>
void Tone(Sfx& x, Freq freq, Env env, float vol, bool square = false) {
  float ph = 0;
  for (size_t i = 0; i < x.s.size(); ++i) {
    float t = x.T(i);
    ph += freq(t) / kSfxRate;
    ph -= std::floor(ph);
    float v = square ? (ph < 0.5f ? 1.f : -1.f) : std::sin(ph * kTau);
    x.s[i] += v * env(t) * vol;
  }
}

// Decay rates are divided by len, so a short and a long blast fade to the same relative level,
// about 3% for the noise. The rumble's slide from 100 to 40 Hz runs in real seconds instead.
std::vector<float> Explosion(float len, float body, uint32_t seed) {
  Sfx x(len);
  Rng rng(seed);
  Noise(
      x, rng, [=](float t) { return 0.5f * std::exp(-t * 4 / len); },
      [=](float t) { return std::min(1.f, t * 200) * std::exp(-t * 3.5f / len); }, 1.f);
  Tone(
      x, [=](float t) { return 40 + 60 * std::exp(-t * 8); },
      [=](float t) { return std::exp(-t * 5 / len); }, body);
  return x.s;
}

}  // namespace

void WriteMusic(Output& out) {
  out.WriteBytes("data/music/menu.ogg", EncodeVorbis(MenuMusic(), 0x4B6F7201u));
  out.WriteBytes("data/music/mapa.ogg", EncodeVorbis(MissionMusic(), 0x4B6F7202u));
}

void WriteSounds(Output& out) {
  auto write = [&](const char* name, const std::vector<float>& s, float gain = 0.9f) {
    out.WriteBytes(std::string("data/sfx/") + name, Wav(s, gain));
  };
  write("exploze1.wav", Explosion(0.6f, 0.6f, 1));
  write("exploze2.wav", Explosion(1.0f, 0.8f, 2));
  write("exploze3.wav", Explosion(2.2f, 1.0f, 3));
  {
    Sfx x(0.45f);
    const float notes[4] = {880, 1109, 1319, 1760};
    for (int k = 0; k < 4; ++k)
      Tone(
          x, [=](float) { return notes[k]; },
          [=](float t) {
            // Time since this note's own start. Notes enter 70 ms apart and stay silent while s is
            // negative.
            float s = t - k * 0.07f;
            return s < 0 ? 0.f : std::exp(-s * 12) * std::min(1.f, s * 500);
          },
          0.5f);
    write("bonus.wav", x.s);
  }
  {
    Sfx x(0.16f);
    Tone(
        x, [](float t) { return 1800 * std::exp(-t * 14) + 300; },
        [](float t) { return std::exp(-t * 18); }, 0.6f, true);
    write("laser.wav", x.s, 0.5f);
  }
  {
    Sfx x(0.28f);
    Tone(
        x, [](float t) { return 500 + 200 * std::sin(t * 90) - 800 * t; },
        [](float t) { return std::exp(-t * 10); }, 0.7f);
    // Exactly half the frequency of the layer above, wobble included, so the two stay an octave
    // apart.
    Tone(
        x, [](float t) { return 250 + 100 * std::sin(t * 90) - 400 * t; },
        [](float t) { return std::exp(-t * 10); }, 0.5f, true);
    write("plasma.wav", x.s, 0.6f);
  }
  {
    Sfx x(0.6f);
    Rng rng(11);
    // The filter opens from 0.05 to 0.23 over the 0.6 s, so the hiss brightens while it fades.
    Noise(
        x, rng, [](float t) { return 0.05f + 0.3f * t; },
        [](float t) { return std::min(1.f, t * 20) * std::exp(-t * 4); }, 1.f);
    write("raketa.wav", x.s);
  }
  {
    Sfx x(0.3f);
    Rng rng(12);
    Noise(
        x, rng, [](float) { return 0.3f; }, [](float t) { return std::exp(-t * 25); }, 1.f);
    Tone(
        x, [](float t) { return 120 * std::exp(-t * 6); },
        [](float t) { return std::exp(-t * 12); }, 0.8f);
    write("flak.wav", x.s);
  }
  {
    Sfx x(0.8f);
    // Four harmonics of 110 Hz, each at 1/h of the level; odd ones are square waves, even ones
    // sines. All share the same 2% vibrato.
    for (int h = 1; h <= 4; ++h)
      Tone(
          x, [=](float t) { return 110.f * h * (1 + 0.02f * std::sin(t * 40)); },
          [=](float t) { return std::min(1.f, t * 30) * std::exp(-t * 2.5f) / h; }, 0.6f,
          h % 2 == 1);
    write("beam.wav", x.s);
  }
  {
    Sfx x(0.9f);
    // Falls steadily from 1400 to 500 Hz. The level rises for 0.125 s and then holds to the end.
    Tone(
        x, [](float t) { return 1400 - 1000 * t; },
        [](float t) { return std::min(1.f, t * 8) * 0.6f; }, 0.5f);
    write("bomba.wav", x.s);
  }
  {
    Sfx x(0.4f);
    Rng rng(13);
    Tone(
        x, [](float t) { return 2400 * std::exp(-t * 6) + 200; },
        [](float t) { return std::exp(-t * 9); }, 0.5f, true);
    Noise(
        x, rng, [](float) { return 0.8f; }, [](float t) { return std::exp(-t * 30) * 0.5f; }, 1.f);
    write("emp.wav", x.s);
  }
  {
    Sfx x(0.1f);
    Rng rng(14);
    Noise(
        x, rng, [](float) { return 0.6f; }, [](float t) { return std::exp(-t * 50); }, 1.f);
    write("zasah.wav", x.s, 0.5f);
  }
  {
    Sfx x(0.12f);
    Tone(
        x, [](float t) { return 900 * std::exp(-t * 10); },
        [](float t) { return std::exp(-t * 30) * 0.35f; }, 1.f, true);
    // The envelope's factor of 0.35 is cancelled by the scaling in Wav; this gain is what makes
    // the sound quiet.
    write("strela.wav", x.s, 0.35f);
  }
}

}  // namespace gen
