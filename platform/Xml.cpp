/*
 * Reads an XML document held whole in memory and reports start tags and element text one at a
 * time. Loading resets the reader and settles the encoding from the byte-order mark or the
 * declaration. Each Scan then moves pos_ forward, passing over comments, CDATA sections,
 * declarations and end tags, until it has something to report. Text is folded by Normalise and
 * then converted by Decode, so callers get Windows-1250 bytes. Malformed markup sends pos_ to the
 * end, and Scan keeps returning false until the next load.
 */
#include "Xml.h"

#include <cstdint>
#include <cstring>

#include "Files.h"
#include "Strings.h"

namespace plat {

namespace {

// Unicode code points of the Windows-1250 bytes 0x80-0xFF (0: the byte is unused).
constexpr uint16_t kCp1250High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The Windows-1250 byte of a code point, '?' when the code page lacks it.
char ToCp1250(uint32_t cp) {
  // DecodeUtf8 returns 0 for a broken sequence; without this test it would pass as ASCII and put a
  // NUL byte into the text.
  if (cp == 0) return '?';
  if (cp < 0x80) return char(cp);
  for (int i = 0; i < 128; ++i)
    if (kCp1250High[i] == cp) return char(0x80 + i);
  return '?';
}

// pos must not exceed s.size(): the unsigned subtraction would wrap, and compare would then throw.
bool StartsWith(const std::string& s, size_t pos, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() - pos >= n && s.compare(pos, n, prefix) == 0;
}

// One UTF-8 sequence at s[i]; advances i. Broken sequences give 0 and consume one byte.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return uint8_t(s[k]); };
  uint8_t b = byte(i);
  int extra;
  uint32_t cp;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++i;
    return 0;
  }
  // The lead byte and its followers must all be present: with extra = 2, two bytes left are too
  // few and three are enough.
  if (s.size() - i <= size_t(extra)) {
    ++i;
    return 0;
  }
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = byte(i + size_t(k));
    if ((c & 0xC0) != 0x80) {
      // Only the lead byte is given up, so the byte that broke the sequence is read again as a
      // possible start of its own.
      ++i;
      return 0;
    }
    // Each following byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC,
    // which ToCp1250 finds at index 0 and returns as byte 0x80.
    cp = (cp << 6) | (c & 0x3F);
  }
  static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  i += size_t(extra) + 1;
  // Overlong forms, surrogates and values past 0x10FFFF also give 0, but here the whole sequence
  // has been consumed, so C0 80 becomes a single '?'.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp;
}

