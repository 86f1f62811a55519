/*
 * Creates SDL textures from pictures and records each in a registry keyed by its pointer, with its
 * renderer, source picture and owner's slot. That record lets textures be rebuilt from their
 * pictures, their slots be updated, and pointers to textures already freed be recognised. The rest
 * chooses SDL blend modes for effects and passes geometry to SDL by way of an optional watcher.
 */
#include "SdlBackend.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace plat::sdl {

namespace {

struct TextureEntry {
  SDL_Renderer* renderer;
  // Borrowed, not copied: RebuildTextures reads the picture again, so it must stay at this address
  // while the texture is registered. The same holds for slot.
  const Picture* source;
  bool dropAlpha;
  void** slot;
};

std::unordered_map<void*, TextureEntry>& Registry() {
  static std::unordered_map<void*, TextureEntry> registry;
  return registry;
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Picture& pic, bool dropAlpha) {
  if (!renderer || pic.width <= 0 || pic.height <= 0 ||
      pic.pixels.size() < size_t(pic.width) * size_t(pic.height) * 4)
    return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       pic.width, pic.height);
  if (!tex) return nullptr;
  std::vector<uint32_t> argb(size_t(pic.width) * size_t(pic.height));
  const uint8_t* p = pic.pixels.data();
  for (size_t i = 0; i < argb.size(); ++i, p += 4) {
    uint32_t a = dropAlpha ? 255u : p[3];
    // Packed as a whole 32-bit value, which matches ARGB8888 on either byte order; opaque red
    // becomes 0xFFFF0000.
    argb[i] = (a << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  if (SDL_UpdateTexture(tex, nullptr, argb.data(), pic.width * 4) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

// Digits from 5 up give ONE, which agrees with the additive pair 1 and 5 in BlendModeFor.
SDL_BlendFactor Factor(int digit) {
  switch (digit) {
    case 0:
      return SDL_BLENDFACTOR_ZERO;
    case 1:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case 2:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case 3:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case 4:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    default:
      return SDL_BLENDFACTOR_ONE;
  }
}

}  // namespace

SDL_Texture* CreateTexture(SDL_Renderer* renderer, const Picture& pic, bool dropAlpha,
                           void** slot) {
  SDL_Texture* tex = Upload(renderer, pic, dropAlpha);
  if (tex) Registry()[tex] = TextureEntry{renderer, &pic, dropAlpha, slot};
  // Also runs on failure, so the slot then holds null and not an old pointer.
  if (slot) *slot = tex;
  return tex;
}

void DestroyTexture(void* texture) {
  if (!texture) return;
  auto& reg = Registry();
  auto it = reg.find(texture);
  // The pointer may be stale, so it is only looked up and not dereferenced unless found. The
  // owner's slot is not cleared here.
  if (it == reg.end()) return;
  reg.erase(it);
  SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
}

void ForgetRenderer(SDL_Renderer* renderer) {
  auto& reg = Registry();
  for (auto it = reg.begin(); it != reg.end();) {
    if (it->second.renderer == renderer) {
      // Clearing the slot tells the owner that its texture is gone.
      if (it->second.slot) *it->second.slot = nullptr;
      SDL_DestroyTexture(static_cast<SDL_Texture*>(it->first));
      it = reg.erase(it);
    } else {
      ++it;
    }
  }
}

void RebuildTextures(SDL_Renderer* renderer) {
  auto& reg = Registry();
  // Entries are copied out first because CreateTexture inserts into the same map, and an insertion
  // can rehash it and invalidate the iterator.
  std::vector<TextureEntry> entries;
  for (auto it = reg.begin(); it != reg.end();) {
    if (it->second.renderer == renderer) {
      entries.push_back(it->second);
      SDL_DestroyTexture(static_cast<SDL_Texture*>(it->first));
      it = reg.erase(it);
    } else {
      ++it;
    }
  }
  for (const TextureEntry& e : entries) CreateTexture(e.renderer, *e.source, e.dropAlpha, e.slot);
}

bool IsLiveTexture(void* texture) {
  return texture && Registry().count(texture) != 0;
}

bool TextureSource(void* texture, const Picture*& pic, bool& dropAlpha) {
  auto it = Registry().find(texture);
  if (it == Registry().end()) return false;
  pic = it->second.source;
  dropAlpha = it->second.dropAlpha;
  return true;
}

namespace {
GeometryWatcher& Watcher() {
  static GeometryWatcher watcher;
  return watcher;
}
}  // namespace

void SetGeometryWatcher(GeometryWatcher watcher) {
  Watcher() = std::move(watcher);
}

int RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* verts, int count,
                   const int* indices, int indexCount) {
  // An empty std::function tests false, so without a watcher the call goes straight to SDL.
  if (Watcher()) Watcher()(texture, verts, count);
  return SDL_RenderGeometry(renderer, texture, verts, count, indices, indexCount);
}

bool IsOpaque(const Picture& pic) {
  if (!pic.hasAlpha) return true;
  // Alpha is every fourth byte starting at index 3; the scan stops at the first that is not 255.
  for (size_t i = 3; i < pic.pixels.size(); i += 4)
    if (pic.pixels[i] != 255) return false;
  return true;
}

SDL_BlendMode BlendModeFor(const Effect& e, bool opaqueSource) {
  if (!e.blending) return SDL_BLENDMODE_NONE;
  // Effect 0x211 decodes to src 1 and dst 2, ordinary alpha blending. With an opaque source the
  // result equals a copy, so blending is turned off.
  if (e.src == 1 && e.dst == 2) return opaqueSource ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (e.src == 1 && e.dst == 5) return SDL_BLENDMODE_ADD;
  if (e.src == 0 && e.dst == 3) return SDL_BLENDMODE_MOD;
  // Other pairs need a custom mode, which not every SDL renderer supports; the same factors are
  // used for colour and alpha.
  return SDL_ComposeCustomBlendMode(Factor(e.src), Factor(e.dst), SDL_BLENDOPERATION_ADD,
                                    Factor(e.src), Factor(e.dst), SDL_BLENDOPERATION_ADD);
}

}  // namespace plat::sdl
