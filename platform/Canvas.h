// Canvas: every draw the game makes, with the game's draw effects.
#pragma once
#include <cmath>
#include <memory>

#include "Types.h"

namespace plat {

class Device;
class Image;

// The corners (top-left, top-right, bottom-right, bottom-left) of the rectangle from (left, top)
// to (right, bottom) around the pivot (x, y), turned about the pivot clockwise on the screen by
// angle (radians).
inline void TurnedCorners(float x, float y, float left, float top, float right, float bottom,
                          float angle, Point2 corners[4]) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  const float lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i)
    corners[i] = {x + lx[i] * cs - ly[i] * sn, y + lx[i] * sn + ly[i] * cs};
}

class Canvas {
 public:
  // The canvas flushes its batch when the device ends the scene; destroy it before the device.
  explicit Canvas(Device* device);
  ~Canvas();

  // Pattern p with its top-left corner at (x, y), in white.
  void Draw(const Image* img, int pattern, float x, float y, int effect);
  // The same scaled by s (the drawn size rounded, ties to even), with a colour, optionally
  // mirrored.
  void DrawEx(const Image* img, int pattern, float x, float y, float scale, Color color,
              bool mirrored, int effect);
  // Pattern p centred on (x, y), scaled and turned clockwise by angle (radians).
  void DrawRot(const Image* img, int pattern, float x, float y, float angle, float scale,
               Color color, int effect);
  // The mirrored variant (adds pi to the angle).
  void DrawRotMirror(const Image* img, int pattern, float x, float y, float angle, float scale,
                     Color color, int effect);
  // Pattern p stretched over the quad given by its corners (top-left, top-right,
  // bottom-right, bottom-left) with a colour per corner.
  void DrawQuad(const Image* img, int pattern, const Point2 corners[4], const Color colors[4],
                int effect);
  // Untextured quad with a colour per corner (same corner order).
  void FillQuad(const Point2 corners[4], const Color colors[4], int effect);
  void FillRect(float x, float y, float w, float h, Color color, int effect);
  void FillRect4(float x, float y, float w, float h, const Color colors[4], int effect);
  void FrameRect(float x, float y, float w, float h, Color color, int effect);
  void PutPixel(float x, float y, Color color, int effect);
  void Flush();

  // Source rectangle (sx, sy, sw, sh) of a texture of texW x texH pixels over a quad (the
  // font draws its glyphs through this). opaque: every texel has alpha 255.
  void DrawTexturedQuad(void* texture, int texW, int texH, bool opaque, float sx, float sy,
                        float sw, float sh, const Point2 corners[4], const Color colors[4],
                        int effect);

  Device* GetDevice() const { return device_; }

 private:
  struct Batch;
  void Geometry(void* texture, bool opaqueTexture, int effect, const Point2 corners[4],
                const Color colors[4], float u0, float v0, float u1, float v1, bool filtered);
  // Source rectangle (sx, sy, sw, sh) of a texture over a quad, mirrored left to right or not;
  // filtered unless the quad shows it at size 1 along the screen's axes.
  void Textured(void* texture, int texW, int texH, bool opaque, float sx, float sy, float sw,
                float sh, bool mirrored, const Point2 corners[4], const Color colors[4],
                int effect);
  void Rect(int x0, int y0, int x1, int y1, const Color colors[4], int effect);
  void* MirrorTexture(const Image* img);
  Device* device_;
  std::unique_ptr<Batch> batch_;
};

}  // namespace plat