// Trims the text and folds every inner run of white space into one blank.
std::string Normalise(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  bool gap = false;
  for (char c : raw) {
    if (IsBlank(c)) {
      // A gap counts only once something has been written, and its blank is added only before the
      // next visible byte. Blanks at either end therefore vanish without a separate trim.
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// Replaces references and, for a UTF-8 document, turns the text into Windows-1250.
std::string Decode(const std::string& text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '&') {
      size_t semi = text.find(';', i + 1);
      // A semicolon further off than 32 bytes is taken to belong to the later text, not to this
      // ampersand.
      if (semi != std::string::npos && semi - i <= 32) {
        std::string ref = text.substr(i + 1, semi - i - 1);
        static const struct {
          const char* name;
          char ch;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& n : kNamed)
          if (ref == n.name) {
            out += n.ch;
            done = true;
          }
        if (!done && ref.size() >= 2 && ref[0] == '#') {
          // For "#x17D" the digits start at index 2 and v runs 0x1, 0x17, 0x17D, which ToCp1250
          // turns into byte 0x8E. A bare "#x" has no digits, so ok starts false and the text stays
          // as written.
          bool hex = ref[1] == 'x' || ref[1] == 'X';
          size_t k = hex ? 2 : 1;
          uint64_t v = 0;
          bool ok = k < ref.size();
          for (; ok && k < ref.size(); ++k) {
            char d = ref[k];
            int digit;
            if (d >= '0' && d <= '9')
              digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
              digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
              digit = d - 'A' + 10;
            else
              ok = false, digit = 0;
            v = v * (hex ? 16 : 10) + uint64_t(digit);
            if (v > 0x10FFFF) v = 0x110000;  // stays out of range, never overflows
          }
          if (ok) {
            out += v > 0x10FFFF ? '?' : ToCp1250(uint32_t(v));
            done = true;
          }
        }
        if (done) {
          i = semi + 1;
          continue;
        }
      }
      // Not a reference: the ampersand stands as written.
      out += '&';
      ++i;
      continue;
    }
    // DecodeUtf8 moves i itself, so nothing is added here. In a document that is not UTF-8 the
    // high bytes are copied unchanged, as Windows-1250 already.
    if (utf8 && uint8_t(c) >= 0x80) {
      out += ToCp1250(DecodeUtf8(text, i));
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Finds the '>' closing a tag that begins at from, skipping quoted attribute values.
size_t TagEnd(const std::string& s, size_t from) {
  // Holds the quote character that opened the value, so the other kind may occur inside it. In <a
  // b="x>y"> the first '>' is passed over.
  char quote = 0;
  for (size_t i = from; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    } else if (c == '<') {
      return std::string::npos;  // a tag left open
    }
  }
  return std::string::npos;
}

bool IsNameChar(char c) {
  return !(IsBlank(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'' ||
           c == '&' || c == '!' || c == '?');
}

}  // namespace

bool XmlPullReader::LoadFromFile(const std::string& path) {
  std::string data;
  bool ok = ReadWholeFile(path, data);
  // A failed read still replaces the former document, so Scan returns false instead of going on
  // with old data.
  LoadFromBuffer(ok ? std::move(data) : std::string());
  return ok;
}

void XmlPullReader::LoadFromBuffer(std::string data) {
  data_ = std::move(data);
  pos_ = 0;
  utf8_ = false;
  part_ = Part::StartTag;
  name_.clear();
  content_.clear();
  // A byte-order mark says UTF-8 by itself.
  if (StartsWith(data_, 0, "\xEF\xBB\xBF")) {
    pos_ = 3;
    utf8_ = true;
  }
  size_t p = pos_;
  while (p < data_.size() && IsBlank(data_[p])) ++p;
  // The byte after "<?xml" is checked so that another instruction, such as <?xml-stylesheet, is
  // not taken for the declaration. pos_ stays before the declaration, and Scan later skips it like
  // any other instruction.
  if (StartsWith(data_, p, "<?xml") && p + 5 < data_.size() &&
      (IsBlank(data_[p + 5]) || data_[p + 5] == '?')) {
    size_t end = data_.find("?>", p);
    std::string decl = data_.substr(p, end == std::string::npos ? std::string::npos : end - p);
    size_t at = decl.find("encoding");
    if (at == std::string::npos) {
      utf8_ = true;  // a declaration without an encoding means UTF-8
    } else {
      size_t q = at + 8;
      while (q < decl.size() && (IsBlank(decl[q]) || decl[q] == '=')) ++q;
      std::string name;
      if (q < decl.size() && (decl[q] == '"' || decl[q] == '\'')) {
        size_t close = decl.find(decl[q], q + 1);
        name = decl.substr(q + 1, close == std::string::npos ? std::string::npos : close - q - 1);
      }
      name = LowerCase(name);
      utf8_ = name == "utf-8" || name == "utf8";
    }
  }
}

bool XmlPullReader::Scan() {
  const size_t size = data_.size();
  // Leaving pos_ at the end makes the failure last: later calls do not enter the loop.
  auto stop = [&] {
    pos_ = size;
    return false;
  };
  while (pos_ < size) {
    if (data_[pos_] != '<') {
      size_t lt = data_.find('<', pos_);
      if (lt == std::string::npos) return stop();  // text the file ends in the middle of
      std::string text = Normalise(data_.substr(pos_, lt - pos_));
      pos_ = lt;
      // Blank text between tags, such as indentation, is not reported.
      if (text.empty()) continue;
      // Decoding after folding keeps blanks written as references: "a&#32;&#32;b" retains both
      // spaces. It also means that a decoded "&lt;" cannot open a tag.
      content_ = Decode(text, utf8_);
      part_ = Part::Content;
      return true;
    }
    // Skipped sections still split the text around them: "a<!-- x -->b" arrives as two Content
    // parts.
    if (StartsWith(data_, pos_, "<!--")) {
      size_t end = data_.find("-->", pos_ + 4);
      if (end == std::string::npos) return stop();
      pos_ = end + 3;
    } else if (StartsWith(data_, pos_, "<![CDATA[")) {
      size_t end = data_.find("]]>", pos_ + 9);
      if (end == std::string::npos) return stop();
      pos_ = end + 3;
    } else if (StartsWith(data_, pos_, "<!")) {
      // Document type declaration, with an internal subset in brackets.
      int depth = 0;
      char quote = 0;
      size_t i = pos_ + 2;
      for (; i < size; ++i) {
        char c = data_[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          // Inside the brackets a '>' ends only an inner declaration. In <!DOCTYPE a [<!ELEMENT a
          // ANY>]> the first '>' is met at depth 1 and passed over, and the last one at depth 0
          // ends the loop.
          ++depth;
        } else if (c == ']') {
          if (depth > 0) --depth;
        } else if (c == '>' && depth == 0) {
          break;
        }
      }
      if (i >= size) return stop();
      pos_ = i + 1;
    } else if (StartsWith(data_, pos_, "<?")) {
      size_t end = data_.find("?>", pos_ + 2);
      if (end == std::string::npos) return stop();
      pos_ = end + 2;
    } else {
      bool endTag = StartsWith(data_, pos_, "</");
      size_t start = pos_ + (endTag ? 2 : 1);
      size_t i = start;
      while (i < size && IsNameChar(data_[i])) ++i;
      if (i == start) return stop();  // a stray '<'
      size_t close = TagEnd(data_, i);
      if (close == std::string::npos) return stop();
      // The name is stored before end tags are skipped, so in <a><b>x</b>y</a> the text "y" is
      // reported under the name "b".
      name_ = data_.substr(start, i - start);
      pos_ = close + 1;
      // A self-closing tag is passed over like an end tag: <a/> changes CurName but is not
      // reported as a start tag.
      if (endTag || data_[close - 1] == '/') continue;
      part_ = Part::StartTag;
      content_.clear();
      return true;
    }
  }
  return false;
}

}  // namespace plat
