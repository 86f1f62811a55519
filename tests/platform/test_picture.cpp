/*
 * Checks the TGA, PNG, JPEG and BMP readers and writers with files built byte by byte, round trips
 * and damaged data. The hand-built files test the readers without relying on the writers. A
 * Picture holds its rows from the top, four bytes a pixel in the order red, green, blue, alpha,
 * whatever order the file uses. A refused decode must return false and leave the output as it was,
 * which several tests check by setting the width to 77 beforehand.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "Files.h"
#include "Picture.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct PictureTemp : ::testing::Test {
  testutil::TempFolder folder;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(folder.Make("picture"));
    dir = folder.Path().string();
  }
  void TearDown() override { folder.Leave(); }
  // Binary mode keeps the bytes as given on platforms that translate line ends. The stream is a
  // temporary, so the file is closed before the path is returned.
  std::string Put(const std::string& name, const Bytes& b) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return path;
  }
  Bytes Get(const std::string& path) {
    std::string s;
    EXPECT_TRUE(plat::ReadWholeFile(path, s));
    return Bytes(s.begin(), s.end());
  }
};

// RGBA of pixel (x, y).
std::array<uint8_t, 4> At(const plat::Picture& p, int x, int y) {
  const uint8_t* px = p.Row(y) + x * 4;
  return {px[0], px[1], px[2], px[3]};
}
using RGBA = std::array<uint8_t, 4>;

// Builds the fixed 18-byte header plus an optional id field. Sizes are stored low byte first, so a
// width of 300 (0x012C) becomes 0x2C, 0x01. Bit 0x20 of desc puts the first row at the top;
// without it rows start at the bottom.
Bytes TgaHeader(int type, int w, int h, int bpp, int desc, int idLength = 0) {
  Bytes b(18, 0);
  b[0] = uint8_t(idLength);
  b[2] = uint8_t(type);
  b[12] = uint8_t(w);
  b[13] = uint8_t(w >> 8);
  b[14] = uint8_t(h);
  b[15] = uint8_t(h >> 8);
  b[16] = uint8_t(bpp);
  b[17] = uint8_t(desc);
  for (int i = 0; i < idLength; ++i) b.push_back('i');
  return b;
}

// A 2 x 2 picture: top row red, green; bottom row blue, white (stored as BGR(A)).
const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// The size is asserted before any pixel is read, because At doesn't check its coordinates.
void ExpectSample(const plat::Picture& p, uint8_t alpha = 255) {
  ASSERT_EQ(p.width, 2);
  ASSERT_EQ(p.height, 2);
  RGBA r = kRed, g = kGreen, b = kBlue, w = kWhite;
  r[3] = g[3] = b[3] = w[3] = alpha;
  EXPECT_EQ(At(p, 0, 0), r);
  EXPECT_EQ(At(p, 1, 0), g);
  EXPECT_EQ(At(p, 0, 1), b);
  EXPECT_EQ(At(p, 1, 1), w);
}

TEST_F(PictureTemp, TgaUncompressedBothOriginsAndDepths) {
  struct Case {
    const char* what;
    int bpp, desc;
  } cases[] = {{"24 bit, bottom-left", 24, 0},
               {"24 bit, top-left", 24, 0x20},
               {"32 bit, bottom-left", 32, 8},
               {"32 bit, top-left", 32, 0x28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The three id bytes lie between header and pixels, so the reader must skip them.
    Bytes b = TgaHeader(2, 2, 2, c.bpp, c.desc, 3);
    bool top = c.desc & 0x20;
    auto px = [&](uint8_t r, uint8_t g, uint8_t bl) {
      b.insert(b.end(), {bl, g, r});
      if (c.bpp == 32) b.push_back(0x80);
    };
    if (top) {
      px(255, 0, 0), px(0, 255, 0), px(0, 0, 255), px(255, 255, 255);
    } else {
      // A bottom-left file stores the bottom row first, so blue and white come before red and
      // green.
      px(0, 0, 255), px(255, 255, 255), px(255, 0, 0), px(0, 255, 0);
    }
    plat::Picture p;
    ASSERT_TRUE(plat::LoadTga(Put("a.tga", b), p));
    ExpectSample(p, c.bpp == 32 ? 0x80 : 255);
    EXPECT_EQ(p.hasAlpha, c.bpp == 32);
  }
}

TEST_F(PictureTemp, TgaRunLengthPacketsMayCrossRows) {
  // 3 x 2, bottom-left origin, 32 bits: a run of 4 yellow crossing into the top row, then a
  // raw packet of two pixels.
  Bytes b = TgaHeader(10, 3, 2, 32, 0x08);
  // In 0x83 the high bit marks a run and the low seven bits hold its length less one: 3 + 1 = 4.
  // Three pixels fill the bottom row and the fourth becomes (0, 0).
  b.insert(b.end(), {0x83, 0, 255, 255, 200});
  // 0x01 has the high bit clear, so 1 + 1 = 2 pixels follow, each as blue, green, red, alpha.
  b.insert(b.end(), {0x01, 255, 0, 0, 10, 0, 0, 255, 20});
  plat::Picture p;
  ASSERT_TRUE(plat::LoadTga(Put("rle.tga", b), p));
  RGBA yellow{255, 255, 0, 200};
  for (int x = 0; x < 3; ++x) EXPECT_EQ(At(p, x, 1), yellow);
  EXPECT_EQ(At(p, 0, 0), yellow);
  EXPECT_EQ(At(p, 1, 0), (RGBA{0, 0, 255, 10}));
  EXPECT_EQ(At(p, 2, 0), (RGBA{255, 0, 0, 20}));
}

TEST_F(PictureTemp, TgaWriterRoundTripsPlainAndRunLength) {
  plat::Picture src;
  src.width = 300;  // longer than one run packet
  src.height = 3;
  src.hasAlpha = true;
  src.pixels.resize(300 * 3 * 4);
  // The first 400 pixels are all sevens, a run that also passes the end of the first row. After
  // that neighbouring pixels differ, so the writer meets data without runs too.
  for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = uint8_t((i / 4 < 400) ? 7 : i);
  for (bool rle : {false, true}) {
    std::string path = dir + (rle ? "/r.tga" : "/p.tga");
    ASSERT_TRUE(plat::WriteTga(path, src, rle));
    Bytes file = Get(path);
    EXPECT_EQ(file[2], rle ? 10 : 2);
    EXPECT_EQ(file[16], 32);
    plat::Picture back;
    ASSERT_TRUE(plat::LoadPicture(path, back));
    EXPECT_EQ(back.pixels, src.pixels);
    EXPECT_TRUE(back.hasAlpha);
  }
  src.hasAlpha = false;
  // Pictures without alpha are written with 24 bits, so every alpha comes back as 255; the source
  // needs the same value for the comparison to hold.
  for (size_t i = 3; i < src.pixels.size(); i += 4) src.pixels[i] = 255;
  ASSERT_TRUE(plat::WriteTga(dir + "/o.tga", src, true));
  EXPECT_EQ(Get(dir + "/o.tga")[16], 24);
  plat::Picture back;
  ASSERT_TRUE(plat::LoadTga(dir + "/o.tga", back));
  EXPECT_EQ(back.pixels, src.pixels);
}

TEST_F(PictureTemp, TgaBrokenFilesAreRefused) {
  Bytes good = TgaHeader(10, 4, 4, 24, 0);
  // Four runs of 4 fill the 16 pixels exactly, with no spare bytes, so each shorter cut below must
  // fail.
  for (int i = 0; i < 4; ++i) good.insert(good.end(), {0x83, 1, 2, 3});
  plat::Picture p;
  ASSERT_TRUE(plat::DecodeTga(good.data(), good.size(), p));
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"colour-mapped type", TgaHeader(1, 2, 2, 8, 0)},
      {"16 bits", TgaHeader(2, 2, 2, 16, 0)},
      {"zero width", TgaHeader(2, 0, 2, 24, 0)},
      {"header only", TgaHeader(2, 2, 2, 24, 0)},
      {"run past the end of the picture",
       [] {
         // 0x85 asks for 5 + 1 = 6 pixels where only 2 fit.
         Bytes b = TgaHeader(10, 2, 1, 24, 0);
         b.insert(b.end(), {0x85, 1, 2, 3});
         return b;
       }()},
      {"id field past the end", TgaHeader(2, 1, 1, 24, 0, 0) /* patched below */},
  };
  // The header now claims 200 id bytes, but the data ends right after it. The index ties this line
  // to the last entry, so new cases must not shift it.
  cases[5].bytes[0] = 200;
  for (const Case& c : cases) {
    p = {};
    p.width = 77;
    EXPECT_FALSE(plat::DecodeTga(c.bytes.data(), c.bytes.size(), p)) << c.what;
    EXPECT_EQ(p.width, 77) << c.what << ": the output must stay untouched";
  }
  for (size_t len = 0; len < good.size(); ++len)
    EXPECT_FALSE(plat::DecodeTga(good.data(), len, p)) << "cut at " << len;
}

