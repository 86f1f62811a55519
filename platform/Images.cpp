/*
 * Keeps a list of named pictures, each cut into a grid of equal patterns, with a texture for
 * drawing. The public adders all end in the private Add, which checks sizes, stores the picture
 * and makes the texture when the device has a renderer. The list owns its images and each image
 * owns its textures, so pointers handed out by lookups last until that image is removed or the
 * list is cleared.
 */
#include "Images.h"

#include <algorithm>

#include "Archive.h"
#include "Device.h"
#include "SdlBackend.h"
#include "Strings.h"

namespace plat {

Image::~Image() {
  sdl::DestroyTexture(texture);
  sdl::DestroyTexture(mirrorTexture_);
}

// The upper limit is applied first, so a pattern count of 0 gives -1 and then 0, never a negative
// number.
int Image::ClampPattern(int p) const {
  if (p >= patternCount_) p = patternCount_ - 1;
  if (p < 0) p = 0;
  return p;
}

void Image::PatternRect(int p, int& x, int& y, int& w, int& h) const {
  p = ClampPattern(p);
  // A picture narrower than one pattern would give 0 columns and a division by zero below, hence
  // the minimum of 1.
  int cols = patternW_ > 0 ? pic_.width / patternW_ : 0;
  if (cols <= 0) cols = 1;
  // Patterns run row by row, and the visible part is centred in its cell. With a 256 wide picture,
  // patternW_ 64 and visibleW_ 60, pattern 5 is column 1, so x = 64 + 2 = 66.
  x = (p % cols) * patternW_ + (patternW_ - visibleW_) / 2;
  y = (p / cols) * patternH_ + (patternH_ - visibleH_) / 2;
  w = visibleW_;
  h = visibleH_;
}

ImageList::ImageList(Device* device) : device_(device) {}

ImageList::~ImageList() {
  Clear();
}

bool ImageList::Add(Picture pic, const std::string& name, int visibleW, int visibleH, int patternW,
                    int patternH) {
  if (patternW <= 0 || patternH <= 0) return false;
  // Four bytes per pixel are required; a shorter buffer is refused before anything is stored.
  if (pic.width <= 0 || pic.height <= 0 ||
      pic.pixels.size() < size_t(pic.width) * size_t(pic.height) * 4)
    return false;
  auto img = std::make_unique<Image>();
  img->name_ = name;
  img->patternW_ = patternW;
  img->patternH_ = patternH;
  // A visible size that is 0, negative or larger than the pattern means the whole pattern, which
  // keeps the centring offset in PatternRect from going negative.
  img->visibleW_ = (visibleW <= 0 || visibleW > patternW) ? patternW : visibleW;
  img->visibleH_ = (visibleH <= 0 || visibleH > patternH) ? patternH : visibleH;
  img->patternCount_ = (pic.width / patternW) * (pic.height / patternH);
  img->pic_ = std::move(pic);
  img->opaque_ = sdl::IsOpaque(img->pic_);
  // Without a renderer the image is still added, with a null texture.
  if (device_ && device_->renderer)
    sdl::CreateTexture(static_cast<SDL_Renderer*>(device_->renderer), img->pic_,
                       !img->pic_.hasAlpha, &img->texture);
  images_.push_back(std::move(img));
  return true;
}

bool ImageList::AddFromFile(const std::string& path, const std::string& name, int visibleW,
                            int visibleH, int patternW, int patternH, int /*textureW*/,
                            int /*textureH*/, ImageQuality quality) {
  if (patternW <= 0 || patternH <= 0) return false;
  Picture pic;
  if (!LoadPicture(path, pic)) return false;
  // Setting each fourth byte to 255 makes the pixels themselves opaque, and hasAlpha tells Add
  // which kind of texture to ask for.
  if (quality == ImageQuality::HighNoAlpha) {
    for (size_t i = 3; i < pic.pixels.size(); i += 4) pic.pixels[i] = 255;
    pic.hasAlpha = false;
  }
  return Add(std::move(pic), name, visibleW, visibleH, patternW, patternH);
}

bool ImageList::AddFromPicture(Picture pic, const std::string& name, int patternW, int patternH) {
  return Add(std::move(pic), name, patternW, patternH, patternW, patternH);
}

bool ImageList::AddFromRecord(const ImageRecord& rec) {
  return Add(rec.picture, rec.name, rec.patternWidth, rec.patternHeight, rec.patternWidth,
             rec.patternHeight);
}

Image* ImageList::Find(const std::string& name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : images_[size_t(i)].get();
}

int ImageList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < images_.size(); ++i)
    if (SameText(images_[i]->Name(), name)) return int(i);
  return -1;
}

Image* ImageList::operator[](int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return images_[size_t(index)].get();
}

void ImageList::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  // Erasing destroys the image with its textures and moves later images down by one index.
  images_.erase(images_.begin() + index);
}

void ImageList::Clear() {
  images_.clear();
}

}  // namespace plat
