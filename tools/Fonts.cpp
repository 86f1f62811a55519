// The five bitmap fonts of the archive, rendered with FreeType from the system's DejaVu fonts.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "Gen.h"

namespace gen {

// Turns Windows-1250 text into FreeType glyph bitmaps for two uses: packed font atlases for the
// archive and text painted straight onto a canvas. Both paths map a byte to a code point, fetch a
// face from a shared cache and copy the glyph's coverage out of FreeType. Atlas building lays all
// 256 bytes out on shelves and adds a dark rim, while canvas drawing walks a pen along the string.
// The cache lives until the program exits, and a font file that cannot be opened ends the program.
uint32_t Cp1250ToUnicode(uint8_t b) {
  static const uint16_t kHigh[128] = {
      0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
      0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
      0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
      0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
      0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
      0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
      0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
      0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
      0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
      0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
      0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
      0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
  };
  // Control bytes and 0x7F give 0, just like the gaps in the table. For the upper half, 0x8A reads
  // entry 10 and gives 0x0160.
  if (b < 0x20 || b == 0x7F) return 0;
  if (b < 0x80) return b;
  return kHigh[b - 0x80];
}

namespace {

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Owns the FreeType library and one face per weight and pixel size. Callers borrow the faces and
// must not release them.
class FreeType {
 public:
  static FreeType& Get() {
    static FreeType ft;
    return ft;
  }
  FT_Face Face(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    const char* path = bold ? kBold : kRegular;
    // A failed library start is remembered as a null handle and ends here, with the same message
    // as a font file that does not open.
    if (!lib_ || FT_New_Face(lib_, path, 0, &face) != 0) {
      std::fprintf(stderr, "korvatan-gen: cannot open the font file %s\n", path);
      std::exit(1);
    }
    // The pixel size is stored in the face itself, so sizes cannot share one: a later request
    // would resize a face already handed out. Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    faces_[key] = face;
    return face;
  }

 private:
  FreeType() {
    if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
  }
  ~FreeType() {
    // Faces go before the library, because closing the library destroys the faces it still holds
    // and would leave these pointers dangling.
    for (auto& f : faces_) FT_Done_Face(f.second);
    if (lib_) FT_Done_FreeType(lib_);
  }
  FT_Library lib_ = nullptr;
  std::map<std::pair<bool, int>, FT_Face> faces_;
};

// One rendered glyph: coverage bitmap with its placement.
struct RGlyph {
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> cov;
};

// Returns a copy because FreeType reuses the face's single glyph slot on the next load. Code point
// 0 or a failed load gives an empty glyph with no advance.
RGlyph Render(FT_Face face, uint32_t cp) {
  RGlyph g;
  if (cp == 0) return g;
  FT_UInt idx = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, idx, FT_LOAD_DEFAULT) != 0) return g;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.w = int(bm.width);
  g.h = int(bm.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  // Advances are in 1/64 pixel, and adding 32 rounds to the nearest whole one: 608 is 9.5 pixels
  // and becomes 10.
  g.advance = int((face->glyph->advance.x + 32) >> 6);
  g.cov.resize(size_t(g.w) * size_t(g.h));
  // Source rows are pitch bytes apart, which may exceed the width; the copy is packed without
  // gaps.
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) g.cov[size_t(y * g.w + x)] = bm.buffer[y * bm.pitch + x];
  return g;
}

struct FontSpec {
  const char* name;
  bool bold;
  int px;
  float outline;  // dark rim around the glyphs, pixels
};

