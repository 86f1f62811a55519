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

// The most bytes one read holds: a file larger than this cannot be held and reads as
// unreadable. Far above any file of the game (the archive, the largest, is a few MB; a picture
// its readers take holds at most 256 MB of pixels), far below the size that a file, a sparse
// one say, can claim.
inline constexpr size_t kMaxReadBytes = size_t(1) << 30;

// The whole file (a regular file only); false, out untouched, when it cannot be read: also
// when it is larger than kMaxReadBytes, or more than the memory free can hold.
bool ReadWholeFile(const std::string& path, std::string& out);
// At most the first maxBytes bytes; false, as above, when those are more than can be held.
bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out);
// Writes a temporary file in the same folder and renames it over path. False, and nothing
// written, when path is there but is not a regular file (a folder, a pipe, a device).
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace plat
