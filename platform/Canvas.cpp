/*
 * Draws images, quads and filled shapes through SDL in the order of the calls. Most drawing ends
 * in Geometry, which collects quads and sends them on in Flush when the texture, blend mode or
 * sampling changes. Unscaled upright images skip the batch: DrawEx flushes what is queued and
 * copies them directly. Whoever draws on the renderer by other means must have the batch flushed
 * first, which is what the hook given to the device is for.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Device.h"
#include "Images.h"
#include "Numbers.h"
#include "SdlBackend.h"

namespace plat {

namespace {

constexpr Color kWhite = 0xFFFFFFFF;
constexpr float kPi = 3.14159265358979323846f;

// Nearest pixel; NaN and far-off values land far off screen instead of overflowing.
int Px(float v) {
  constexpr float kFar = 1e8f;
  // Written as a negated comparison because NaN fails every comparison and so takes this branch
  // too.
  if (!(v > -kFar)) return -int(kFar);
  if (v > kFar) return int(kFar);
  // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
  return int(std::floor(v + 0.5f));
}

bool Drawable(const Image* img) {
  return img && img->texture && img->PatternCount() > 0;
}

void SetTextureMode(SDL_Texture* tex, SDL_BlendMode mode) {
  // A renderer may refuse a blend mode; plain alpha blending is used then.
  if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// Bilinear or nearest sampling for the texture's next draws; the draws already queued are
// sent first, with the sampling they were given.
void SetSampling(SDL_Renderer* r, SDL_Texture* tex, bool filtered) {
  const SDL_ScaleMode want = filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode now;
  if (SDL_GetTextureScaleMode(tex, &now) == 0 && now == want) return;
  SDL_RenderFlush(r);
  SDL_SetTextureScaleMode(tex, want);
}

// The quad shows a source rectangle of sw x sh texels at size 1 along the screen's axes
// (mirrored or flipped at most), so every pixel takes one texel as it is.
bool StraightCopy(const Point2 q[4], float sw, float sh) {
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };  // false for NaN
  // Corners run top left, top right, bottom right, bottom left. The absolute differences let
  // mirrored quads pass, while a quarter turn fails because its first edge is no longer level.
  return same(q[1].y, q[0].y) && same(q[3].x, q[0].x) && same(q[2].x, q[1].x) &&
         same(q[2].y, q[3].y) && same(std::fabs(q[1].x - q[0].x), sw) &&
         same(std::fabs(q[3].y - q[0].y), sh);
}

}  // namespace

// Consecutive quads sharing a texture and a blend mode go to the renderer in one call.
struct Canvas::Batch {
  // Untextured draws use a white texel: the software renderer blends textured geometry with
  // every blend mode, untextured geometry only with alpha blending.
  Picture whitePicture;
  // The canvas owns this texel, makes it on first need and destroys it at the end; the texture
  // below is only borrowed from the caller until the next flush.
  void* white = nullptr;
  void* texture = nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  bool filtered = false;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
};

Canvas::Canvas(Device* device) : device_(device), batch_(std::make_unique<Batch>()) {
  batch_->whitePicture.width = batch_->whitePicture.height = 1;
  batch_->whitePicture.pixels = {255, 255, 255, 255};
  // The hook captures this, so the destructor has to take it back, and the device must outlive the
  // canvas.
  if (device_) device_->SetFlushHook([this] { Flush(); });
}

Canvas::~Canvas() {
  if (device_) device_->SetFlushHook(nullptr);
  sdl::DestroyTexture(batch_->white);
}

void Canvas::Flush() {
  Batch& b = *batch_;
  // With nothing queued, the texture and mode may be stale or null, so they must not be used.
  if (b.verts.empty()) return;
  auto* r = device_ ? static_cast<SDL_Renderer*>(device_->renderer) : nullptr;
  if (r) {
    auto* tex = static_cast<SDL_Texture*>(b.texture);
    const Picture* pic = nullptr;
    bool dropAlpha = false;
    auto* screen = static_cast<SDL_Surface*>(device_->surface);
    if (screen && sdl::TextureSource(tex, pic, dropAlpha)) {
      // Headless: draw the quads ourselves once the renderer's queue has reached the screen.
      SDL_RenderFlush(r);
      // No indices are passed here: the vertices must stay four to a quad, in corner order, as
      // Geometry appends them.
      sdl::RasterQuads(screen, *pic, dropAlpha, b.mode, b.filtered, b.verts.data(), b.verts.size());
    } else {
      SetSampling(r, tex, b.filtered);
      // DrawEx leaves its tint on the texture as modulation. Here the tint is carried by the
      // vertices, so the modulation goes back to neutral.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SetTextureMode(tex, b.mode);
      sdl::RenderGeometry(r, tex, b.verts.data(), int(b.verts.size()), b.indices.data(),
                          int(b.indices.size()));
    }
  }
  // The batch is emptied even without a renderer, so quads do not pile up or appear later.
  b.verts.clear();
  b.indices.clear();
}

void Canvas::Geometry(void* texture, bool opaqueTexture, int effect, const Point2 corners[4],
                      const Color colors[4], float u0, float v0, float u1, float v1,
                      bool filtered) {
  if (!device_ || !device_->renderer) return;
  sdl::Effect e = sdl::DecodeEffect(effect);
  bool untextured = !texture;
  if (untextured) {
    // The texel is made again if its texture is no longer live. Failing that, the shape is not
    // drawn.
    if (!sdl::IsLiveTexture(batch_->white))
      sdl::CreateTexture(static_cast<SDL_Renderer*>(device_->renderer), batch_->whitePicture, false,
                         &batch_->white);
    texture = batch_->white;
    if (!texture) return;
    u0 = v0 = 0;
    u1 = v1 = 1;
    filtered = false;
  }
  SDL_Color c[4];
  bool opaque = !texture || opaqueTexture;
  for (int i = 0; i < 4; ++i) {
    // An effect without modulation ignores the given colours, alpha included, for textured quads;
    // untextured ones have nothing but their colours and keep them.
    c[i] = sdl::ToSdl(!untextured && !e.modulate ? kWhite : colors[i]);
    // One translucent corner is enough to make the whole quad count as not opaque when the blend
    // mode is chosen.
    if (c[i].a != 255) opaque = false;
  }
  SDL_BlendMode mode = sdl::BlendModeFor(e, opaque);
  Batch& b = *batch_;
  // Flush draws with the stored texture, mode and sampling, so it must run before they are
  // replaced just below.
  if (!b.verts.empty() && (b.texture != texture || b.mode != mode || b.filtered != filtered))
    Flush();
  b.texture = texture;
  b.mode = mode;
  b.filtered = filtered;
  const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
  int base = int(b.verts.size());
  for (int i = 0; i < 4; ++i)
    b.verts.push_back(
        SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, c[i], SDL_FPoint{u[i], v[i]}});
  // Two triangles share the diagonal from corner 0 to corner 2. For the second quad of a batch
  // base is 4, giving 4, 5, 6 and 4, 6, 7.
  for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
}

void Canvas::Rect(int x0, int y0, int x1, int y1, const Color colors[4], int effect) {
  // The right and bottom edges are exclusive, so equal edges mean an empty rectangle; reversed
  // ones are dropped as well.
  if (x1 <= x0 || y1 <= y0) return;
  const Point2 q[4] = {{float(x0), float(y0)},
                       {float(x1), float(y0)},
                       {float(x1), float(y1)},
                       {float(x0), float(y1)}};
  Geometry(nullptr, true, effect, q, colors, 0, 0, 1, 1, false);
}

void Canvas::Textured(void* texture, int texW, int texH, bool opaque, float sx, float sy, float sw,
                      float sh, bool mirrored, const Point2 corners[4], const Color colors[4],
                      int effect) {
  float l = sx, t = sy, r = sx + sw, b = sy + sh;
  const bool filtered =
      device_ && device_->settings.antialiasedTextures && !StraightCopy(corners, sw, sh);
  if (filtered) {
    // The filter reaches half a texel around its point: keep the edges' points half a texel
    // inside, off the neighbouring patterns.
    const float ix = std::min(0.5f, sw / 2), iy = std::min(0.5f, sh / 2);
    // A pattern 32 wide at 32 is sampled from 32.5 to 63.5. In one a single texel wide, both edges
    // meet at its middle and do not cross.
    l += ix;
    r -= ix;
    t += iy;
    b -= iy;
  }
  float ul = l / float(texW), ur = r / float(texW);
  // Swapping the texture's sides mirrors the picture while the corners on screen stay put.
  if (mirrored) std::swap(ul, ur);
  Geometry(texture, opaque, effect, corners, colors, ul, t / float(texH), ur, b / float(texH),
           filtered);
}

void Canvas::Draw(const Image* img, int pattern, float x, float y, int effect) {
  DrawEx(img, pattern, x, y, 1.0f, kWhite, false, effect);
}

void* Canvas::MirrorTexture(const Image* img) {
  // Both the flipped pixels and their texture are kept in the image. When only the texture has
  // been lost, it is made again from the kept pixels without flipping them anew.
  if (sdl::IsLiveTexture(img->mirrorTexture_)) return img->mirrorTexture_;
  const Picture& pic = img->Pixels();
  if (img->mirror_.pixels.empty()) {
    Picture m = pic;
    for (int y = 0; y < pic.height; ++y) {
      const uint8_t* src = pic.Row(y);
      uint8_t* dst = m.Row(y);
      // Whole four-byte pixels are moved, so the channel order within each stays the same.
      for (int x = 0; x < pic.width; ++x)
        std::copy_n(src + size_t(x) * 4, 4, dst + size_t(pic.width - 1 - x) * 4);
    }
    img->mirror_ = std::move(m);
  }
  sdl::CreateTexture(static_cast<SDL_Renderer*>(device_->renderer), img->mirror_, !pic.hasAlpha,
                     &img->mirrorTexture_);
  return img->mirrorTexture_;
}

void Canvas::DrawEx(const Image* img, int pattern, float x, float y, float scale, Color color,
                    bool mirrored, int effect) {
  if (!Drawable(img) || !device_ || !device_->renderer) return;
  int sx, sy, sw, sh;
  img->PatternRect(pattern, sx, sy, sw, sh);
  // The exact products, rounded once; NaN and sizes past the 32-bit range round to INT32_MIN
  // and draw nothing.
  const int w = Round(double(sw) * double(scale)), h = Round(double(sh) * double(scale));
  // This also drops a negative scale and anything that rounds to zero: a pattern 4 wide at scale
  // 0.1 gives 0.
  if (w <= 0 || h <= 0) return;
  int x0 = Px(x), y0 = Px(y);
  // Scaled (filtered), far off (the blitter works on the whole rectangle), or mirrored without
  // a mirror texture: as a quad.
  constexpr int kBlitLimit = 8192;
  bool blit = w == sw && h == sh && std::abs(x0) <= kBlitLimit && std::abs(y0) <= kBlitLimit;
  // The mirror texture is sought only when a direct copy is possible. If it cannot be had, the
  // null result sends the image down the quad path, which mirrors by texture coordinates.
  void* mirror = mirrored && blit ? MirrorTexture(img) : nullptr;
  if ((mirrored && !mirror) || !blit) {
    // The sums are made in float because a far position plus a huge size could overflow an int.
    const Point2 q[4] = {{float(x0), float(y0)},
                         {float(x0) + float(w), float(y0)},
                         {float(x0) + float(w), float(y0) + float(h)},
                         {float(x0), float(y0) + float(h)}};
    const Color c[4] = {color, color, color, color};
    Textured(img->texture, img->Width(), img->Height(), img->Opaque(), float(sx), float(sy),
             float(sw), float(sh), mirrored, q, c, effect);
    return;
  }
  // Straight copies go through the renderer's blitter (the fast path).
  Flush();
  // The flush just above keeps the drawing order: quads queued earlier must land beneath this
  // copy.
  sdl::Effect e = sdl::DecodeEffect(effect);
  Color c = e.modulate ? color : kWhite;
  auto* tex = static_cast<SDL_Texture*>(mirror ? mirror : img->texture);
  // The whole sheet was flipped, so the pattern moved: in a sheet 128 wide, one 32 wide at 32 is
  // found at 128 - 32 - 32 = 64.
  if (mirror) sx = img->Width() - sx - sw;
  SDL_SetTextureColorMod(tex, ColorR(c), ColorG(c), ColorB(c));
  SDL_SetTextureAlphaMod(tex, ColorA(c));
  // Blending can count as opaque only if neither the picture nor the tint lets anything through.
  SetTextureMode(tex, sdl::BlendModeFor(e, img->Opaque() && ColorA(c) == 255));
  auto* r = static_cast<SDL_Renderer*>(device_->renderer);
  SetSampling(r, tex, false);
  SDL_Rect src{sx, sy, sw, sh}, dst{x0, y0, w, h};
  SDL_RenderCopy(r, tex, &src, &dst);
}

void Canvas::DrawRot(const Image* img, int pattern, float x, float y, float angle, float scale,
                     Color color, int effect) {
  if (!Drawable(img)) return;
  int sx, sy, sw, sh;
  img->PatternRect(pattern, sx, sy, sw, sh);
  // x and y are the centre here, not the top left corner as in DrawEx, and the corners are not
  // rounded to whole pixels.
  float hw = float(sw) * scale / 2, hh = float(sh) * scale / 2;
  Point2 q[4];
  TurnedCorners(x, y, -hw, -hh, hw, hh, angle, q);
  const Color c[4] = {color, color, color, color};
  Textured(img->texture, img->Width(), img->Height(), img->Opaque(), float(sx), float(sy),
           float(sw), float(sh), false, q, c, effect);
}

void Canvas::DrawRotMirror(const Image* img, int pattern, float x, float y, float angle,
                           float scale, Color color, int effect) {
  if (!Drawable(img)) return;
  int sx, sy, sw, sh;
  img->PatternRect(pattern, sx, sy, sw, sh);
  float hw = float(sw) * scale / 2, hh = float(sh) * scale / 2;
  Point2 q[4];
  // The extra half turn together with the left-right flip amounts to a top-bottom flip at the
  // given angle: at angle 0 a barrel pointing right still points right, with its upper and lower
  // sides exchanged.
  TurnedCorners(x, y, -hw, -hh, hw, hh, angle + kPi, q);
  const Color c[4] = {color, color, color, color};
  // Flipped left to right in the picture, then turned.
  Textured(img->texture, img->Width(), img->Height(), img->Opaque(), float(sx), float(sy),
           float(sw), float(sh), true, q, c, effect);
}

void Canvas::DrawQuad(const Image* img, int pattern, const Point2 corners[4], const Color colors[4],
                      int effect) {
  if (!Drawable(img)) return;
  int sx, sy, sw, sh;
  img->PatternRect(pattern, sx, sy, sw, sh);
  Textured(img->texture, img->Width(), img->Height(), img->Opaque(), float(sx), float(sy),
           float(sw), float(sh), false, corners, colors, effect);
}

void Canvas::DrawTexturedQuad(void* texture, int texW, int texH, bool opaque, float sx, float sy,
                              float sw, float sh, const Point2 corners[4], const Color colors[4],
                              int effect) {
  // The sizes are divisors for the texture coordinates, so zero must be stopped here.
  if (!texture || texW <= 0 || texH <= 0) return;
  Textured(texture, texW, texH, opaque, sx, sy, sw, sh, false, corners, colors, effect);
}

void Canvas::FillQuad(const Point2 corners[4], const Color colors[4], int effect) {
  Geometry(nullptr, true, effect, corners, colors, 0, 0, 1, 1, false);
}

void Canvas::FillRect(float x, float y, float w, float h, Color color, int effect) {
  const Color c[4] = {color, color, color, color};
  // Both edges are rounded, not the width, so neighbours meet without gap or overlap: a rectangle
  // from 0.4 to 1.6 covers pixels 0 and 1, and one starting at 1.6 begins at pixel 2.
  Rect(Px(x), Px(y), Px(x + w), Px(y + h), c, effect);
}

void Canvas::FillRect4(float x, float y, float w, float h, const Color colors[4], int effect) {
  Rect(Px(x), Px(y), Px(x + w), Px(y + h), colors, effect);
}

void Canvas::FrameRect(float x, float y, float w, float h, Color color, int effect) {
  int x0 = Px(x), y0 = Px(y), x1 = Px(x + w), y1 = Px(y + h);
  if (x1 <= x0 || y1 <= y0) return;
  const Color c[4] = {color, color, color, color};
  // Four edges that do not overlap, so a blended outline has even corners.
  Rect(x0, y0, x1, y0 + 1, c, effect);
  // In a frame one pixel high the bottom edge is the top edge, and drawing it again would blend it
  // twice.
  if (y1 - y0 > 1) Rect(x0, y1 - 1, x1, y1, c, effect);
  // The sides leave out the rows already drawn. A frame 4 x 3 gets 4 + 4 + 1 + 1 = 10 pixels, and
  // at height 2 or less the sides are empty and Rect drops them.
  Rect(x0, y0 + 1, x0 + 1, y1 - 1, c, effect);
  if (x1 - x0 > 1) Rect(x1 - 1, y0 + 1, x1, y1 - 1, c, effect);
}

void Canvas::PutPixel(float x, float y, Color color, int effect) {
  const Color c[4] = {color, color, color, color};
  int px = Px(x), py = Px(y);
  // A pixel is a rectangle of side 1, so it shares the batch and the blend modes of the filled
  // shapes.
  Rect(px, py, px + 1, py + 1, c, effect);
}

}  // namespace plat