plat::FontRecord BuildFont(const FontSpec& spec) {
  FT_Face face = FreeType::Get().Face(spec.bold, spec.px);
  int asc = int((face->size->metrics.ascender + 63) >> 6);
  int desc = int((-face->size->metrics.descender + 63) >> 6);
  // Room for the rim plus one spare pixel on each side: an outline of 1.5 gives a pad of 3.
  int pad = int(std::ceil(spec.outline)) + 1;
  int cellH = asc + desc + 2 * pad;

  RGlyph glyphs[256];
  for (int b = 0; b < 256; ++b) glyphs[b] = Render(face, Cp1250ToUnicode(uint8_t(b)));

  // Shelf packing into a 512 wide atlas.
  const int atlasW = 512;
  int x = 0, y = 0;
  struct Place {
    int x, y, w;
  } place[256] = {};
  for (int b = 0; b < 256; ++b) {
    uint32_t cp = Cp1250ToUnicode(uint8_t(b));
    if (cp == 0) continue;
    // At least as wide as the advance, so a space, which has no bitmap, still gets a cell.
    int w = std::max(glyphs[b].w + 2 * pad, std::max(1, glyphs[b].advance));
    // Starts a new shelf when the cell would cross the right edge: x 490 with width 30 would end
    // at 520, past 512.
    if (x + w > atlasW) {
      x = 0;
      y += cellH;
    }
    place[b] = {x, y, w};
    x += w;
  }
  int atlasH = y + cellH;
  // Rounds the height up to a power of two, for example 300 to 512.
  int h2 = 1;
  while (h2 < atlasH) h2 *= 2;
  atlasH = h2;

  Canvas atlas(atlasW, atlasH);
  plat::FontRecord rec;
  rec.name = spec.name;
  rec.height = cellH;
  for (int b = 0; b < 256; ++b) {
    uint32_t cp = Cp1250ToUnicode(uint8_t(b));
    plat::Glyph& out = rec.glyphs[b];
    if (cp == 0) continue;  // no glyph: control bytes (carriage return included), unassigned
    const RGlyph& g = glyphs[b];
    const Place& p = place[b];
    out.x = int16_t(p.x);
    out.y = int16_t(p.y);
    out.width = int16_t(p.w);
    out.advance = int16_t(g.advance);
    // The cell begins pad pixels before the bitmap, so the offset moves left by the same amount.
    out.offsetX = int16_t(g.w > 0 ? g.left - pad : 0);
    if (g.w == 0) continue;
    // Places every baseline at pad + asc below the cell top, so glyphs of one font line up.
    int gx = p.x + pad, gy = p.y + pad + asc - g.top;
    auto cov = [&](int xx, int yy) -> float {
      int lx = xx - gx, ly = yy - gy;
      // The rim search reads beyond the bitmap, where coverage counts as zero.
      if (lx < 0 || ly < 0 || lx >= g.w || ly >= g.h) return 0.f;
      return g.cov[size_t(ly * g.w + lx)] / 255.f;
    };
    // Dark rim first, then the white glyph over it.
    int r = int(std::ceil(spec.outline));
    for (int yy = p.y; yy < p.y + cellH; ++yy)
      for (int xx = p.x; xx < p.x + p.w; ++xx) {
        float rim = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            float dist = std::sqrt(float(dx * dx + dy * dy));
            if (dist > spec.outline + 0.5f) continue;
            // Full strength up to outline - 0.5, then a one pixel fade. With outline 1.5, distance
            // 1 gives 1, 1.41 gives about 0.59 and 2 gives 0.
            float k = Clamp01(spec.outline + 0.5f - dist);
            rim = std::max(rim, cov(xx + dx, yy + dy) * k);
          }
        float c = cov(xx, yy);
        float* o = atlas.At(xx, yy);
        float ra = rim * 0.75f;
        // Premultiplied: black rim, white glyph over it.
        o[0] = o[1] = o[2] = c;
        o[3] = c + ra * (1 - c);
      }
  }
  rec.atlas = atlas.ToPicture();
  return rec;
}

}  // namespace

void AddFonts(plat::ArchiveWriter& archive) {
  // Index order matters: the game picks fonts by number.
  const FontSpec specs[5] = {
      {"font_text", false, 18, 1.5f},   // 0 body text
      {"font_names", true, 20, 1.5f},   // 1 names, tasks, bonus texts
      {"font_titles", true, 34, 2.f},   // 2 titles
      {"font_scores", true, 24, 1.5f},  // 3 list titles, score and bounty texts, game over
      {"font_small", false, 13, 1.f},   // 4 small labels, frame rate
  };
  for (const FontSpec& s : specs) archive.AddFont(BuildFont(s));
}

// The y argument is the top of the line; the baseline lies asc pixels lower. Bytes without a code
// point draw nothing and do not move the pen.
void DrawText(Canvas& c, const std::string& text, float x, float y, const TextStyle& style,
              const Paint& paint) {
  FT_Face face = FreeType::Get().Face(style.bold, style.pixelHeight);
  int asc = int((face->size->metrics.ascender + 63) >> 6);
  float pen = x;
  for (unsigned char ch : text) {
    RGlyph g = Render(face, Cp1250ToUnicode(ch));
    int gx = int(std::lround(pen)) + g.left, gy = int(std::lround(y)) + asc - g.top;
    for (int ly = 0; ly < g.h; ++ly)
      for (int lx = 0; lx < g.w; ++lx) {
        float cov = g.cov[size_t(ly * g.w + lx)] / 255.f;
        // Paint is sampled at pixel centres in the canvas cell's coordinates, not per glyph, so
        // one gradient runs across the whole string.
        if (cov > 0) c.Plot(gx + lx, gy + ly, cov, paint(gx + lx + 0.5f, gy + ly + 0.5f));
      }
    pen += g.advance;
  }
}

// Adds the same rounded advances that move the pen in DrawText, so right-aligned and centred text
// lands where it was measured.
float TextWidth(const std::string& text, const TextStyle& style) {
  FT_Face face = FreeType::Get().Face(style.bold, style.pixelHeight);
  float w = 0;
  for (unsigned char ch : text) w += Render(face, Cp1250ToUnicode(ch)).advance;
  return w;
}

}  // namespace gen
