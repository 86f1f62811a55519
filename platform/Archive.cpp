/*
 * Packs images and fonts into one archive file and reads them back. The writer encodes each record
 * when it is added, and Save compresses them all and puts the table behind them. The reader's Open
 * loads the whole file and checks the table, while a record is inflated and decoded only when
 * ReadImage or ReadFont asks for it. Nothing read from the file is used as a size or position
 * before it has been checked against the limits below.
 */
#include "Archive.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "Files.h"

// Layout of the archive (all numbers little-endian):
//   header  "KVDB", u32 version (1), u32 record count, u32 table offset
//   records one zlib stream each, in record order, right after the header
//   table   per record: u16 name length, name bytes, u8 kind, u32 offset, u32 packed size,
//           u32 unpacked size
// Image payload: u32 pattern width, u32 pattern height, picture.
// Font payload:  u32 height, 256 x (i16 x, y, width, advance, offsetX), picture.
// Picture:       u32 width, u32 height, u8 has alpha, width x height x RGBA.

namespace plat {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'D', 'B'};
constexpr uint32_t kVersion = 1;
// Four bytes of magic and three 32-bit numbers; Save copies exactly this many bytes over the start
// of the file.
constexpr size_t kHeaderSize = 16;
constexpr uint32_t kMaxRecords = 1u << 20;
constexpr uint32_t kMaxRecordSize = 1u << 30;
constexpr int kMaxSide = 16384;
// Deflate expands at most 1032 times; a record claiming more is corrupt, and refusing it keeps
// a small damaged file from allocating its claimed size.
constexpr uint64_t kMaxInflateRatio = 1032;

// Open and the Read methods return these as plain ints, and ArchiveErrorText needs a case for each
// new one.
enum : int {
  kOk = 0,
  kErrOpen = -1,
  kErrNotArchive = -2,
  kErrTable = -3,
  kErrIndex = -4,
  kErrKind = -5,
  kErrInflate = -6,
  kErrPayload = -7,
};

