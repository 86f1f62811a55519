// korvatan-gen <dir>: writes a complete game folder (archive, types, parts, maps, pictures,
// music and sounds). Deterministic: the same bytes on every run.
#include <cstdio>
#include <string>

#include "Archive.h"
#include "Files.h"
#include "Gen.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty()) {
    std::fprintf(stderr, "usage: korvatan-gen <game folder>\n");
    return 2;
  }
  gen::Output out;
  out.root = argv[1];
  while (out.root.size() > 1 && out.root.back() == '/') out.root.pop_back();
  if (!plat::CreateFolder(out.root)) {
    std::fprintf(stderr, "korvatan-gen: cannot create the folder %s\n", out.root.c_str());
    return 1;
  }

  gen::WriteShipTypes(out);
  gen::WriteProjectileTypes(out);
  gen::WriteParts(out);
  gen::WriteMaps(out);
  gen::WriteBackdrops(out);
  gen::WriteMusic(out);
  gen::WriteSounds(out);
  out.Folder("data/save");

  // The archive last: the build takes it as the sign that the folder is complete.
  plat::ArchiveWriter archive;
  gen::AddFonts(archive);
  gen::AddInterfaceImages(archive);
  std::string archivePath = out.root + "/database.vtdb";
  if (!archive.Save(archivePath)) out.errors.push_back(archivePath);

  for (const std::string& e : out.errors)
    std::fprintf(stderr, "korvatan-gen: cannot write %s\n", e.c_str());
  return out.errors.empty() ? 0 : 1;
}
