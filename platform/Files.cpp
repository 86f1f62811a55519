#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

std::vector<FolderEntry> ListFolder(const std::string& path) {
  std::vector<FolderEntry> result;
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (!dir) return result;
  std::string base = path.empty() ? "./" : path;
  if (base.back() != '/') base += '/';
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    FolderEntry fe;
    fe.name = e->d_name;
    fe.isFolder = FolderExists(base + fe.name);
    result.push_back(std::move(fe));
  }
  closedir(dir);
  std::sort(result.begin(), result.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return result;
}

std::vector<std::string> ListFiles(const std::string& path, const std::string& extension) {
  std::vector<std::string> result;
  std::string base = path.empty() ? "./" : path;
  if (base.back() != '/') base += '/';
  for (const FolderEntry& e : ListFolder(path)) {
    if (e.name.size() < extension.size()) continue;
    if (e.name.compare(e.name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    if (FileExists(base + e.name)) result.push_back(e.name);
  }
  return result;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  // Create every missing parent from the top down.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (FolderExists(part)) continue;
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return FolderExists(path);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  if (!FileExists(path)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  out = std::move(data);
  return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  if (path.empty() || FolderExists(path)) return false;
  std::string tmpl = path + ".tmpXXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= size_t(w);
  }
  if (ok && fsync(fd) != 0) ok = false;
  // mkstemp makes the file 0600; give it the usual mode of a new file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(name.data());
  return ok;
}

}  // namespace plat
