/*
 * Loads an INI file into sections and entries while keeping its raw text and the start of each
 * line. Lookups and writes work on the entries in memory; nothing reaches the disk until
 * UpdateFile is called. That call copies the raw lines through, replaces the values of changed
 * entries and inserts new ones, using the line number each entry carries. Line numbers therefore
 * have to match lineStarts_, which the constructor fills and nothing changes later.
 */
#include "Ini.h"

#include <algorithm>

#include "Errors.h"
#include "Files.h"
#include "Numbers.h"
#include "Strings.h"

namespace plat {

namespace {

// The UTF-8 byte order mark, removed on reading and put back on writing.
const char kBom[] = "\xEF\xBB\xBF";

// A line break inside a written name or value would make new lines of the file.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// The line break that ends raw ("\r\n", "\n" or none).
size_t BreakLength(const std::string& raw) {
  if (raw.empty() || raw.back() != '\n') return 0;
  return raw.size() >= 2 && raw[raw.size() - 2] == '\r' ? 2 : 1;
}

// The text from `from` on is not empty and its last line holds only blanks.
bool EndsWithBlankLine(const std::string& text, size_t from) {
  // Only the text from `from` on counts, so a byte order mark before it is never taken for part of
  // a line.
  if (text.size() <= from || text.back() != '\n') return false;
  size_t start = text.find_last_of('\n', text.size() - 2);
  start = start == std::string::npos || start < from ? from : start + 1;
  return Trim(text.substr(start)).empty();
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  if (!ReadWholeFile(path_, text_)) return;
  // The mark is erased before the line starts are taken, so offsets refer to text_ without it, and
  // the first header is not hidden behind it.
  if (text_.compare(0, 3, kBom) == 0) {
    bom_ = true;
    text_.erase(0, 3);
  }
  // Points into sections_, which may move its elements when a section is added. That happens here
  // only at a header line, where the pointer is set anew.
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text_.size()) {
    const size_t lineNo = lineStarts_.size();
    // Blank lines, comments and lines that do not parse are recorded too, since UpdateFile
    // rebuilds the file from this list.
    lineStarts_.push_back(pos);
    size_t eol = text_.find('\n', pos);
    if (eol == std::string::npos) eol = text_.size();
    std::string line = Trim(text_.substr(pos, eol - pos));
    pos = eol + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Text after the ']' is ignored, and without a ']' the rest of the line is the name. For
      // "[ab] x" the bracket is at 3, so 2 characters are taken.
      size_t close = line.find(']');
      std::string name =
          Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // A repeated section header continues the first section of that name.
      current = &SectionFor(name);
      if (current->header == kNoLine) current->header = lineNo;
      continue;
    }
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". A key line before the
    // first header gives no entry but stays in the raw text.
    size_t eq = line.find('=');
    if (!current || eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    current->entries.push_back({key, Trim(line.substr(eq + 1)), lineNo, false});
  }
}

// The new index is the size of sections_ before the push, and it stays right because sections are
// never removed. The name is expected trimmed, as both callers do. The returned reference holds
// until another section is added.
IniFile::Section& IniFile::SectionFor(const std::string& name) {
  auto [it, added] = index_.try_emplace(LowerCase(name), sections_.size());
  if (added) sections_.push_back({name, {}, kNoLine});
  return sections_[it->second];
}

const IniFile::Section* IniFile::FindSection(const std::string& section) const {
  auto it = index_.find(LowerCase(Trim(section)));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Entry* IniFile::Find(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  std::string k = Trim(key);
  // The first of repeated keys counts.
  for (const Entry& e : s->entries)
    if (SameText(e.key, k)) return &e;
  return nullptr;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                             int32_t def) const {
  const Entry* e = Find(section, key);
  if (!e) return def;
  return ParseInt(e->value).value_or(def);
}

// Any non-zero integer is true; text such as "yes" does not parse as an integer and gives the
// default.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  const Entry* e = Find(section, key);
  if (!e) return def;
  return ParseFloat(e->value).value_or(def);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  const Entry* e = Find(section, key);
  return e ? e->value : def;
}

uint32_t IniFile::ReadColor(const std::string& section, const std::string& key,
                            const std::string& def) const {
  // The default goes through the same conversion as a value from the file, so a bad default throws
  // too. "$FF00FF00" becomes a negative integer and the cast restores the same 32 bits.
  return uint32_t(StrToInt(ReadString(section, key, def), path_, key));
}

bool IniFile::SectionExists(const std::string& section) const {
  const Section* s = FindSection(section);
  return s && !s->entries.empty();
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Find(section, key) != nullptr;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    if (!s.entries.empty()) names.push_back(s.name);
  return names;
}

// Changes memory only. With repeated keys it alters the first one, the same one Find returns, so a
// later read sees the written value. An empty key is ignored.
void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  std::string sec = Trim(OneLine(section)), k = Trim(OneLine(key));
  if (k.empty()) return;
  Section& target = SectionFor(sec);
  std::string v = Trim(OneLine(value));
  for (Entry& e : target.entries)
    if (SameText(e.key, k)) {
      // Writing the value already held leaves the entry unmarked, so its line keeps its exact
      // spacing.
      if (e.value != v) {
        e.value = v;
        e.changed = true;
      }
      return;
    }
  target.entries.push_back({k, v, kNoLine, false});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Builds the output from the text loaded by the constructor, not from what is on disk now, so
// edits made by others since then are overwritten. No marks are cleared, so a second call writes
// the same changes again.
bool IniFile::UpdateFile() const {
  // New lines take the file's own line break; a new file gets CR LF.
  const size_t lf = text_.find('\n');
  // The first line break decides for the whole file; the test for 0 keeps the look at the previous
  // character inside the text.
  const std::string nl =
      lf != std::string::npos && (lf == 0 || text_[lf - 1] != '\r') ? "\n" : "\r\n";
  const size_t lines = lineStarts_.size();
  // Changed values by line; new keys of a section already in the file go after its last key
  // line (or its first header).
  std::vector<const Entry*> changed(lines, nullptr);
  std::vector<std::pair<size_t, const Entry*>> added;
  for (const Section& s : sections_) {
    if (s.header == kNoLine) continue;
    // The anchor is the line after which new keys go. It starts at the header and moves to the
    // section's furthest key line, which may lie under a repeated header.
    size_t anchor = s.header;
    for (const Entry& e : s.entries)
      if (e.line != kNoLine) anchor = std::max(anchor, e.line);
    for (const Entry& e : s.entries) {
      if (e.line == kNoLine)
        added.push_back({anchor, &e});
      else if (e.changed)
        changed[e.line] = &e;
    }
  }
  std::stable_sort(added.begin(), added.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::string out = bom_ ? kBom : "";
  const size_t body = out.size();
  size_t next = 0;
  for (size_t i = 0; i < lines; ++i) {
    const size_t end = i + 1 < lines ? lineStarts_[i + 1] : text_.size();
    const std::string raw = text_.substr(lineStarts_[i], end - lineStarts_[i]);
    if (const Entry* e = changed[i]) {
      // The key as it was written, the blanks after its '=', the new value, the line's break.
      const size_t brk = BreakLength(raw);
      // Line "key = 1" with new value 2: '=' is at 4, the blank is skipped to 6, and "key = " plus
      // "2" plus the old line break is written. An entry with a line number came from a line with
      // '=', so the search succeeds.
      size_t at = raw.find('=') + 1;
      while (at < raw.size() - brk && (raw[at] == ' ' || raw[at] == '\t')) ++at;
      out += raw.substr(0, at) + e->value + raw.substr(raw.size() - brk);
    } else {
      out += raw;
    }
    for (; next < added.size() && added[next].first == i; ++next) {
      // The file's last line may lack a break; without this the new key would be glued to it.
      if (out.back() != '\n') out += nl;
      out += added[next].second->key + "=" + added[next].second->value + nl;
    }
  }
  // Sections the file lacks go at its end.
  for (const Section& s : sections_) {
    if (s.header != kNoLine || s.entries.empty()) continue;
    // Comparing with body rather than 0 leaves the byte order mark out, so an empty file gets no
    // blank line before its first section. Otherwise one blank line separates the new section from
    // what precedes it.
    if (out.size() > body) {
      if (out.back() != '\n') out += nl;
      if (!EndsWithBlankLine(out, body)) out += nl;
    }
    out += "[" + s.name + "]" + nl;
    for (const Entry& e : s.entries) out += e.key + "=" + e.value + nl;
  }
  return WriteFileAtomic(path_, out.data(), out.size());
}

}  // namespace plat