// Gives each pixel its own value while both sides stay within 64; beyond that 64 * 4 = 256 wraps
// to 0. Swapped rows, columns or channels therefore show up.
plat::Picture Gradient(int w, int h, bool alpha) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = alpha;
  p.pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.Row(y) + x * 4;
      px[0] = uint8_t(x * 4);
      px[1] = uint8_t(y * 4);
      px[2] = uint8_t(x + y);
      px[3] = alpha ? uint8_t(255 - x) : 255;
    }
  return p;
}

TEST_F(PictureTemp, PngRoundTripWithAndWithoutAlpha) {
  for (bool alpha : {true, false}) {
    plat::Picture src = Gradient(37, 21, alpha);
    std::string path = dir + "/g.png";
    ASSERT_TRUE(plat::WritePng(path, src));
    Bytes file = Get(path);
    ASSERT_GE(file.size(), 26u);
    EXPECT_EQ(Bytes(file.begin() + 1, file.begin() + 4), (Bytes{'P', 'N', 'G'}));
    // Offset 25 follows 8 signature bytes, 8 for the chunk's length and type, 4 each for width and
    // height and 1 for the depth. Type 6 is RGB with alpha, type 2 plain RGB.
    EXPECT_EQ(file[25], alpha ? 6 : 2) << "colour type in the header";
    plat::Picture back;
    ASSERT_TRUE(plat::LoadPicture(path, back));
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    EXPECT_EQ(back.hasAlpha, alpha);
    EXPECT_EQ(back.pixels, src.pixels);
    EXPECT_EQ(plat::EncodePng(src), file);
  }
  EXPECT_TRUE(plat::EncodePng(plat::Picture{}).empty());
}

