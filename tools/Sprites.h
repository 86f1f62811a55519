// Sprite sheet helpers and the INI text builder shared by the type writers.
#pragma once
#include <functional>
#include <string>

#include "Gen.h"

namespace gen {

// Draws pattern `frame` into the current cell of the canvas.
using FrameFn = std::function<void(Canvas&, int frame)>;

// A sheet of `frames` patterns of w x h side by side.
plat::Picture Sheet(int w, int h, int frames, const FrameFn& draw);
// The picture turned by angle (radians, clockwise on screen) about its centre, same size.
plat::Picture Rotated(const plat::Picture& src, float angle);
// The first pattern (w x h) of a sheet scaled to fit an opaque size x size tile, centred;
// `dim` greys it and crosses it out.
plat::Picture Icon(const plat::Picture& sheet, int w, int h, int size, bool dim);
// Several sheets placed side by side (all of the same height).
plat::Picture Join(const std::vector<plat::Picture>& parts);

// INI text, written with "\n" line ends.
class Ini {
 public:
  void Section(const std::string& name) { text_ += (text_.empty() ? "[" : "\n[") + name + "]\n"; }
  void Key(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\n"; }
  void Key(const std::string& key, int value) { Key(key, std::to_string(value)); }
  void Float(const std::string& key, double value) { Key(key, Dec(value)); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace gen