void Put8(std::vector<uint8_t>& v, uint8_t x) {
  v.push_back(x);
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  // Shifting gives the low byte first on any machine: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// Bounded reading of a byte buffer; any read past the end turns ok off.
struct Cursor {
  // The bytes are borrowed, so the buffer must outlive the cursor.
  const uint8_t* p;
  size_t size, pos = 0;
  bool ok = true;
  bool Need(size_t n) {
    // Subtracting cannot wrap because pos never passes size, whereas pos + n could. Once ok is off
    // it stays off and later reads yield 0, so a caller may read several fields and test ok once
    // at the end.
    if (!ok || size - pos < n) ok = false;
    return ok;
  }
  uint8_t U8() { return Need(1) ? p[pos++] : 0; }
  uint16_t U16() {
    if (!Need(2)) return 0;
    uint16_t v = uint16_t(p[pos] | (p[pos + 1] << 8));
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = uint32_t(p[pos]) | (uint32_t(p[pos + 1]) << 8) | (uint32_t(p[pos + 2]) << 16) |
                 (uint32_t(p[pos + 3]) << 24);
    pos += 4;
    return v;
  }
};

bool PictureOk(const Picture& pic) {
  return pic.width > 0 && pic.height > 0 && pic.width <= kMaxSide && pic.height <= kMaxSide &&
         pic.pixels.size() == size_t(pic.width) * size_t(pic.height) * 4;
}

void PutPicture(std::vector<uint8_t>& v, const Picture& pic) {
  // An unusable picture is written with zero sides and no pixels; AddImage and AddFont then empty
  // the whole payload.
  bool ok = PictureOk(pic);
  Put32(v, ok ? uint32_t(pic.width) : 0);
  Put32(v, ok ? uint32_t(pic.height) : 0);
  Put8(v, pic.hasAlpha ? 1 : 0);
  if (ok) v.insert(v.end(), pic.pixels.begin(), pic.pixels.end());
}

bool GetPicture(Cursor& c, Picture& pic) {
  uint32_t w = c.U32(), h = c.U32();
  uint8_t alpha = c.U8();
  if (!c.ok || w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return false;
  // The sides are already bounded, so the largest product is 16384 x 16384 x 4 = 2^30, which fits
  // even a 32-bit size_t. pic is not touched until the pixels are known to be there.
  size_t n = size_t(w) * size_t(h) * 4;
  if (!c.Need(n)) return false;
  pic.width = int(w);
  pic.height = int(h);
  pic.hasAlpha = alpha != 0;
  pic.pixels.assign(c.p + c.pos, c.p + c.pos + n);
  c.pos += n;
  return true;
}

}  // namespace

// A bad record is not reported here: it is queued with an empty payload, which makes Save fail.
// The order of the Add calls becomes the record index in the reader.
void ArchiveWriter::AddImage(const ImageRecord& rec) {
  Raw raw{rec.name, RecordKind::Image, {}};
  Put32(raw.data, uint32_t(rec.patternWidth));
  Put32(raw.data, uint32_t(rec.patternHeight));
  PutPicture(raw.data, rec.picture);
  // Save refuses a record without a picture or a pattern size.
  if (!PictureOk(rec.picture) || rec.patternWidth <= 0 || rec.patternHeight <= 0 ||
      rec.patternWidth > kMaxSide || rec.patternHeight > kMaxSide)
    raw.data.clear();
  records_.push_back(std::move(raw));
}

void ArchiveWriter::AddFont(const FontRecord& rec) {
  Raw raw{rec.name, RecordKind::Font, {}};
  Put32(raw.data, uint32_t(rec.height));
  for (const Glyph& g : rec.glyphs) {
    // Negative values survive the unsigned store: an offsetX of -3 is written as 0xFFFD, and
    // ReadFont's cast to int16_t makes it -3 again.
    Put16(raw.data, uint16_t(g.x));
    Put16(raw.data, uint16_t(g.y));
    Put16(raw.data, uint16_t(g.width));
    Put16(raw.data, uint16_t(g.advance));
    Put16(raw.data, uint16_t(g.offsetX));
  }
  PutPicture(raw.data, rec.atlas);
  if (!PictureOk(rec.atlas)) raw.data.clear();
  records_.push_back(std::move(raw));
}

bool ArchiveWriter::Save(const std::string& path) const {
  // The header's room is reserved with zeros because the table offset is known only after the last
  // record. The whole file is built in memory, so a refused record leaves the target path
  // unwritten.
  std::vector<uint8_t> file(kHeaderSize, 0);
  std::vector<uint8_t> table;
  for (const Raw& r : records_) {
    if (r.data.empty() || r.name.size() > 0xFFFF || r.data.size() > kMaxRecordSize) return false;
    // compressBound gives the worst case for the buffer; compress2 then lowers packed to the real
    // length, and only that much is appended.
    uLongf packed = compressBound(uLong(r.data.size()));
    std::vector<uint8_t> buf(packed);
    if (compress2(buf.data(), &packed, r.data.data(), uLong(r.data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
      return false;
    if (file.size() + packed > 0xFFFFFFFFull) return false;
    Put16(table, uint16_t(r.name.size()));
    table.insert(table.end(), r.name.begin(), r.name.end());
    Put8(table, uint8_t(r.kind));
    // The current file size is this record's offset, so it must be noted before the packed bytes
    // are appended.
    Put32(table, uint32_t(file.size()));
    Put32(table, uint32_t(packed));
    Put32(table, uint32_t(r.data.size()));
    file.insert(file.end(), buf.begin(), buf.begin() + std::ptrdiff_t(packed));
  }
  if (file.size() + table.size() > 0xFFFFFFFFull) return false;
  uint32_t tableOffset = uint32_t(file.size());
  file.insert(file.end(), table.begin(), table.end());
  std::vector<uint8_t> header;
  header.insert(header.end(), kMagic, kMagic + 4);
  Put32(header, kVersion);
  Put32(header, uint32_t(records_.size()));
  Put32(header, tableOffset);
  std::memcpy(file.data(), header.data(), kHeaderSize);
  return WriteFileAtomic(path, file.data(), file.size());
}

int ArchiveReader::Open(const std::string& path) {
  // The old contents go first and the new ones are stored only after the full check, so a failed
  // Open leaves an empty reader.
  data_.clear();
  entries_.clear();
  std::string data;
  if (!ReadWholeFile(path, data)) return kErrOpen;
  if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, 4) != 0) return kErrNotArchive;
  Cursor c{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
  c.pos = 4;
  if (c.U32() != kVersion) return kErrNotArchive;
  uint32_t count = c.U32();
  uint32_t tableOffset = c.U32();
  if (count > kMaxRecords || tableOffset < kHeaderSize || tableOffset > data.size())
    return kErrTable;
  // Need relies on pos not exceeding size, which the test of tableOffset has just ensured. An
  // archive without records has offset 16, equal to its size, and passes.
  c.pos = tableOffset;
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    uint16_t len = c.U16();
    // The name's bytes must be there before they are copied; a length that could not be read also
    // ends here, since ok is already off.
    if (!c.Need(len)) return kErrTable;
    e.name.assign(data.data() + c.pos, len);
    c.pos += len;
    uint8_t kind = c.U8();
    e.offset = c.U32();
    e.packedSize = c.U32();
    e.size = c.U32();
    if (!c.ok) return kErrTable;
    if (kind != uint8_t(RecordKind::Image) && kind != uint8_t(RecordKind::Font)) return kErrTable;
    e.kind = RecordKind(kind);
    // Every record lies between the header and the table.
    if (e.offset < kHeaderSize || e.offset > tableOffset || e.packedSize > tableOffset - e.offset ||
        e.size > kMaxRecordSize || e.size > uint64_t(e.packedSize) * kMaxInflateRatio + 64)
      return kErrTable;
    // By now the claimed size is plausible too: 10 packed bytes may claim at most 10 x 1032 + 64 =
    // 10384 bytes.
    entries.push_back(std::move(e));
  }
  data_ = std::move(data);
  entries_ = std::move(entries);
  return kOk;
}

bool ArchiveReader::Inflate(const Entry& e, std::vector<uint8_t>& out) const {
  out.assign(e.size, 0);
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) return false;
  // zlib's input pointer may be declared non-const, but inflate does not write through it.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.data() + e.offset));
  zs.avail_in = e.packedSize;
  zs.next_out = out.data();
  zs.avail_out = e.size;
  // Input and output are both given whole, so one call must finish the stream. A stream that is
  // cut short, or whose length differs from the table's claim, fails the test below.
  int rc = inflate(&zs, Z_FINISH);
  bool ok = rc == Z_STREAM_END && zs.total_out == e.size;
  inflateEnd(&zs);
  return ok;
}

int ArchiveReader::Payload(int i, RecordKind kind, std::vector<uint8_t>& out) const {
  if (i < 0 || size_t(i) >= entries_.size()) return kErrIndex;
  const Entry& e = entries_[size_t(i)];
  // The kind is compared before inflating, so asking for the wrong kind costs no decompression.
  if (e.kind != kind) return kErrKind;
  if (!Inflate(e, out)) return kErrInflate;
  return kOk;
}

int ArchiveReader::ReadImage(int i, ImageRecord& out) const {
  std::vector<uint8_t> raw;
  if (int code = Payload(i, RecordKind::Image, raw); code != kOk) return code;
  Cursor c{raw.data(), raw.size()};
  ImageRecord rec;
  rec.name = entries_[size_t(i)].name;
  // The two declarators are evaluated left to right, which gives width before height as AddImage
  // wrote them.
  uint32_t pw = c.U32(), ph = c.U32();
  if (!c.ok || pw == 0 || ph == 0 || pw > uint32_t(kMaxSide) || ph > uint32_t(kMaxSide))
    return kErrPayload;
  rec.patternWidth = int(pw);
  rec.patternHeight = int(ph);
  // The picture must end exactly at the payload's end; leftover bytes count as corruption. out is
  // assigned only after this, so a failure leaves the caller's record as it was.
  if (!GetPicture(c, rec.picture) || c.pos != raw.size()) return kErrPayload;
  out = std::move(rec);
  return kOk;
}

int ArchiveReader::ReadFont(int i, FontRecord& out) const {
  std::vector<uint8_t> raw;
  if (int code = Payload(i, RecordKind::Font, raw); code != kOk) return code;
  Cursor c{raw.data(), raw.size()};
  // The record holds 256 glyphs inline, so it is built on the heap rather than the stack.
  auto rec = std::make_unique<FontRecord>();
  rec->name = entries_[size_t(i)].name;
  uint32_t h = c.U32();
  if (!c.ok || h > uint32_t(kMaxSide)) return kErrPayload;
  rec->height = int(h);
  // The field order must match AddFont. The reads go unchecked because a short payload turns ok
  // off, which is tested after the loop.
  for (Glyph& g : rec->glyphs) {
    g.x = int16_t(c.U16());
    g.y = int16_t(c.U16());
    g.width = int16_t(c.U16());
    g.advance = int16_t(c.U16());
    g.offsetX = int16_t(c.U16());
  }
  if (!c.ok || !GetPicture(c, rec->atlas) || c.pos != raw.size()) return kErrPayload;
  // Glyph cells must lie inside the atlas.
  for (const Glyph& g : rec->glyphs) {
    // Width 0 marks a byte without a glyph, so its position does not matter.
    if (g.width == 0) continue;
    // The sums are done in int and cannot overflow 16 bits: x 250 with width 10 gives 260 and is
    // refused in an atlas 256 wide.
    if (g.x < 0 || g.y < 0 || g.width < 0 || g.x + g.width > rec->atlas.width ||
        g.y + rec->height > rec->atlas.height)
      return kErrPayload;
  }
  out = std::move(*rec);
  return kOk;
}

const char* ArchiveErrorText(int code) {
  switch (code) {
    case kOk:
      return "No error";
    case kErrOpen:
      return "Cannot open the archive file";
    case kErrNotArchive:
      return "The file is not an asset archive";
    case kErrTable:
      return "The archive's record table is corrupt";
    case kErrIndex:
      return "Record index out of range";
    case kErrKind:
      return "The record is of another kind";
    case kErrInflate:
      return "A record of the archive cannot be decompressed";
    case kErrPayload:
      return "A record of the archive is corrupt";
    default:
      return "Unknown archive error";
  }
}

}  // namespace plat