TEST_F(PictureTemp, PngBrokenFilesAreRefused) {
  Bytes good = plat::EncodePng(Gradient(16, 16, true));
  plat::Picture p;
  // Cuts anywhere before the closing 12-byte IEND chunk lose picture data.
  for (size_t len = 0; len + 12 < good.size(); len += 3) {
    p.width = 77;
    EXPECT_FALSE(plat::DecodePng(good.data(), len, p)) << "cut at " << len;
    EXPECT_EQ(p.width, 77);
  }
  Bytes bad = good;
  bad[40] ^= 0xFF;  // inside the image data: the CRC no longer matches
  EXPECT_FALSE(plat::DecodePng(bad.data(), bad.size(), p));
  EXPECT_FALSE(plat::LoadPng(dir + "/missing.png", p));
  EXPECT_FALSE(plat::LoadPng(Put("text.png", Bytes{'h', 'e', 'l', 'l', 'o'}), p));
}

TEST_F(PictureTemp, JpegRoundTripIsCloseAndOpaque) {
  plat::Picture src;
  src.width = 40;
  src.height = 24;
  src.pixels.resize(40 * 24 * 4);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      uint8_t* px = src.Row(y) + x * 4;
      // The edge at x = 16 falls on a block boundary, so no block mixes the two colours and the
      // tolerance of 8 below is enough.
      bool left = x < 16;  // blocks of flat colour survive JPEG well
      px[0] = left ? 200 : 20;
      px[1] = left ? 40 : 180;
      px[2] = left ? 60 : 90;
      px[3] = 255;
    }
  std::string path = dir + "/s.jpg";
  ASSERT_TRUE(plat::WriteJpeg(path, src, 95));
  plat::Picture back;
  ASSERT_TRUE(plat::LoadPicture(path, back));
  ASSERT_EQ(back.width, 40);
  ASSERT_EQ(back.height, 24);
  EXPECT_FALSE(back.hasAlpha);
  for (auto [x, y] : {std::pair{2, 2}, std::pair{35, 20}}) {
    RGBA want = At(src, x, y), got = At(back, x, y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 8);
    EXPECT_EQ(got[3], 255);
  }
}

