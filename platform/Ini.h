// INI files: read key by key with defaults, write keys back keeping the rest of the file.
#pragma once
#include <cstdint>
#include <string>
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

  // Writes the whole file through a temporary file renamed into place. False on failure.
  bool UpdateFile() const;

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Entry* Find(const std::string& section, const std::string& key) const;
  std::string path_;
  std::vector<Section> sections_;
};

}  // namespace plat
