// Sparse files: a file that claims a size far beyond the memory of any machine (200 GB, say)
// while its bytes, all zeros, take no room on disk.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace testutil {

inline constexpr uint64_t kHugeFileSize = uint64_t(200) << 30;  // 200 GB

// Makes a sparse file of `size` bytes at path, in place of what was there. False, with the
// reason in `why` and nothing left at path, when the file system cannot hold such a file or
// does not keep it sparse.
inline bool MakeSparseFile(const std::filesystem::path& path, uint64_t size, std::string& why) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot make " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = ftruncate(fd, off_t(size)) == 0;
  if (!ok)
    why = "the file system of " + path.string() + " cannot hold a sparse file of " +
          std::to_string(size) + " bytes: " + std::strerror(errno);
  if (ok && (fstat(fd, &st) != 0 || uint64_t(st.st_size) != size)) {
    why = "the sparse file " + path.string() + " does not have the size it was given";
    ok = false;
  }
  if (ok && uint64_t(st.st_blocks) * 512 > (uint64_t(1) << 20)) {
    why = "the file system of " + path.string() + " does not keep files sparse";
    ok = false;
  }
  close(fd);
  if (!ok) std::filesystem::remove(path, ec);
  return ok;
}

}  // namespace testutil
