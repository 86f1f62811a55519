// Folders and files.
#pragma once
#include <cstdint>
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

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool CreateFolder(const std::string& path);  // creates parents too; true when it exists after

bool ReadWholeFile(const std::string& path, std::string& out);
// Writes a temporary file in the same folder and renames it over path.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace plat
