// Scratch folder and file helpers shared by the fuzz targets and their regression tests.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fuzz {

// Writes the bytes to a file (folders made as needed); aborts when it cannot, since every
// later run would test nothing.
inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (size) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  out.close();
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

inline void WriteScratchFile(const std::string& path, const std::string& bytes) {
  WriteScratchFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Makes a fresh temporary folder (under $TMPDIR, else /tmp) the working directory, once per
// process; it is removed at exit. Paths given to libFuzzer must then be absolute.
inline void EnterScratchFolder() {
  static std::string dir;
  if (!dir.empty()) return;
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvatan-fuzz-XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::perror("fuzz: mkdtemp");
    std::abort();
  }
  dir = tmpl;
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir, ec);
  });
}

// A broken promise of the code under test. Thrown, never caught by a target: libFuzzer reports
// the input as a crash, the regression tests show the message.
struct Finding : std::logic_error {
  using std::logic_error::logic_error;
};

inline void Check(bool ok, const char* what) {
  if (!ok) throw Finding(what);
}

}  // namespace fuzz