TEST_F(PictureTemp, JpegBrokenFilesAreRefused) {
  plat::Picture src = Gradient(32, 32, false);
  ASSERT_TRUE(plat::WriteJpeg(dir + "/g.jpeg", src));
  Bytes good = Get(dir + "/g.jpeg");
  plat::Picture p;
  ASSERT_TRUE(plat::DecodeJpeg(good.data(), good.size(), p));
  // The step grows with the offset, so the first bytes are cut one by one and later data more
  // sparsely. Cuts that lose only the closing two-byte marker are left out, since the picture data
  // is still complete there.
  for (size_t len = 0; len + 2 < good.size(); len += 1 + len / 16) {
    p = {};
    p.width = 77;
    EXPECT_FALSE(plat::DecodeJpeg(good.data(), len, p)) << "cut at " << len;
    EXPECT_EQ(p.width, 77);
  }
  Bytes noise(500, 0xD9);
  EXPECT_FALSE(plat::DecodeJpeg(noise.data(), noise.size(), p));
}

// Assembles a BMP from its parts; the caller pads each pixel row to 4 bytes. A negative height
// means top-down rows and survives the cast: -2 is stored as 0xFFFFFFFE.
Bytes Bmp(int w, int h, int bpp, const Bytes& palette, const Bytes& pixels,
          uint32_t compression = 0, const Bytes& masks = {}) {
  Bytes b;
  auto u16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&](uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  };
  // Pixel data starts after both headers, the masks and the palette; four palette entries give 14
  // + 40 + 16 = 70. The parts must be appended below in this same order or the offset points to
  // the wrong place.
  uint32_t offset = uint32_t(14 + 40 + masks.size() + palette.size());
  b.insert(b.end(), {'B', 'M'});
  u32(uint32_t(offset + pixels.size()));
  u32(0);
  u32(offset);
  u32(40);
  u32(uint32_t(w));
  u32(uint32_t(h));
  u16(1);
  u16(uint32_t(bpp));
  u32(compression);
  u32(uint32_t(pixels.size()));
  u32(2835);
  u32(2835);
  u32(uint32_t(palette.size() / 4));
  u32(0);
  b.insert(b.end(), masks.begin(), masks.end());
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST_F(PictureTemp, BmpDepthsAndOrigins) {
  plat::Picture p;
  // 24 bits, bottom-up, rows padded to 4 bytes.
  Bytes px24 = {255, 0, 0,   255, 255, 255, 0, 0,   // bottom: blue, white
                0,   0, 255, 0,   255, 0,   0, 0};  // top: red, green
  ASSERT_TRUE(plat::LoadBmp(Put("a.bmp", Bmp(2, 2, 24, {}, px24)), p));
  ExpectSample(p);
  EXPECT_FALSE(p.hasAlpha);
  // 32 bits, top-down (negative height).
  Bytes px32 = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  ASSERT_TRUE(plat::LoadPicture(Put("b.bmp", Bmp(2, -2, 32, {}, px32)), p));
  // The fourth byte of each plain 32-bit pixel is 0 here and must not be taken as alpha, so 255 is
  // expected.
  ExpectSample(p);
  // 8 bits with a palette of four.
  Bytes pal = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  // One index per pixel, rows padded to 4 bytes, bottom row first: 2 and 3 are blue and white, 0
  // and 1 red and green.
  Bytes px8 = {2, 3, 0, 0, 0, 1, 0, 0};
  ASSERT_TRUE(plat::LoadBmp(Put("c.bmp", Bmp(2, 2, 8, pal, px8)), p));
  ExpectSample(p);
  // 32 bits with bit fields including alpha.
  Bytes masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
  Bytes pxbf = {0, 0, 255, 0x40, 0, 255, 0, 0x40, 255, 0, 0, 0x40, 255, 255, 255, 0x40};
  ASSERT_TRUE(plat::LoadBmp(Put("d.bmp", Bmp(2, -2, 32, {}, pxbf, 6, masks)), p));
  ExpectSample(p, 0x40);
  EXPECT_TRUE(p.hasAlpha);
  // 16 bits, 5-5-5.
  Bytes px16 = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
  // Each colour has 5 bits, and the full value 31 must widen to 255: 0x7C00 is pure red, 0x7FFF
  // white.
  ASSERT_TRUE(plat::LoadBmp(Put("e.bmp", Bmp(2, -2, 16, {}, px16)), p));
  ExpectSample(p);
}

