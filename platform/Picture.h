// Picture readers and writers: TGA, PNG, JPEG, BMP in; PNG, TGA, JPEG out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// RGBA picture, rows top to bottom, each pixel 4 bytes R, G, B, A.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool hasAlpha = false;  // the source had an alpha channel
  uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width) * 4; }
  const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width) * 4; }
};

// Each returns false (and leaves out untouched) for a missing, truncated or corrupt file.
bool LoadTga(const std::string& path, Picture& out);
bool LoadPng(const std::string& path, Picture& out);
bool LoadJpeg(const std::string& path, Picture& out);
bool LoadBmp(const std::string& path, Picture& out);
// Picks the reader by extension (.tga, .png, .jpg/.jpeg; anything else as BMP).
bool LoadPicture(const std::string& path, Picture& out);

// The same from memory.
bool DecodeTga(const uint8_t* data, size_t size, Picture& out);
bool DecodePng(const uint8_t* data, size_t size, Picture& out);
bool DecodeJpeg(const uint8_t* data, size_t size, Picture& out);
bool DecodeBmp(const uint8_t* data, size_t size, Picture& out);

bool WritePng(const std::string& path, const Picture& pic);
bool WriteTga(const std::string& path, const Picture& pic, bool rle = false);
bool WriteJpeg(const std::string& path, const Picture& pic, int quality = 90);
std::vector<uint8_t> EncodePng(const Picture& pic);

}  // namespace plat
