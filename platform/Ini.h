// INI files: read key by key with defaults, write keys back keeping the rest of the file.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

class IniFile {
 public:
  // A missing or unreadable file reads as empty; reading never creates it.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }

  // Missing key, empty value or bad text give the default.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  double ReadFloat(const std::string& section, const std::string& key, double def) const;
  // A present but empty value gives "".
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Colour: the string (default def) converted by the integer rule; bad text throws
  // ConvertError naming the file and the key.
  uint32_t ReadColor(const std::string& section, const std::string& key,
                     const std::string& def = "$FFFFFFFF") const;

  // A section exists only when it holds at least one key.
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> Sections() const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1"/"0"

  // Writes the file through a temporary file renamed into place: the lines of the written
  // keys get their new values, new keys go to the end of their section's keys, new sections to
  // the end of the file; every other line stays as it was read. False on failure.
  bool UpdateFile() const;

 private:
  static constexpr size_t kNoLine = size_t(-1);
  struct Entry {
    std::string key, value;
    size_t line;   // the file's line holding it, or kNoLine for a written new key
    bool changed;  // written with another value
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    size_t header;  // the file's first header line of it, or kNoLine
  };
  Section& SectionFor(const std::string& name);  // added when missing
  const Section* FindSection(const std::string& section) const;
  const Entry* Find(const std::string& section, const std::string& key) const;
  std::string path_;
  std::string text_;  // the file as read, without its byte order mark
  bool bom_ = false;
  std::vector<size_t> lineStarts_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> index_;  // lower-case name to its section
};

}  // namespace plat
