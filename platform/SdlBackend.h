// Internal to the platform layer: the SDL side of textures and blend modes.
#pragma once
#include <SDL.h>

#include <functional>

#include "Picture.h"
#include "Types.h"

namespace plat::sdl {

// Creates a static ARGB8888 texture from an RGBA picture (alpha forced to 255 when dropAlpha)
// and registers it so that it can be rebuilt after a device reset and is never freed twice.
// *slot receives the texture and is rewritten when the texture is rebuilt.
SDL_Texture* CreateTexture(SDL_Renderer* renderer, const Picture& pic, bool dropAlpha, void** slot);
// Frees a texture made by CreateTexture; does nothing for one its renderer already freed.
void DestroyTexture(void* texture);
// Forgets (and frees) every texture of a renderer before the renderer goes.
void ForgetRenderer(SDL_Renderer* renderer);
// Rebuilds every texture of a renderer from its picture (after SDL_RENDER_DEVICE_RESET).
void RebuildTextures(SDL_Renderer* renderer);
bool IsLiveTexture(void* texture);
// The picture a texture was made from; false for an unknown texture.
bool TextureSource(void* texture, const Picture*& pic, bool& dropAlpha);

// Draws quads (four vertices each: triangles 0-1-2 and 0-2-3) straight into a 32-bit
// ARGB8888 surface, covering the pixels whose centres lie inside or on a left or top edge (as
// a GPU does, so quads sharing an edge light each pixel on it once), sampling the picture at
// the nearest texel or, filtered, between the four nearest (bilinear; every texel read kept
// inside each quad's own source rectangle), and modulating by the vertex colours. Used on the
// software renderer, whose own geometry path spends far more per small quad.
void RasterQuads(SDL_Surface* dst, const Picture& tex, bool dropAlpha, SDL_BlendMode mode,
                 bool filtered, const SDL_Vertex* verts, size_t count);
// RasterQuads works eight pixels at a time where the processor can (AVX2), else four; tests
// turn the wide steps off and on to check both give the same bytes. Returns the old setting.
bool SetWideRaster(bool on);

// The canvas hands its quads to a window's renderer through RenderGeometry; a watcher (set by
// tests, empty to stop) sees the texture and the vertices of each call before the renderer.
using GeometryWatcher =
    std::function<void(SDL_Texture* texture, const SDL_Vertex* verts, int count)>;
void SetGeometryWatcher(GeometryWatcher watcher);
int RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* verts, int count,
                   const int* indices, int indexCount);

// Every pixel has alpha 255 (or alpha is dropped).
bool IsOpaque(const Picture& pic);

struct Effect {
  bool modulate = false;  // picture x colour
  bool blending = false;
  int src = 0, dst = 0;  // factor digits
};
inline Effect DecodeEffect(int effect) {
  Effect e;
  e.modulate = (effect & 0xF) == 1;
  e.src = (effect >> 4) & 0xF;
  e.dst = (effect >> 8) & 0xF;
  e.blending = (effect & ~0xF) != 0;
  return e;
}
// The blend mode for an effect. opaqueSource: every source pixel reaching the screen has
// alpha 255 (the picture and the colour), so alpha blending equals a straight copy.
SDL_BlendMode BlendModeFor(const Effect& e, bool opaqueSource);

inline SDL_Color ToSdl(Color c) {
  return SDL_Color{ColorR(c), ColorG(c), ColorB(c), ColorA(c)};
}

}  // namespace plat::sdl
