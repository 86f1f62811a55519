// Folders and files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// Entries of a folder (without "." and ".."), sorted by name (byte order); empty when the
// folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& path);
// Files of a folder whose name ends with the extension (".wav"), case-sensitive, sorted.
std::vector<std::string> ListFiles(const std::string& path, const std::string& extension);

// A regular file (or a link to one); folders, pipes and devices are not files.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool CreateFolder(const std::string& path);  // creates parents too; true when it exists after

// Opens a regular file for reading: a descriptor (blocking, close-on-exec), or -1 when the path
// cannot be opened or is not a regular file. A named pipe or a device is refused without
// waiting for a writer.
int OpenRegularFile(const std::string& path);
// The same as a stdio stream opened "rb"; nullptr when OpenRegularFile fails.
std::FILE* OpenRegularStream(const std::string& path);

// The whole file (a regular file only); false, out untouched, when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);
// At most the first maxBytes bytes.
bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out);
// Writes a temporary file in the same folder and renames it over path. False, and nothing
// written, when path is there but is not a regular file (a folder, a pipe, a device).
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace plat
