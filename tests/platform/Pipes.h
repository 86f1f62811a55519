// Named pipes where the game expects files, and a watchdog so that a test never hangs on one: a
// reader held in open() by a pipe without a writer is let go once the time is up, and counted.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace testutil {

// A named pipe at path (folders made on the way); false when it cannot be made.
inline bool MakePipe(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return mkfifo(path.c_str(), 0666) == 0;
}

// The path is still a named pipe itself (not replaced, not a link).
inline bool IsPipe(const std::filesystem::path& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Watches the pipes made through it. Past the time limit it opens the write end of each pipe
// again and again: the open succeeds only while someone holds the pipe open for reading, which
// lets a reader stuck in open() go on (it then reads an empty file) and counts as a hang.
class PipeWatch {
 public:
  explicit PipeWatch(std::chrono::milliseconds limit = std::chrono::seconds(10))
      : deadline_(std::chrono::steady_clock::now() + limit), thread_([this] { Watch(); }) {}
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;
  ~PipeWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // Makes a named pipe at path and watches it.
  bool Add(const std::filesystem::path& path) {
    if (!MakePipe(path)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    pipes_.push_back(std::filesystem::absolute(path));
    return true;
  }

  // Times a reader was found on a watched pipe after the limit: each one a hang.
  int Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return stop_; })) return;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
      for (const auto& p : pipes_) {
        int fd = open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;  // no reader: nobody is waiting
        close(fd);
        ++held_;
      }
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::filesystem::path> pipes_;
  std::chrono::steady_clock::time_point deadline_;
  bool stop_ = false;
  int held_ = 0;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace testutil
