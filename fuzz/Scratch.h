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
#include <vector>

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

// libFuzzer's command line with every path made absolute against `from`: the inputs and corpus
// folders, and the values of the flags that name files or folders. Without -artifact_prefix and
// -exact_artifact_path, findings go to `from`, as libFuzzer's default "./" means there.
inline std::vector<std::string> AbsoluteFuzzerArgs(const std::vector<std::string>& args,
                                                   const std::filesystem::path& from) {
  static const char* const pathFlags[] = {
      "-dict=",         "-artifact_prefix=", "-exact_artifact_path=", "-merge_control_file=",
      "-features_dir=", "-data_flow_trace=", "-collect_data_flow=",   "-mutation_graph_file=",
      "-stop_file="};
  auto absolute = [&](const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return (from / path).string();
  };
  std::vector<std::string> out;
  bool artifacts = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string r = a;
    if (i == 0) {
      // the program itself
    } else if (a.empty() || a[0] != '-') {
      r = absolute(a);
    } else if (a.rfind("-seed_inputs=", 0) == 0) {
      // A comma-separated list, or "@" and a file that holds one.
      std::string list = a.substr(13);
      r = "-seed_inputs=";
      if (!list.empty() && list[0] == '@') {
        r += "@" + absolute(list.substr(1));
      } else {
        for (size_t at = 0; at <= list.size();) {
          size_t comma = list.find(',', at);
          if (comma == std::string::npos) comma = list.size();
          if (at > 0) r += ",";
          r += absolute(list.substr(at, comma - at));
          at = comma + 1;
        }
      }
    } else {
      for (const char* flag : pathFlags) {
        const std::string f = flag;
        if (a.rfind(f, 0) != 0) continue;
        r = f + absolute(a.substr(f.size()));
        artifacts = artifacts || f == "-artifact_prefix=" || f == "-exact_artifact_path=";
        break;
      }
    }
    out.push_back(r);
  }
  if (!artifacts)
    out.insert(out.begin() + (out.empty() ? 0 : 1), "-artifact_prefix=" + (from / "").string());
  return out;
}

// The program's absolute path when it was started by a relative one (argv[0] holds a slash but
// does not begin with one), against `from`; empty when it was started by an absolute path or by
// a bare name found through PATH. libFuzzer starts its child processes (-merge=1, -fork=N,
// -minimize_crash=1) by argv[0], from the scratch folder: a relative path is not found there.
inline std::string AbsoluteProgram(const std::string& argv0, const std::filesystem::path& from) {
  if (argv0.empty() || argv0[0] == '/' || argv0.find('/') == std::string::npos) return {};
  return (from / argv0).string();
}

// A program started by a relative path starts itself again, once, by its absolute path, with
// the same arguments and environment: libFuzzer refuses an argv[0] changed by
// LLVMFuzzerInitialize, and takes the command of its child processes from it. Returns only when
// there is nothing to do, or when the new start fails (said on stderr).
inline void RestartByAbsolutePath(int argc, char** argv) {
  if (argc < 1 || !argv || !argv[0]) return;
  std::error_code ec;
  const std::filesystem::path from = std::filesystem::current_path(ec);
  if (ec) return;
  std::string program = AbsoluteProgram(argv[0], from);
  if (program.empty()) return;
  std::vector<char*> args(argv, argv + argc);
  args[0] = program.data();
  args.push_back(nullptr);
  std::fflush(nullptr);
  // /proc/self/exe is this very program, wherever argv[0] points.
  execv("/proc/self/exe", args.data());
  execv(program.c_str(), args.data());
  std::fprintf(stderr,
               "fuzz: cannot start %s again by its absolute path; child processes of "
               "libFuzzer will not find it\n",
               argv[0]);
}

// Makes a fresh temporary folder (under $TMPDIR, else /tmp) the working directory, once per
// process; it is removed at exit. A program started by a relative path first starts itself
// again by its absolute one (RestartByAbsolutePath), and the paths of the command line are
// made absolute (AbsoluteFuzzerArgs), so that a finding replays from any folder with a relative
// path and libFuzzer's child processes run as the first one does.
inline void EnterScratchFolder(int* argc, char*** argv) {
  static std::string dir;
  if (!dir.empty()) return;
  if (argc && argv) RestartByAbsolutePath(*argc, *argv);
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  if (argc && argv && *argv) {
    std::error_code ec;
    const std::filesystem::path from = std::filesystem::current_path(ec);
    if (!ec) {
      args = AbsoluteFuzzerArgs(std::vector<std::string>(*argv, *argv + *argc), from);
      for (std::string& a : args) pointers.push_back(a.data());
      pointers.push_back(nullptr);
      *argc = int(args.size());
      *argv = pointers.data();
    }
  }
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
