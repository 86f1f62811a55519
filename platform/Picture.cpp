/*
 * Converts between image files and RGBA pictures. Each Load function reads the whole file and
 * passes its bytes to the matching decoder, and LoadPicture chooses by extension. The decoders
 * check the header's dimensions before allocating pixels, build the picture apart from the result
 * and move it into out only on success. The writers first refuse a picture whose buffer does not
 * match its dimensions, then encode in memory and hand the finished bytes to WriteFileAtomic. The
 * JPEG code leaves libjpeg errors by longjmp, so its working state lives in structs owned by the
 * caller.
 */
#include "Picture.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Files.h"
#include "Strings.h"

namespace plat {

namespace {

// Dimensions beyond these come only from broken headers.
constexpr int kMaxSide = 16384;
// 67108864 pixels, or 256 MiB as RGBA. This limits the area more tightly than the side does: 8192
// x 8192 just passes, 16384 x 16384 does not.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// The 64-bit parameters let header values beyond the int range arrive unchanged, and the sides are
// tested before the product is formed.
bool SizeOk(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
         uint64_t(w) * uint64_t(h) <= kMaxPixels;
}

uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
// Built byte by byte, so the data needs no alignment. Each byte is widened to unsigned first,
// since shifting a promoted int by 24 could reach the sign bit.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool LoadWith(bool (*decode)(const uint8_t*, size_t, Picture&), const std::string& path,
              Picture& out) {
  std::string data;
  if (!ReadWholeFile(path, data)) return false;
  return decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out);
}

// The result includes the dot. A dot before the last slash belongs to a directory, so
// "pics.old/photo" has no extension.
std::string LowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerCase(path.substr(dot));
}

// The writers index pixels by width and height with no further checks, so the buffer must have
// exactly 4 bytes for each pixel.
bool PictureOk(const Picture& pic) {
  return SizeOk(pic.width, pic.height) &&
         pic.pixels.size() == size_t(pic.width) * size_t(pic.height) * 4;
}

// ---- TGA ----

struct TgaWriter {
  std::vector<uint8_t> out;
  // TGA stores blue, green, red and then alpha, so the RGBA source is swapped here.
  void Pixel(const uint8_t* rgba, int bytes) {
    out.push_back(rgba[2]);
    out.push_back(rgba[1]);
    out.push_back(rgba[0]);
    if (bytes == 4) out.push_back(rgba[3]);
  }
};

// ---- JPEG ----

