// Sound files written by the tests: an Ogg Vorbis tone and a WAV tone.
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testutil {

// A mono Ogg Vorbis file of a sine tone at amplitude 0.5, encoded at the given quality.
inline bool WriteOgg(const std::string& path, double hz, double seconds, int rate = 44100,
                     float quality = 0.5f) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Refused settings return before the file is opened, so no empty file is left behind.
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // The three header packets must come first and in this order. The flush below closes their last
  // page, so the audio starts on a page of its own.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  auto writePage = [&] {
    std::fwrite(og.header, 1, size_t(og.header_len), f);
    std::fwrite(og.body, 1, size_t(og.body_len), f);
  };
  while (ogg_stream_flush(&os, &og)) writePage();
  const long total = long(seconds * rate);
  long done = 0;
  bool eos = false;
  while (!eos) {
    // n reaches 0 once all samples are in. Half a second at 44100 is 22050 samples: 21 chunks of
    // 1024, then 546.
    long n = std::min(1024L, total - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (long i = 0; i < n; ++i)
        buf[0][i] =
            float(0.5 * std::sin(2 * 3.14159265358979323846 * hz * double(done + i) / rate));
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    } else {
      // A count of 0 tells the encoder that the input has ended, so that it marks its last packet.
      vorbis_analysis_wrote(&vd, 0);
    }
    // The encoder holds samples back, so one chunk may yield no block or several; each stage is
    // drained before more input.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Ends the loop even when no page carried the end mark.
    if (n <= 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) writePage();
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // Cleared last, because the encoder state refers to it.
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

// A 16-bit mono WAV file of a sine tone at amplitude 0.5.
inline bool WriteWav(const std::string& path, double hz, double seconds, int rate = 22050) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t frames = uint32_t(seconds * rate), bytes = frames * 2;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // 36 is the header after this field: 4 for WAVE, 8 + 16 for the format part and 8 for the data
  // heading.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // 16383 is half of the 16-bit peak, and the cast through int16_t keeps the sign of the wave's
  // lower half.
  for (uint32_t i = 0; i < frames; ++i)
    u16(uint16_t(int16_t(16383 * std::sin(2 * 3.14159265358979323846 * hz * i / rate))));
  return std::fclose(f) == 0;
}

}  // namespace testutil
