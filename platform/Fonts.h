// Bitmap fonts loaded from the archive.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Types.h"

namespace plat {

class Canvas;
class Device;
struct FontRecord;

class Font {
 public:
  ~Font();
  const std::string& Name() const { return name_; }
  // Top-left corner at (x, y); glyphs shaded from top colour to bottom colour.
  void TextOut(Canvas& canvas, const std::string& text, float x, float y, Color top, Color bottom,
               int effect) const;
  void TextOut(Canvas& canvas, const std::string& text, float x, float y, Color color,
               int effect = fxBlendMul) const {
    TextOut(canvas, text, x, y, color, color, effect);
  }
  float TextWidth(const std::string& text) const;
  float TextHeight(const std::string& text) const;
  float CharWidth(unsigned char c) const;  // advance of one byte, spacing included

  float spacing = 0;  // extra advance after each glyph
  float scale = 1;

  void* texture = nullptr;  // backend texture, owned

 private:
  friend class FontList;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

class FontList {
 public:
  explicit FontList(Device* device = nullptr);
  ~FontList();
  bool AddFromRecord(const FontRecord& rec);
  Font* operator[](int index) const;  // nullptr out of range
  int Count() const { return int(fonts_.size()); }
  void Clear();

 private:
  Device* device_;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace plat
