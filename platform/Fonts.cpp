/*
 * Draws text as textured quads cut from a glyph atlas, one byte to a glyph, and measures it with
 * the same advance rule, so a text's width matches how far the pen moves. FontList checks a
 * record, copies it into a new Font and asks for a texture if the device has a renderer. Without a
 * texture a font still measures but draws nothing.
 */
#include "Fonts.h"

#include "Archive.h"
#include "Canvas.h"
#include "Device.h"
#include "SdlBackend.h"

namespace plat {

struct Font::Impl {
  FontRecord rec;
  bool opaque = false;
  // The glyph of a byte, or nullptr when the byte draws and advances nothing.
  const Glyph* GlyphOf(unsigned char c) const {
    // A carriage return is skipped even if the font has a glyph for it; nothing here starts a new
    // line.
    if (c == 13) return nullptr;
    const Glyph& g = rec.glyphs[c];
    return g.width > 0 ? &g : nullptr;
  }
};

Font::~Font() {
  sdl::DestroyTexture(texture);
}

void Font::TextOut(Canvas& canvas, const std::string& text, float x, float y, Color top,
                   Color bottom, int effect) const {
  if (!impl_ || !texture) return;
  const FontRecord& rec = impl_->rec;
  const Color colors[4] = {top, top, bottom, bottom};
  float h = float(rec.height) * scale;
  float pen = x;
  // As unsigned char, bytes above 127 index the glyph table as 128 to 255, not as negative
  // numbers.
  for (unsigned char c : text) {
    const Glyph* g = impl_->GlyphOf(c);
    if (!g) continue;
    // The offset shifts this glyph only; the pen moves by CharWidth alone.
    float gx = pen + float(g->offsetX) * scale;
    float gw = float(g->width) * scale;
    const Point2 q[4] = {{gx, y}, {gx + gw, y}, {gx + gw, y + h}, {gx, y + h}};
    canvas.DrawTexturedQuad(texture, rec.atlas.width, rec.atlas.height, impl_->opaque, float(g->x),
                            float(g->y), float(g->width), float(rec.height), q, colors, effect);
    pen += CharWidth(c);
  }
}

float Font::CharWidth(unsigned char c) const {
  if (!impl_) return 0;
  const Glyph* g = impl_->GlyphOf(c);
  // Spacing is scaled too: advance 10, spacing 1 and scale 2 give 22.
  return g ? (float(g->advance) + spacing) * scale : 0.0f;
}

float Font::TextWidth(const std::string& text) const {
  float w = 0;
  // The spacing after the last glyph is counted as well.
  for (unsigned char c : text) w += CharWidth(c);
  return w;
}

float Font::TextHeight(const std::string& /*text*/) const {
  // The height of one line, whatever the text, even an empty one.
  return impl_ ? float(impl_->rec.height) * scale : 0.0f;
}

FontList::FontList(Device* device) : device_(device) {}

FontList::~FontList() {
  Clear();
}

bool FontList::AddFromRecord(const FontRecord& rec) {
  const Picture& a = rec.atlas;
  // Refuses a record whose pixel data is shorter than its size claims, at 4 bytes a pixel, before
  // anything reads it.
  if (rec.height <= 0 || a.width <= 0 || a.height <= 0 ||
      a.pixels.size() < size_t(a.width) * size_t(a.height) * 4)
    return false;
  auto font = std::make_unique<Font>();
  font->impl_ = std::make_unique<Font::Impl>();
  font->impl_->rec = rec;
  font->name_ = rec.name;
  // A glyph reaching outside the atlas is dropped rather than read out of bounds.
  for (Glyph& g : font->impl_->rec.glyphs)
    if (g.width > 0 &&
        (g.x < 0 || g.y < 0 || g.x + g.width > a.width || g.y + rec.height > a.height))
      g.width = 0;
  font->impl_->opaque = sdl::IsOpaque(font->impl_->rec.atlas);
  if (device_ && device_->renderer)
    sdl::CreateTexture(static_cast<SDL_Renderer*>(device_->renderer), font->impl_->rec.atlas, false,
                       &font->texture);
  fonts_.push_back(std::move(font));
  return true;
}

Font* FontList::operator[](int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // The list keeps ownership: the pointer survives adding more fonts but not Clear or the list's
  // end.
  return fonts_[size_t(index)].get();
}

void FontList::Clear() {
  fonts_.clear();
}

}  // namespace plat
