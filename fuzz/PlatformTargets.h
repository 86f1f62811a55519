// Entry functions of the fuzz targets for the platform's readers. Each takes one input, works
// in the current directory (a scratch folder), checks what the reader promises and throws
// fuzz::Finding when it does not. The regression tests call the same functions.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Archive.h"
#include "Errors.h"
#include "Images.h"
#include "Ini.h"
#include "Picture.h"
#include "Scratch.h"
#include "Xml.h"

namespace fuzz {

// Key names to look up: the text before '=' on each line of the input, and a few of the game's.
inline std::vector<std::string> IniProbeKeys(const std::string& text, size_t limit) {
  std::vector<std::string> keys = {"x", "Name", "Color1"};
  size_t pos = 0;
  while (pos < text.size() && keys.size() < limit) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    size_t eq = text.find('=', pos);
    if (eq < eol) keys.push_back(text.substr(pos, eq - pos));
    pos = eol + 1;
  }
  return keys;
}

// Every read of one key; a colour may throw ConvertError by design.
inline void ReadIniKey(const plat::IniFile& ini, const std::string& s, const std::string& k) {
  const std::string none = "\x01none";
  bool exists = ini.ValueExists(s, k);
  std::string v = ini.ReadString(s, k, none);
  Check(exists || v == none, "ReadString: a missing key did not give the default");
  if (exists) Check(ini.SectionExists(s), "a section with a key does not exist");
  int32_t i = ini.ReadInteger(s, k, 17);
  if (!exists) Check(i == 17, "ReadInteger: a missing key did not give the default");
  (void)ini.ReadBool(s, k, true);
  (void)ini.ReadFloat(s, k, 2.5);
  try {
    (void)ini.ReadColor(s, k);
  } catch (const plat::ConvertError&) {
    Check(exists, "ReadColor: the default colour text did not convert");
  }
}

// INI reader: reads every section with the keys the text names, writes the file back and
// reads it again; the second reading must give the same values.
inline int Ini(const uint8_t* data, size_t size) {
  const std::string path = "fuzz.ini";
  WriteScratchFile(path, data, size);
  plat::IniFile ini(path);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> keys = IniProbeKeys(text, 24);
  std::vector<std::string> sections = ini.Sections();
  if (sections.size() > 12) sections.resize(12);
  for (const std::string& s : sections) {
    Check(ini.SectionExists(s), "a listed section does not exist");
    for (const std::string& k : keys) ReadIniKey(ini, s, k);
  }

  Check(ini.UpdateFile(), "UpdateFile failed in the scratch folder");
  plat::IniFile back(path);
  Check(back.Sections() == ini.Sections(), "written file has other sections");
  const std::string none = "\x01none";
  for (const std::string& s : sections)
    for (const std::string& k : keys)
      Check(back.ReadString(s, k, none) == ini.ReadString(s, k, none),
            "written file reads another value");

  // A written value reads back (in a section whose name has no line break, which the writer
  // would replace).
  std::string section = "Fuzz";
  if (!sections.empty() && sections.front().find_first_of("\r\n") == std::string::npos)
    section = sections.front();
  back.WriteString(section, "FuzzKey", "written value");
  Check(back.UpdateFile(), "UpdateFile failed in the scratch folder");
  plat::IniFile again(path);
  Check(again.ReadString(section, "FuzzKey", "") == "written value", "written key lost");
  return 0;
}

// XML pull reader: every part consumes input, start tags have names, texts are not empty.
inline int Xml(const uint8_t* data, size_t size) {
  plat::XmlPullReader xml;
  xml.LoadFromBuffer(std::string(reinterpret_cast<const char*>(data), size));
  size_t parts = 0;
  while (xml.Scan()) {
    ++parts;
    Check(parts <= size, "more parts than input bytes (the reader does not advance)");
    if (xml.CurPartType() == plat::XmlPullReader::Part::StartTag)
      Check(!xml.CurName().empty(), "start tag without a name");
    else
      Check(!xml.CurContent().empty(), "empty text delivered");
  }
  Check(!xml.Scan(), "Scan goes on after the end");
  return 0;
}

using Decoder = bool (*)(const uint8_t*, size_t, plat::Picture&);

// A picture reader: a decoded picture is whole; a refused one leaves the output untouched.
inline int Picture(Decoder decode, const uint8_t* data, size_t size) {
  plat::Picture pic;
  pic.width = -3;
  pic.height = -4;
  pic.pixels = {1, 2, 3};
  if (!decode(data, size, pic)) {
    Check(pic.width == -3 && pic.height == -4 && pic.pixels.size() == 3,
          "a refused picture changed the output");
    return 0;
  }
  Check(pic.width > 0 && pic.height > 0, "decoded picture without size");
  Check(pic.pixels.size() == size_t(pic.width) * size_t(pic.height) * 4,
        "decoded picture has the wrong number of pixels");
  // The image list takes every decoded picture.
  plat::ImageList images;
  Check(images.AddFromPicture(std::move(pic), "fuzz", 16, 16), "image list refused a picture");
  return 0;
}

inline int Tga(const uint8_t* d, size_t n) {
  return Picture(plat::DecodeTga, d, n);
}
inline int Png(const uint8_t* d, size_t n) {
  return Picture(plat::DecodePng, d, n);
}
inline int Jpeg(const uint8_t* d, size_t n) {
  return Picture(plat::DecodeJpeg, d, n);
}
inline int Bmp(const uint8_t* d, size_t n) {
  return Picture(plat::DecodeBmp, d, n);
}

inline bool WholePicture(const plat::Picture& p) {
  return p.width > 0 && p.height > 0 && p.pixels.size() == size_t(p.width) * size_t(p.height) * 4;
}

// Archive reader: opens the file and reads every record of the first 64 in its kind.
inline int Archive(const uint8_t* data, size_t size) {
  const std::string path = "fuzz.vtdb";
  WriteScratchFile(path, data, size);
  plat::ArchiveReader archive;
  int rc = archive.Open(path);
  Check(plat::ArchiveErrorText(rc) != nullptr, "no error text");
  if (rc != 0) {
    Check(rc < 0, "positive archive code");
    Check(archive.RecordCount() == 0, "a refused archive keeps records");
    return 0;
  }
  plat::ImageList images;
  int count = std::min(archive.RecordCount(), 64);
  for (int i = 0; i < count; ++i) {
    (void)archive.RecordName(i);
    if (archive.Kind(i) == plat::RecordKind::Image) {
      plat::ImageRecord rec;
      Check(archive.ReadFont(i, *std::make_unique<plat::FontRecord>()) != 0,
            "an image record read as a font");
      if (archive.ReadImage(i, rec) != 0) continue;
      Check(WholePicture(rec.picture), "image record with a broken picture");
      Check(rec.patternWidth > 0 && rec.patternHeight > 0, "image record without pattern size");
      Check(images.AddFromRecord(rec), "image list refused an image record");
    } else {
      auto font = std::make_unique<plat::FontRecord>();
      plat::ImageRecord rec;
      Check(archive.ReadImage(i, rec) != 0, "a font record read as an image");
      if (archive.ReadFont(i, *font) != 0) continue;
      Check(WholePicture(font->atlas), "font record with a broken atlas");
      for (const plat::Glyph& g : font->glyphs) {
        if (g.width == 0) continue;
        Check(g.x >= 0 && g.y >= 0 && g.width > 0 && g.x + g.width <= font->atlas.width &&
                  g.y + font->height <= font->atlas.height,
              "glyph outside the atlas");
      }
    }
  }
  return 0;
}

}  // namespace fuzz