struct JpegError {
  // Must stay the first member: the callbacks get a pointer to mgr and cast it back to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  bool warned = false;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// goes back to the setjmp of the running encode or decode, which must still be active.
void JpegErrorExit(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
  // Warnings mean corrupt or truncated data; such a picture is refused.
  if (level < 0) reinterpret_cast<JpegError*>(cinfo->err)->warned = true;
}

// Replaces the default handler, which prints to stderr.
void JpegSilent(j_common_ptr) {}

struct JpegDecodeState {
  jpeg_decompress_struct cinfo;
  JpegError err;
  Picture pic;
  std::vector<uint8_t> row;
};

// No C++ object is created or destroyed between setjmp and a possible longjmp: everything
// lives in the caller's state.
bool JpegDecodeInto(JpegDecodeState& st, const uint8_t* data, size_t size) {
  // jpeg_std_error fills in every handler, so the replacements below must come after it. The error
  // manager has to be in place before the create call, which can itself fail.
  st.cinfo.err = jpeg_std_error(&st.err.mgr);
  st.err.mgr.error_exit = JpegErrorExit;
  st.err.mgr.emit_message = JpegMessage;
  st.err.mgr.output_message = JpegSilent;
  // Reached a second time, with a non-zero value, when JpegErrorExit jumps here from any libjpeg
  // call below.
  if (setjmp(st.err.jump)) {
    jpeg_destroy_decompress(&st.cinfo);
    return false;
  }
  jpeg_create_decompress(&st.cinfo);
  // libjpeg reads straight from the caller's bytes, which must stay valid until decoding ends.
  jpeg_mem_src(&st.cinfo, data, (unsigned long)size);
  if (jpeg_read_header(&st.cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&st.cinfo);
    return false;
  }
  // The size is checked before jpeg_start_decompress allocates its working memory. Four-component
  // colour is refused because the loop below unpacks three bytes per pixel.
  if (!SizeOk(st.cinfo.image_width, st.cinfo.image_height) ||
      st.cinfo.jpeg_color_space == JCS_CMYK || st.cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&st.cinfo);
    return false;
  }
  // jpeg_read_header sets a default output colour space, so this choice must come after it and
  // before decompression starts.
  st.cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&st.cinfo);
  if (st.cinfo.output_components != 3) {
    jpeg_destroy_decompress(&st.cinfo);
    return false;
  }
  st.pic.width = int(st.cinfo.output_width);
  st.pic.height = int(st.cinfo.output_height);
  // Filling with 255 makes every pixel opaque; the loop below then writes only red, green and
  // blue.
  st.pic.pixels.assign(size_t(st.pic.width) * size_t(st.pic.height) * 4, 255);
  st.row.resize(size_t(st.pic.width) * 3);
  while (st.cinfo.output_scanline < st.cinfo.output_height && !st.err.warned) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    int y = int(st.cinfo.output_scanline);
    JSAMPROW rows[1] = {st.row.data()};
    if (jpeg_read_scanlines(&st.cinfo, rows, 1) != 1) break;
    uint8_t* dst = st.pic.Row(y);
    for (int x = 0; x < st.pic.width; ++x) {
      dst[x * 4 + 0] = st.row[size_t(x) * 3 + 0];
      dst[x * 4 + 1] = st.row[size_t(x) * 3 + 1];
      dst[x * 4 + 2] = st.row[size_t(x) * 3 + 2];
    }
  }
  bool complete = st.cinfo.output_scanline == st.cinfo.output_height && !st.err.warned;
  // Finishing is allowed only once all rows have been read; otherwise destroying the object is
  // enough. Finishing reads on to the end marker and can still raise a warning, hence the second
  // test of warned in the return.
  if (complete) jpeg_finish_decompress(&st.cinfo);
  jpeg_destroy_decompress(&st.cinfo);
  return complete && !st.err.warned;
}

struct JpegEncodeState {
  jpeg_compress_struct cinfo;
  JpegError err;
  // Starts null so that jpeg_mem_dest allocates the output buffer itself.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row;
};

bool JpegEncodeInto(JpegEncodeState& st, const Picture& pic, int quality) {
  st.cinfo.err = jpeg_std_error(&st.err.mgr);
  st.err.mgr.error_exit = JpegErrorExit;
  st.err.mgr.output_message = JpegSilent;
  if (setjmp(st.err.jump)) {
    jpeg_destroy_compress(&st.cinfo);
    return false;
  }
  jpeg_create_compress(&st.cinfo);
  jpeg_mem_dest(&st.cinfo, &st.buffer, &st.size);
  st.cinfo.image_width = JDIMENSION(pic.width);
  st.cinfo.image_height = JDIMENSION(pic.height);
  st.cinfo.input_components = 3;
  st.cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also install their own
  // quantisation tables, so the quality has to be set afterwards.
  jpeg_set_defaults(&st.cinfo);
  jpeg_set_quality(&st.cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&st.cinfo, TRUE);
  st.row.resize(size_t(pic.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Alpha is dropped as each row
  // is packed to three bytes per pixel.
  while (st.cinfo.next_scanline < st.cinfo.image_height) {
    const uint8_t* src = pic.Row(int(st.cinfo.next_scanline));
    for (int x = 0; x < pic.width; ++x) {
      st.row[size_t(x) * 3 + 0] = src[x * 4 + 0];
      st.row[size_t(x) * 3 + 1] = src[x * 4 + 1];
      st.row[size_t(x) * 3 + 2] = src[x * 4 + 2];
    }
    JSAMPROW rows[1] = {st.row.data()};
    jpeg_write_scanlines(&st.cinfo, rows, 1);
  }
  jpeg_finish_compress(&st.cinfo);
  jpeg_destroy_compress(&st.cinfo);
  return true;
}

// ---- BMP ----

int MaskShift(uint32_t mask) {
  // Counts the zero bits below the lowest set bit: 0x03E0 gives 5. An empty mask gives 32, too far
  // to shift by, which is why Channel handles it first.
  int s = 0;
  while (s < 32 && !(mask & (1u << s))) ++s;
  return s;
}
// Counts the unbroken run of set bits from shift upwards: 0x03E0 with shift 5 gives 5.
int MaskBits(uint32_t mask, int shift) {
  int n = 0;
  while (shift + n < 32 && (mask & (1u << (shift + n)))) ++n;
  return n;
}
uint8_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = MaskShift(mask), bits = MaskBits(mask, shift);
  uint32_t c = (v & mask) >> shift;
  // Shifting a 32-bit value by 32 is undefined, so a full-width mask gets its maximum directly.
  uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  // Scales to 0..255 with rounding; 64 bits are needed because c can fill 32. For a five-bit
  // channel max is 31, so 16 becomes (16 * 255 + 15) / 31 = 132 and 31 becomes 255.
  return uint8_t((uint64_t(c) * 255 + max / 2) / max);
}

}  // namespace

