// The image list: named images cut into patterns, held as textures of the device.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Picture.h"
#include "Types.h"

namespace plat {

class Device;
struct ImageRecord;

enum class ImageQuality { HighNoAlpha, HighAlpha };

class Image {
 public:
  ~Image();
  const std::string& Name() const { return name_; }
  int PatternWidth() const { return patternW_; }
  int PatternHeight() const { return patternH_; }
  int VisibleWidth() const { return visibleW_; }
  int VisibleHeight() const { return visibleH_; }
  int PatternCount() const { return patternCount_; }
  int Width() const { return pic_.width; }
  int Height() const { return pic_.height; }
  bool HasAlpha() const { return pic_.hasAlpha; }
  // Every pixel is fully opaque (alpha blending of the picture alone is a straight copy).
  bool Opaque() const { return opaque_; }
  const Picture& Pixels() const { return pic_; }
  // Clamp a pattern number to 0..PatternCount-1.
  int ClampPattern(int p) const;
  // Source rectangle of the visible part of pattern p (clamped), in picture pixels.
  void PatternRect(int p, int& x, int& y, int& w, int& h) const;

  void* texture = nullptr;  // backend texture, owned

 private:
  friend class ImageList;
  friend class Canvas;
  // The picture mirrored left to right, made on the first mirrored draw (a straight blit
  // from it is far cheaper than a flipped quad on the software renderer).
  mutable Picture mirror_;
  mutable void* mirrorTexture_ = nullptr;
  std::string name_;
  int patternW_ = 0, patternH_ = 0, visibleW_ = 0, visibleH_ = 0, patternCount_ = 0;
  bool opaque_ = true;
  Picture pic_;
};

class ImageList {
 public:
  explicit ImageList(Device* device = nullptr);
  ~ImageList();

  // Add from a picture file; false (nothing added) when the file cannot be read or a
  // pattern size is 0 or less. textureW/H are a hint only.
  bool AddFromFile(const std::string& path, const std::string& name, int visibleW, int visibleH,
                   int patternW, int patternH, int textureW, int textureH, ImageQuality quality);
  bool AddFromPicture(Picture pic, const std::string& name, int patternW, int patternH);
  bool AddFromRecord(const ImageRecord& rec);

  Image* Find(const std::string& name) const;  // case-insensitive, first in list order
  int IndexOf(const std::string& name) const;  // -1 for none
  Image* operator[](int index) const;          // nullptr out of range
  int Count() const { return int(images_.size()); }
  void Remove(int index);
  void Clear();

 private:
  bool Add(Picture pic, const std::string& name, int visibleW, int visibleH, int patternW,
           int patternH);
  Device* device_;
  std::vector<std::unique_ptr<Image>> images_;
};

}  // namespace plat
