// Reading back the generated game folder: archive images by name, pictures and data files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Archive.h"
#include "Files.h"
#include "Picture.h"

namespace art {

inline std::string GameFolder() {
  return std::string(KORVATAN_BINARY_DIR) + "/game";
}

// The archive image of that name; fails the test when it is missing.
inline plat::ImageRecord ArchiveImage(const std::string& name) {
  plat::ArchiveReader reader;
  plat::ImageRecord rec;
  if (reader.Open(GameFolder() + "/database.vtdb") != 0) {
    ADD_FAILURE() << "cannot open " << GameFolder() << "/database.vtdb";
    return rec;
  }
  for (int i = 0; i < reader.RecordCount(); ++i)
    if (reader.Kind(i) == plat::RecordKind::Image && reader.RecordName(i) == name) {
      EXPECT_EQ(reader.ReadImage(i, rec), 0) << name;
      return rec;
    }
  ADD_FAILURE() << "no image " << name << " in the archive";
  return rec;
}

// A picture of the game folder (path relative to it); fails the test when it does not load.
inline plat::Picture GameFile(const std::string& rel) {
  plat::Picture pic;
  EXPECT_TRUE(plat::LoadPicture(GameFolder() + "/" + rel, pic)) << rel;
  return pic;
}

// A file of the game folder as bytes; fails the test when it cannot be read.
inline std::string GameText(const std::string& rel) {
  std::string text;
  EXPECT_TRUE(plat::ReadWholeFile(GameFolder() + "/" + rel, text)) << rel;
  return text;
}

// One pixel's channel c (0 R, 1 G, 2 B, 3 A).
inline int At(const plat::Picture& p, int x, int y, int c) {
  return p.pixels[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + size_t(c)];
}

}  // namespace art