TEST_F(PictureTemp, BmpBrokenFilesAreRefused) {
  Bytes pal = {0, 0, 255, 0, 0, 255, 0, 0};
  Bytes good = Bmp(3, 3, 8, pal, Bytes(12, 1));
  plat::Picture p;
  ASSERT_TRUE(plat::DecodeBmp(good.data(), good.size(), p));
  for (size_t len = 0; len < good.size(); ++len)
    EXPECT_FALSE(plat::DecodeBmp(good.data(), len, p)) << "cut at " << len;
  // A width of 2^30 at 3 bytes a pixel needs about 3.2 billion bytes a row, more than a signed
  // 32-bit size can hold, while only 12 bytes are present.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"run-length compression", Bmp(3, 3, 8, pal, Bytes(12, 1), 1)},
      {"2 bits", Bmp(3, 3, 2, pal, Bytes(12, 1))},
      {"huge width", Bmp(1 << 30, 1, 24, {}, Bytes(12, 1))},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(plat::DecodeBmp(c.bytes.data(), c.bytes.size(), p)) << c.what;
}

TEST_F(PictureTemp, LoadPictureChoosesByExtensionAndRefusesMissingFiles) {
  plat::Picture src = Gradient(4, 4, true);
  ASSERT_TRUE(plat::WritePng(dir + "/UP.PNG", src));
  plat::Picture p;
  // The extension is matched without regard to case.
  EXPECT_TRUE(plat::LoadPicture(dir + "/UP.PNG", p));
  // A PNG named .tga is read as TGA and refused.
  ASSERT_TRUE(plat::WritePng(dir + "/wrong.tga", src));
  EXPECT_FALSE(plat::LoadPicture(dir + "/wrong.tga", p));
  for (const char* name : {"none.tga", "none.png", "none.jpg", "none.bmp"})
    EXPECT_FALSE(plat::LoadPicture(dir + "/" + name, p)) << name;
  EXPECT_FALSE(plat::WritePng(dir + "/no/folder.png", src));
}

}  // namespace

namespace {

// Damaged headers and data: each decoder either refuses or returns a whole picture.
TEST_F(PictureTemp, CorruptBytesNeverGiveAPartialPicture) {
  plat::Picture src = Gradient(9, 7, true);
  ASSERT_TRUE(plat::WriteTga(dir + "/r.tga", src, true));
  ASSERT_TRUE(plat::WriteJpeg(dir + "/j.jpg", src));
  Bytes pal = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  Bytes masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
  struct Case {
    const char* what;
    bool (*decode)(const uint8_t*, size_t, plat::Picture&);
    Bytes good;
  } cases[] = {
      {"TGA", plat::DecodeTga, Get(dir + "/r.tga")},
      {"PNG", plat::DecodePng, plat::EncodePng(src)},
      {"JPEG", plat::DecodeJpeg, Get(dir + "/j.jpg")},
      {"BMP 8 bits", plat::DecodeBmp, Bmp(3, 3, 8, pal, Bytes(12, 2))},
      {"BMP bit fields", plat::DecodeBmp, Bmp(2, 2, 32, {}, Bytes(16, 9), 6, masks)},
  };
  // A fixed start and a generator of its own make every run damage the same places, so a failure
  // can be repeated.
  uint32_t state = 7;
  for (const Case& c : cases) {
    for (int round = 0; round < 400; ++round) {
      Bytes bad = c.good;
      for (int k = 0; k < 2; ++k) {
        state = state * 1103515245u + 12345u;
        bad[(state >> 8) % bad.size()] = uint8_t(state >> 24);
      }
      plat::Picture p;
      // Success is allowed, since damage may only change a colour, but then the sizes must be
      // positive and the buffer must match them. Widening to size_t before multiplying keeps the
      // expected size from overflowing int.
      if (c.decode(bad.data(), bad.size(), p)) {
        ASSERT_GT(p.width, 0) << c.what;
        ASSERT_GT(p.height, 0) << c.what;
        ASSERT_EQ(p.pixels.size(), size_t(p.width) * size_t(p.height) * 4) << c.what;
      }
    }
  }
}

}  // namespace
