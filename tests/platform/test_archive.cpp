/*
 * Writes small archives to a temporary folder and reads them back, first whole and then damaged,
 * to pin down the format and its error handling. WriteSample builds four records through
 * ArchiveWriter, Bytes and Put take the file out and put an altered copy back, and an
 * ArchiveReader judges the result. Open checks the header and the table, so bad offsets and counts
 * there are refused at once, while damage inside a record shows only when that record is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Archive.h"
#include "Files.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

plat::Picture Pattern(int w, int h, bool alpha, uint8_t seed) {
  plat::Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = alpha;
  p.pixels.resize(size_t(w) * size_t(h) * 4);
  // Stepping by 7 runs through all 256 byte values before repeating, so shifted or swapped data
  // shows; the seed sets the pictures apart.
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i * 7 + seed);
  return p;
}

struct ArchiveTemp : ::testing::Test {
  testutil::TempFolder folder;
  std::string dir, path;
  void SetUp() override {
    ASSERT_TRUE(folder.Make("archive"));
    dir = folder.Path().string();
    path = dir + "/database.vtdb";
  }
  void TearDown() override { folder.Leave(); }

  // Three images and a font, interleaved, so order matters.
  void WriteSample() {
    // The tests rely on these positions: 0 Cursor, 1 Font1, 2 bar, 3 Bar. The last two names
    // differ only in case and must stay separate records.
    plat::ArchiveWriter w;
    w.AddImage({"Cursor", 32, 32, Pattern(64, 32, true, 1)});
    auto font = std::make_unique<plat::FontRecord>();
    font->name = "Font1";
    font->height = 12;
    font->atlas = Pattern(128, 64, true, 9);
    font->glyphs['A'] = {10, 20, 8, 9, -1};
    font->glyphs[0xE8] = {0, 0, 7, 7, 0};  // Windows-1250 c with caron
    w.AddFont(*font);
    w.AddImage({"bar", 16, 8, Pattern(16, 8, false, 3)});
    w.AddImage({"Bar", 1, 1, Pattern(1, 1, true, 5)});
    ASSERT_TRUE(w.Save(path));
  }
  std::string Bytes() {
    std::string s;
    EXPECT_TRUE(plat::ReadWholeFile(path, s));
    return s;
  }
  void Put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
};

TEST_F(ArchiveTemp, RoundTripKeepsOrderNamesKindsAndContents) {
  WriteSample();
  plat::ArchiveReader r;
  ASSERT_EQ(r.Open(path), 0);
  ASSERT_EQ(r.RecordCount(), 4);
  EXPECT_EQ(r.RecordName(0), "Cursor");
  EXPECT_EQ(r.RecordName(1), "Font1");
  EXPECT_EQ(r.RecordName(2), "bar");
  EXPECT_EQ(r.RecordName(3), "Bar");
  EXPECT_EQ(r.Kind(0), plat::RecordKind::Image);
  EXPECT_EQ(r.Kind(1), plat::RecordKind::Font);

  plat::ImageRecord img;
  ASSERT_EQ(r.ReadImage(0, img), 0);
  EXPECT_EQ(img.name, "Cursor");
  EXPECT_EQ(img.patternWidth, 32);
  EXPECT_EQ(img.patternHeight, 32);
  EXPECT_EQ(img.picture.width, 64);
  EXPECT_EQ(img.picture.height, 32);
  EXPECT_TRUE(img.picture.hasAlpha);
  EXPECT_EQ(img.picture.pixels, Pattern(64, 32, true, 1).pixels);

  // The same img is read into again, so the name, the alpha flag and the pixels of the first read
  // must all be replaced.
  ASSERT_EQ(r.ReadImage(2, img), 0);
  EXPECT_EQ(img.name, "bar");
  EXPECT_FALSE(img.picture.hasAlpha);
  EXPECT_EQ(img.picture.pixels, Pattern(16, 8, false, 3).pixels);

  auto font = std::make_unique<plat::FontRecord>();
  ASSERT_EQ(r.ReadFont(1, *font), 0);
  EXPECT_EQ(font->name, "Font1");
  EXPECT_EQ(font->height, 12);
  EXPECT_EQ(font->glyphs['A'].x, 10);
  EXPECT_EQ(font->glyphs['A'].y, 20);
  EXPECT_EQ(font->glyphs['A'].width, 8);
  EXPECT_EQ(font->glyphs['A'].advance, 9);
  EXPECT_EQ(font->glyphs['A'].offsetX, -1);
  EXPECT_EQ(font->glyphs[0xE8].width, 7);
  EXPECT_EQ(font->glyphs['B'].width, 0);
  EXPECT_EQ(font->atlas.pixels, Pattern(128, 64, true, 9).pixels);
}

TEST_F(ArchiveTemp, WrongIndexOrKindIsAnErrorCode) {
  WriteSample();
  plat::ArchiveReader r;
  ASSERT_EQ(r.Open(path), 0);
  plat::ImageRecord img;
  auto font = std::make_unique<plat::FontRecord>();
  EXPECT_LT(r.ReadImage(-1, img), 0);
  // One past the last of the four records.
  EXPECT_LT(r.ReadImage(4, img), 0);
  EXPECT_LT(r.ReadImage(1, img), 0);
  EXPECT_LT(r.ReadFont(0, *font), 0);
  // Wrapped in std::string so that the texts are compared, not the pointers.
  EXPECT_NE(std::string(plat::ArchiveErrorText(r.ReadImage(1, img))),
            plat::ArchiveErrorText(r.ReadImage(9, img)));
}

TEST_F(ArchiveTemp, EmptyArchiveAndRefusedRecords) {
  plat::ArchiveWriter empty;
  ASSERT_TRUE(empty.Save(path));
  plat::ArchiveReader r;
  ASSERT_EQ(r.Open(path), 0);
  EXPECT_EQ(r.RecordCount(), 0);
  // A record without a picture is not written at all.
  plat::ArchiveWriter bad;
  bad.AddImage({"nothing", 8, 8, {}});
  // The refusal shows in the result of Save, and a failed Save must leave no file.
  EXPECT_FALSE(bad.Save(dir + "/bad.vtdb"));
  plat::ArchiveWriter noPattern;
  noPattern.AddImage({"flat", 0, 8, Pattern(8, 8, true, 0)});
  EXPECT_FALSE(noPattern.Save(dir + "/bad.vtdb"));
  EXPECT_FALSE(plat::FileExists(dir + "/bad.vtdb"));
}

TEST_F(ArchiveTemp, MissingOrForeignFileIsAnError) {
  plat::ArchiveReader r;
  EXPECT_LT(r.Open(dir + "/none.vtdb"), 0);
  Put("");
  EXPECT_LT(r.Open(path), 0);
  Put("GIF89a this is not an archive at all");
  EXPECT_LT(r.Open(path), 0);
  EXPECT_EQ(r.RecordCount(), 0);
  for (int code = -1; code >= -7; --code)
    EXPECT_STRNE(plat::ArchiveErrorText(code), plat::ArchiveErrorText(0));
}

TEST_F(ArchiveTemp, EveryTruncationIsRefusedOrReadsCleanly) {
  WriteSample();
  std::string good = Bytes();
  // Tries each length up to 64, then takes wider steps: a length of 640 would be followed by 651.
  for (size_t len = 0; len < good.size(); len += 1 + len / 64) {
    Put(good.substr(0, len));
    plat::ArchiveReader r;
    if (r.Open(path) != 0) continue;
    // The table sits at the end, so a cut file never opens.
    ADD_FAILURE() << "truncated archive of " << len << " bytes opened";
  }
}

TEST_F(ArchiveTemp, CorruptBytesGiveErrorCodesNeverCrash) {
  WriteSample();
  std::string good = Bytes();
  // Flip each byte in turn (sampled), then try to read every record.
  for (size_t at = 0; at < good.size(); at += 1 + at / 32) {
    std::string bad = good;
    // Turning over four bits gives a different byte whatever it was.
    bad[at] = char(bad[at] ^ 0x5A);
    Put(bad);
    plat::ArchiveReader r;
    if (r.Open(path) != 0) continue;
    // The results are not checked, since a flipped byte may leave a record readable; getting
    // through without a crash is the test.
    for (int i = 0; i < r.RecordCount(); ++i) {
      plat::ImageRecord img;
      auto font = std::make_unique<plat::FontRecord>();
      if (r.Kind(i) == plat::RecordKind::Image)
        r.ReadImage(i, img);
      else
        r.ReadFont(i, *font);
    }
  }
}

TEST_F(ArchiveTemp, DamagedRecordFailsAloneAndOthersStillRead) {
  WriteSample();
  std::string bytes = Bytes();
  // The first record's stream starts right after the 16-byte header; spoil its middle.
  for (size_t i = 40; i < 60; ++i) bytes[i] = char(0xFF);
  Put(bytes);
  plat::ArchiveReader r;
  // The table is untouched, so Open succeeds and only reading the first record finds the damage.
  ASSERT_EQ(r.Open(path), 0);
  plat::ImageRecord img;
  EXPECT_LT(r.ReadImage(0, img), 0);
  EXPECT_EQ(r.ReadImage(2, img), 0);
  EXPECT_EQ(img.name, "bar");
}

TEST_F(ArchiveTemp, TableOffsetsOutsideTheFileAreRefused) {
  WriteSample();
  std::string good = Bytes();
  // Low byte first, as the file stores its numbers: 1000 goes in as E8 03 00 00.
  auto setU32 = [](std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
  };
  // Bytes 8 to 11 of the header hold the record count, 12 to 15 the offset of the table.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"record count too high", 8, 1000},
      {"record count huge", 8, 0xFFFFFFFF},
      {"table offset past the end", 12, 0xFFFFFF00},
      {"table offset inside the header", 12, 3},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    setU32(bad, c.at, c.value);
    Put(bad);
    plat::ArchiveReader r;
    EXPECT_LT(r.Open(path), 0) << c.what;
  }
  // The first table entry: name length 6 "Cursor", kind, then offset, packed size, size.
  uint32_t table = uint32_t(uint8_t(good[12])) | uint32_t(uint8_t(good[13])) << 8 |
                   uint32_t(uint8_t(good[14])) << 16 | uint32_t(uint8_t(good[15])) << 24;
  // Skips the two-byte name length, the six letters and the kind byte, so the offset is at entry,
  // the packed size at entry + 4 and the unpacked size at entry + 8.
  size_t entry = table + 2 + 6 + 1;
  Case entryCases[] = {
      {"record offset past the table", entry, table + 10},
      {"packed size past the table", entry + 4, 0x7FFFFFFF},
      {"unpacked size huge", entry + 8, 0xFFFFFFF0},
  };
  for (const Case& c : entryCases) {
    std::string bad = good;
    setU32(bad, c.at, c.value);
    Put(bad);
    plat::ArchiveReader r;
    EXPECT_LT(r.Open(path), 0) << c.what;
  }
  // A wrong unpacked size that passes the table check fails on reading the record.
  std::string bad = good;
  // The picture alone needs 64 * 32 * 4 = 8192 bytes, so 100 cannot be right, yet Open accepts it
  // and only ReadImage finds the mismatch.
  setU32(bad, entry + 8, 100);
  Put(bad);
  plat::ArchiveReader r;
  ASSERT_EQ(r.Open(path), 0);
  plat::ImageRecord img;
  EXPECT_LT(r.ReadImage(0, img), 0);
}

}  // namespace
