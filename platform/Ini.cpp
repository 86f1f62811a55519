#include "Ini.h"

#include "Errors.h"
#include "Files.h"
#include "Numbers.h"
#include "Strings.h"

namespace plat {

namespace {

// A line break inside a written name or value would make new lines of the file.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::string text;
  if (!ReadWholeFile(path_, text)) return;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string line = Trim(text.substr(pos, eol - pos));
    pos = eol + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      std::string name =
          Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // A repeated section header continues the first section of that name.
      current = nullptr;
      for (Section& s : sections_)
        if (SameText(s.name, name)) current = &s;
      if (!current) {
        sections_.push_back({name, {}});
        current = &sections_.back();
      }
      continue;
    }
    size_t eq = line.find('=');
    if (!current || eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    current->entries.push_back({key, Trim(line.substr(eq + 1))});
  }
}

const IniFile::Entry* IniFile::Find(const std::string& section, const std::string& key) const {
  std::string sec = Trim(section), k = Trim(key);
  for (const Section& s : sections_) {
    if (!SameText(s.name, sec)) continue;
    // The first of repeated keys counts.
    for (const Entry& e : s.entries)
      if (SameText(e.key, k)) return &e;
    return nullptr;
  }
  return nullptr;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                             int32_t def) const {
  const Entry* e = Find(section, key);
  if (!e) return def;
  return ParseInt(e->value).value_or(def);
}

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
  return uint32_t(StrToInt(ReadString(section, key, def), path_, key));
}

bool IniFile::SectionExists(const std::string& section) const {
  std::string sec = Trim(section);
  for (const Section& s : sections_)
    if (SameText(s.name, sec)) return !s.entries.empty();
  return false;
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

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  std::string sec = Trim(OneLine(section)), k = Trim(OneLine(key));
  if (k.empty()) return;
  Section* target = nullptr;
  for (Section& s : sections_)
    if (SameText(s.name, sec)) {
      target = &s;
      break;
    }
  if (!target) {
    sections_.push_back({sec, {}});
    target = &sections_.back();
  }
  std::string v = Trim(OneLine(value));
  for (Entry& e : target->entries)
    if (SameText(e.key, k)) {
      e.value = v;
      return;
    }
  target->entries.push_back({k, v});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool IniFile::UpdateFile() const {
  std::string text;
  for (const Section& s : sections_) {
    if (!text.empty()) text += "\r\n";
    text += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) text += e.key + "=" + e.value + "\r\n";
  }
  return WriteFileAtomic(path_, text.data(), text.size());
}

}  // namespace plat
