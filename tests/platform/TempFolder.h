// Whole-file reads and writes and fresh temporary folders, for the tests and the benchmarks.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testutil {

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes, making the folders on the way.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A fresh folder /tmp/korvatan-<name>-XXXXXX, removed with all it holds when it is left or
// destroyed. Entered, it is the working directory until it is left.
class TempFolder {
 public:
  TempFolder() = default;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    try {
      Leave();
    } catch (...) {
    }
  }

  // False when the folder cannot be made.
  bool Make(const std::string& name) {
    Leave();
    std::string tmpl = "/tmp/korvatan-" + name + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return false;
    dir_ = tmpl;
    return true;
  }

  // Makes the folder and changes into it.
  bool Enter(const std::string& name) {
    Leave();
    const std::filesystem::path old = std::filesystem::current_path();
    if (!Make(name)) return false;
    old_ = old;
    std::filesystem::current_path(dir_);
    return true;
  }

  // Back to the working directory of before Enter; the folder removed.
  void Leave() {
    if (dir_.empty()) return;
    const std::filesystem::path dir = dir_, old = old_;
    dir_.clear();
    old_.clear();
    if (!old.empty()) std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  const std::filesystem::path& Path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_, old_;
};

}  // namespace testutil
