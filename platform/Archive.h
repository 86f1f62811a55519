// The asset archive "database.vtdb": a header with the record count and the table offset, a
// table of record names and kinds, and zlib-compressed records of kind image or font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

namespace plat {

enum class RecordKind : uint8_t { Image = 1, Font = 2 };

// An image record: a picture cut into patterns of patternWidth x patternHeight.
struct ImageRecord {
  std::string name;
  int patternWidth = 0, patternHeight = 0;
  Picture picture;
};

// A bitmap font: an atlas picture (white glyphs with alpha) and one glyph per byte value.
struct Glyph {
  int16_t x = 0, y = 0;  // top-left of the glyph in the atlas
  int16_t width = 0;     // width of the glyph cell (0: no glyph)
  int16_t advance = 0;   // pen advance
  int16_t offsetX = 0;   // cell drawn at pen + offsetX
};
struct FontRecord {
  std::string name;
  int height = 0;  // cell height of every glyph; also the text height
  Glyph glyphs[256];
  Picture atlas;
};

class ArchiveWriter {
 public:
  void AddImage(const ImageRecord& rec);
  void AddFont(const FontRecord& rec);
  bool Save(const std::string& path) const;

 private:
  struct Raw {
    std::string name;
    RecordKind kind;
    std::vector<uint8_t> data;  // uncompressed payload
  };
  std::vector<Raw> records_;
};

class ArchiveReader {
 public:
  // 0 success, negative error codes (see ArchiveErrorText).
  int Open(const std::string& path);
  int RecordCount() const { return int(entries_.size()); }
  const std::string& RecordName(int i) const { return entries_[size_t(i)].name; }
  RecordKind Kind(int i) const { return entries_[size_t(i)].kind; }
  // Inflate and decode record i; negative code on failure.
  int ReadImage(int i, ImageRecord& out) const;
  int ReadFont(int i, FontRecord& out) const;

 private:
  struct Entry {
    std::string name;
    RecordKind kind;
    uint32_t offset, packedSize, size;
  };
  bool Inflate(const Entry& e, std::vector<uint8_t>& out) const;
  // The inflated bytes of record i, which must be of the given kind; kOk or the error code.
  int Payload(int i, RecordKind kind, std::vector<uint8_t>& out) const;
  std::string data_;
  std::vector<Entry> entries_;
};

const char* ArchiveErrorText(int code);

}  // namespace plat