// Works in two passes: the pixels are unpacked in file order into a plain buffer, then placed row
// by row with their channels reordered. Run-length packets can therefore cross row ends without
// special handling.
bool DecodeTga(const uint8_t* data, size_t size, Picture& out) {
  if (!data || size < 18) return false;
  int idLength = data[0], mapType = data[1], type = data[2];
  int mapLength = Le16(data + 5), mapEntryBits = data[7];
  int width = Le16(data + 12), height = Le16(data + 14);
  int bpp = data[16], desc = data[17];
  // Types 2 and 3 are raw colour and raw grey; 10 and 11 are their run-length forms. Colour-mapped
  // types are refused.
  bool rle = type == 10 || type == 11;
  bool gray = type == 3 || type == 11;
  if (type != 2 && type != 10 && type != 3 && type != 11) return false;
  if (mapType > 1) return false;
  if (gray ? bpp != 8 : (bpp != 24 && bpp != 32)) return false;
  if (!SizeOk(width, height)) return false;
  size_t pos = 18 + size_t(idLength);
  // A colour map can be present even though these types do not use it, so it is skipped. Entry
  // sizes round up to whole bytes: 256 entries of 15 bits take 512 bytes.
  if (mapType == 1) pos += size_t(mapLength) * size_t((mapEntryBits + 7) / 8);
  if (pos > size) return false;
  int bytes = bpp / 8;
  size_t count = size_t(width) * size_t(height);
  // A file too short for its pixels is refused before they are allocated: raw data needs every
  // pixel, run-length data at least one packet (head and one pixel) per 128 pixels.
  size_t left = size - pos;
  if (!rle && left / size_t(bytes) < count) return false;
  // For example, 300 pixels of 24 bits need at least (300 + 127) / 128 = 3 packets of 4 bytes.
  if (rle && left / size_t(1 + bytes) < (count + 127) / 128) return false;
  // Pixels in file order first, then placed by the origin bits.
  std::vector<uint8_t> raw(count * size_t(bytes));
  if (!rle) {
    std::memcpy(raw.data(), data + pos, raw.size());
  } else {
    size_t done = 0;
    while (done < count) {
      if (pos >= size) return false;
      uint8_t head = data[pos++];
      // The low seven bits hold the count less one and the top bit marks a repeat: 0x83 repeats
      // the next pixel 4 times, 0x03 is followed by 4 separate pixels.
      size_t n = size_t(head & 0x7F) + 1;
      // A packet that runs past the last pixel would write beyond raw, so the file is refused.
      if (n > count - done) return false;
      if (head & 0x80) {
        // pos never exceeds size here, so the subtraction cannot wrap.
        if (size - pos < size_t(bytes)) return false;
        for (size_t i = 0; i < n; ++i)
          std::memcpy(raw.data() + (done + i) * size_t(bytes), data + pos, size_t(bytes));
        pos += size_t(bytes);
      } else {
        size_t len = n * size_t(bytes);
        if (size - pos < len) return false;
        std::memcpy(raw.data() + done * size_t(bytes), data + pos, len);
        pos += len;
      }
      done += n;
    }
  }
  // Without this bit the first row in the file is the bottom one: with height 4, file row 0 goes
  // to picture row 3.
  bool topDown = (desc & 0x20) != 0;
  bool rightToLeft = (desc & 0x10) != 0;
  Picture pic;
  pic.width = width;
  pic.height = height;
  // Follows the pixel size alone; the alpha bit count in the descriptor is not consulted.
  pic.hasAlpha = bytes == 4;
  pic.pixels.resize(count * 4);
  for (int fy = 0; fy < height; ++fy) {
    int y = topDown ? fy : height - 1 - fy;
    uint8_t* dst = pic.Row(y);
    for (int fx = 0; fx < width; ++fx) {
      int x = rightToLeft ? width - 1 - fx : fx;
      const uint8_t* s = raw.data() + (size_t(fy) * size_t(width) + size_t(fx)) * size_t(bytes);
      uint8_t* d = dst + size_t(x) * 4;
      if (gray) {
        d[0] = d[1] = d[2] = s[0];
        d[3] = 255;
      } else {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = bytes == 4 ? s[3] : 255;
      }
    }
  }
  out = std::move(pic);
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, Picture& out) {
  if (!data || size < 8) return false;
  png_image img;
  // libpng's simplified API needs a zeroed struct with its version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    png_image_free(&img);
    return false;
  }
  if (!SizeOk(img.width, img.height)) {
    png_image_free(&img);
    return false;
  }
  // Read before the next line replaces the file's own format with the requested one.
  bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.format = PNG_FORMAT_RGBA;
  Picture pic;
  pic.width = int(img.width);
  pic.height = int(img.height);
  pic.hasAlpha = alpha;
  pic.pixels.resize(size_t(pic.width) * size_t(pic.height) * 4);
  // A row stride of 0 means tightly packed rows, top row first, which is the layout of Picture.
  if (!png_image_finish_read(&img, nullptr, pic.pixels.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  png_image_free(&img);
  out = std::move(pic);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Picture& out) {
  if (!data || size < 4) return false;
  // Kept on the heap and owned here, so the pixel buffers are released on return even after a
  // longjmp inside the decode.
  auto st = std::make_unique<JpegDecodeState>();
  if (!JpegDecodeInto(*st, data, size)) return false;
  out = std::move(st->pic);
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Picture& out) {
  // 26 bytes are the 14-byte file header plus the smallest info header of 12, so the fixed reads
  // below stay in range.
  if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t pixelOffset = Le32(data + 10);
  uint32_t headerSize = Le32(data + 14);
  if (headerSize < 12 || headerSize > size - 14) return false;
  const uint8_t* h = data + 14;
  int64_t width, height;
  int bpp;
  uint32_t compression = 0, colorsUsed = 0;
  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  size_t paletteEntry = 4;
  // The 12-byte header has 16-bit dimensions and palette entries of 3 bytes instead of 4.
  if (headerSize == 12) {
    width = Le16(h + 4);
    height = int16_t(Le16(h + 6));
    bpp = Le16(h + 10);
    paletteEntry = 3;
  } else {
    // The fields read below extend to byte 36 of the info header, so sizes between 12 and 40 are
    // refused.
    if (headerSize < 40) return false;
    width = int32_t(Le32(h + 4));
    height = int32_t(Le32(h + 8));
    bpp = Le16(h + 14);
    compression = Le32(h + 16);
    colorsUsed = Le32(h + 32);
    if (compression == 3 || compression == 6) {
      // Masks follow a 40-byte header, or sit inside a larger one.
      size_t maskAt = 14 + 40;
      // An alpha mask is read for compression 6 or when the header is long enough to hold a fourth
      // mask; otherwise aMask stays 0 and the picture is opaque.
      size_t maskCount = compression == 6 || headerSize >= 56 ? 4 : 3;
      if (maskAt + maskCount * 4 > size) return false;
      rMask = Le32(data + maskAt);
      gMask = Le32(data + maskAt + 4);
      bMask = Le32(data + maskAt + 8);
      if (maskCount == 4) aMask = Le32(data + maskAt + 12);
    } else if (compression != 0) {
      return false;  // run-length and embedded formats are not read
    }
  }
  // A negative height means the top row comes first. Being 64 bits wide, height can be negated
  // even at the lowest 32-bit value.
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeOk(width, height)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32) return false;
  // Uncompressed 16-bit pixels carry no masks in the file; they hold five bits per channel, with
  // the top bit unused.
  if (bpp == 16 && compression == 0) {
    rMask = 0x7C00;
    gMask = 0x03E0;
    bMask = 0x001F;
  }
  // Palette.
  std::vector<uint8_t> palette;
  if (bpp <= 8) {
    // A count of zero means the full palette for the depth, such as 16 entries for 4 bits.
    uint32_t entries = colorsUsed ? colorsUsed : (1u << bpp);
    if (entries > 256) return false;
    size_t palAt = 14 + size_t(headerSize);
    if (compression == 3) palAt += 12;
    if (palAt + entries * paletteEntry > size) return false;
    // Always 256 entries, so a pixel index beyond those the file defines reads black instead of
    // running past the end.
    palette.assign(256 * 3, 0);
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t* p = data + palAt + i * paletteEntry;
      palette[i * 3 + 0] = p[2];
      palette[i * 3 + 1] = p[1];
      palette[i * 3 + 2] = p[0];
    }
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and take (120 +
  // 31) / 32 * 4 = 16.
  size_t stride = ((size_t(width) * size_t(bpp) + 31) / 32) * 4;
  // Dividing by the stride avoids an overflowing product; the stride is at least 4 because the
  // width is positive.
  if (pixelOffset > size || (size - pixelOffset) / stride < size_t(height)) return false;
  Picture pic;
  pic.width = int(width);
  pic.height = int(height);
  pic.hasAlpha = aMask != 0;
  pic.pixels.resize(size_t(width) * size_t(height) * 4);
  for (int fy = 0; fy < pic.height; ++fy) {
    const uint8_t* src = data + pixelOffset + size_t(fy) * stride;
    uint8_t* dst = pic.Row(topDown ? fy : pic.height - 1 - fy);
    for (int x = 0; x < pic.width; ++x) {
      uint8_t* d = dst + size_t(x) * 4;
      d[3] = 255;
      if (bpp <= 8) {
        size_t bit = size_t(x) * size_t(bpp);
        // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12, so it is
        // byte 1 shifted by 8 - 4 - 4 = 0, the low half.
        int idx = (src[bit / 8] >> (8 - bpp - int(bit % 8))) & ((1 << bpp) - 1);
        d[0] = palette[size_t(idx) * 3];
        d[1] = palette[size_t(idx) * 3 + 1];
        d[2] = palette[size_t(idx) * 3 + 2];
      } else if (bpp == 24 || (bpp == 32 && compression == 0)) {
        // The fourth byte of an uncompressed 32-bit pixel is ignored, so alpha keeps the 255 set
        // above.
        const uint8_t* s = src + size_t(x) * size_t(bpp / 8);
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      } else {
        uint32_t v = bpp == 16 ? Le16(src + size_t(x) * 2) : Le32(src + size_t(x) * 4);
        d[0] = Channel(v, rMask);
        d[1] = Channel(v, gMask);
        d[2] = Channel(v, bMask);
        if (aMask) d[3] = Channel(v, aMask);
      }
    }
  }
  out = std::move(pic);
  return true;
}

bool LoadTga(const std::string& path, Picture& out) {
  return LoadWith(DecodeTga, path, out);
}
bool LoadPng(const std::string& path, Picture& out) {
  return LoadWith(DecodePng, path, out);
}
bool LoadJpeg(const std::string& path, Picture& out) {
  return LoadWith(DecodeJpeg, path, out);
}
bool LoadBmp(const std::string& path, Picture& out) {
  return LoadWith(DecodeBmp, path, out);
}

// Only the name decides, with no second try: JPEG data in a file named .png fails.
bool LoadPicture(const std::string& path, Picture& out) {
  std::string ext = LowerExtension(path);
  if (ext == ".tga") return LoadTga(path, out);
  if (ext == ".png") return LoadPng(path, out);
  if (ext == ".jpg" || ext == ".jpeg") return LoadJpeg(path, out);
  return LoadBmp(path, out);
}

std::vector<uint8_t> EncodePng(const Picture& pic) {
  if (!PictureOk(pic)) return {};
  std::vector<uint8_t> rgb;
  const void* buffer = pic.pixels.data();
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(pic.width);
  img.height = png_uint_32(pic.height);
  img.format = PNG_FORMAT_RGBA;
  // A picture without alpha is stored as RGB, so whatever its alpha bytes hold is lost.
  if (!pic.hasAlpha) {
    img.format = PNG_FORMAT_RGB;
    rgb.resize(size_t(pic.width) * size_t(pic.height) * 3);
    for (size_t i = 0, n = size_t(pic.width) * size_t(pic.height); i < n; ++i) {
      rgb[i * 3] = pic.pixels[i * 4];
      rgb[i * 3 + 1] = pic.pixels[i * 4 + 1];
      rgb[i * 3 + 2] = pic.pixels[i * 4 + 2];
    }
    buffer = rgb.data();
  }
  png_alloc_size_t size = 0;
  // With a null buffer this call only reports the size needed; the second call writes the data,
  // and the vector is then trimmed to the size returned.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, buffer, 0, nullptr) || size == 0)
    return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, buffer, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool WritePng(const std::string& path, const Picture& pic) {
  std::vector<uint8_t> data = EncodePng(pic);
  // An empty result means encoding failed, and the target file is then left alone.
  return !data.empty() && WriteFileAtomic(path, data.data(), data.size());
}

bool WriteTga(const std::string& path, const Picture& pic, bool rle) {
  if (!PictureOk(pic) || pic.width > 65535 || pic.height > 65535) return false;
  int bytes = pic.hasAlpha ? 4 : 3;
  TgaWriter w;
  uint8_t header[18] = {};
  header[2] = rle ? 10 : 2;
  header[12] = uint8_t(pic.width & 0xFF);
  header[13] = uint8_t(pic.width >> 8);
  header[14] = uint8_t(pic.height & 0xFF);
  header[15] = uint8_t(pic.height >> 8);
  header[16] = uint8_t(bytes * 8);
  header[17] = uint8_t(pic.hasAlpha ? 8 : 0);  // bottom-left origin, alpha bits
  w.out.assign(header, header + 18);
  for (int fy = 0; fy < pic.height; ++fy) {
    // The header declares a bottom-left origin, so the picture's last row is written first.
    const uint8_t* row = pic.Row(pic.height - 1 - fy);
    if (!rle) {
      for (int x = 0; x < pic.width; ++x) w.Pixel(row + size_t(x) * 4, bytes);
      continue;
    }
    // Packets stay within a row.
    int x = 0;
    // Without alpha only three bytes are compared, so differences in the unwritten fourth byte do
    // not break a run.
    auto same = [&](int a, int b) {
      return std::memcmp(row + size_t(a) * 4, row + size_t(b) * 4, size_t(bytes == 4 ? 4 : 3)) == 0;
    };
    while (x < pic.width) {
      // The packet head holds the count less one in seven bits, hence the limit of 128. A run of 5
      // gets the head 0x84.
      int run = 1;
      while (x + run < pic.width && run < 128 && same(x, x + run)) ++run;
      if (run >= 2) {
        w.out.push_back(uint8_t(0x80 | (run - 1)));
        w.Pixel(row + size_t(x) * 4, bytes);
        x += run;
        continue;
      }
      // Separate pixels are gathered until the next one would start a run. A B C C C becomes a
      // packet of two (head 0x01) and a run of three (head 0x82).
      int lit = 1;
      while (x + lit < pic.width && lit < 128 &&
             !(x + lit + 1 < pic.width && same(x + lit, x + lit + 1)))
        ++lit;
      w.out.push_back(uint8_t(lit - 1));
      for (int i = 0; i < lit; ++i) w.Pixel(row + size_t(x + i) * 4, bytes);
      x += lit;
    }
  }
  return WriteFileAtomic(path, w.out.data(), w.out.size());
}

bool WriteJpeg(const std::string& path, const Picture& pic, int quality) {
  if (!PictureOk(pic)) return false;
  auto st = std::make_unique<JpegEncodeState>();
  bool ok = JpegEncodeInto(*st, pic, quality);
  // The file is written only after the whole picture has been encoded.
  ok = ok && st->buffer && st->size > 0 && WriteFileAtomic(path, st->buffer, st->size);
  std::free(st->buffer);
  return ok;
}

}  // namespace plat
