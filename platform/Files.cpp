#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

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
    // The test follows links, so a link to a folder counts as a folder.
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
    // Keeps the unsigned subtraction below from wrapping: a 1-byte name less a 4-byte extension.
    if (e.name.size() < extension.size()) continue;
    if (e.name.compare(e.name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    // Leaves out a folder whose name happens to end with the extension.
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
    // A part ends at a slash or at the end of the path: "a/b" makes "a", then "a/b". Starting at 1
    // skips the slash of an absolute path.
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (FolderExists(part)) continue;
    // EEXIST is accepted because another process may have just made the folder. If a plain file
    // stands there instead, a later mkdir or the final check fails.
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return FolderExists(path);
}

int OpenRegularFile(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Non-blocking, so that a pipe without a writer does not hold the open; the check is made on
  // what was opened, not on the name.
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  // Opening a folder for reading succeeds, so it is refused here, with errno telling the caller
  // why.
  int err = fstat(fd, &st) != 0   ? errno
            : S_ISREG(st.st_mode) ? 0
            : S_ISDIR(st.st_mode) ? EISDIR
                                  : EINVAL;
  if (err == 0) {
    // Non-blocking mode was only for the open; callers get a descriptor with ordinary blocking
    // reads.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err != 0) {
    close(fd);
    // close may change errno, so the saved reason is put back after it.
    errno = err;
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularStream(const std::string& path) {
  int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves it
  // to be closed here.
  if (!f) close(fd);
  return f;
}

bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out) {
  int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  // A read is held whole in memory: one that would hold more than kMaxReadBytes is refused
  // before anything is allocated, whatever size the file claims. The loop stops one byte past
  // the limit too, for a file that grows while it is read or whose size says nothing (/proc).
  const size_t wanted = std::min(maxBytes, kMaxReadBytes + 1);
  struct stat st;
  const uint64_t claimed = fstat(fd, &st) == 0 && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  bool ok = std::min(uint64_t(maxBytes), claimed) <= kMaxReadBytes;
  std::string data;
  char buf[65536];
  try {
    if (ok && claimed > 0) data.reserve(size_t(std::min(uint64_t(wanted), claimed)));
    while (ok && data.size() < wanted) {
      size_t want = std::min(sizeof buf, wanted - data.size());
      ssize_t n = read(fd, buf, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      data.append(buf, size_t(n));
    }
  } catch (const std::bad_alloc&) {
    ok = false;  // less memory free than the file needs
  } catch (const std::length_error&) {
    ok = false;
  }
  close(fd);
  if (!ok || data.size() > kMaxReadBytes) return false;
  out = std::move(data);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  return ReadFileStart(path, std::string().max_size(), out);
}

namespace {

// Something other than a regular file stands at path: a rename would replace it.
bool OtherThanFile(const std::string& path) {
  struct stat st;
  // When nothing is at path, stat fails and the answer is false, so a new file can be written.
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  if (path.empty() || OtherThanFile(path)) return false;
  std::string tmpl = path + ".tmpXXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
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
    // write may take fewer bytes than asked; the loop goes on with the rest.
    p += w;
    left -= size_t(w);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // content.
  if (ok && fsync(fd) != 0) ok = false;
  // mkstemp makes the file 0600; give it the usual mode of a new file.
  mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is restored at once. A mask of 022 gives the
  // file mode 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (close(fd) != 0) ok = false;
  // Looked at again just before the rename: the file may have been replaced meanwhile.
  if (ok && (OtherThanFile(path) || std::rename(name.data(), path.c_str()) != 0)) ok = false;
  if (!ok) unlink(name.data());
  return ok;
}

}  // namespace plat
