// A pull reader over a whole XML file: start tags and element text only.
#pragma once
#include <string>

namespace plat {

class XmlPullReader {
 public:
  enum class Part { StartTag, Content };

  // Loads the whole file; an unreadable file is an empty document.
  bool LoadFromFile(const std::string& path);
  void LoadFromBuffer(std::string data);

  // Advances to the next start tag or element text; false at the end of the document
  // (or where malformed input ends it).
  bool Scan();

  Part CurPartType() const { return part_; }
  // For a start tag its name; for text the name of the most recent tag of any kind.
  const std::string& CurName() const { return name_; }
  // The text, trimmed, inner white space folded to one blank, references replaced,
  // in Windows-1250.
  const std::string& CurContent() const { return content_; }

 private:
  std::string data_;
  size_t pos_ = 0;
  bool utf8_ = false;
  Part part_ = Part::StartTag;
  std::string name_, content_;
};

}  // namespace plat
