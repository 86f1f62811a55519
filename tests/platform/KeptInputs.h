// The kept inputs of a fuzz target (fuzz/regressions/<target>/ and the seed corpus beside it),
// replayed through the target's own entry function by the normal test programs.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace testutil {

// Every kept input of a target, sorted so that failures name the same file each time.
inline std::vector<std::filesystem::path> KeptInputs(const std::string& target) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* kind : {"regressions", "corpus"}) {
    fs::path dir = fs::path(KORVATAN_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs every kept input through the entry; an escaping exception fails the test with the
// input's name and the exception's text.
template <class Entry>
void ReplayKeptInputs(const std::string& target, Entry entry) {
  const std::vector<std::filesystem::path> files = KeptInputs(target);
  ASSERT_FALSE(files.empty()) << "no kept inputs for " << target;
  for (const std::filesystem::path& f : files) {
    const std::string data = ReadFile(f);
    try {
      entry(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    } catch (const std::exception& e) {
      ADD_FAILURE() << f << ": " << e.what();
    }
  }
}

}  // namespace testutil
