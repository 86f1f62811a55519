// A headless run ends on SIGTERM and SIGINT as the window ends on its quit event.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "E2E.h"

using e2e::GameRun;
namespace fs = std::filesystem;

namespace {

// Starts the program headless in DIR with no frame limit and no quit in its script.
pid_t StartEndless(const fs::path& dir) {
  const std::string program = e2e::Program().string();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: default signal handling whatever the test runner set, then the program.
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  if (chdir(dir.c_str()) != 0) _exit(120);
  if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(121);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  execl(program.c_str(), program.c_str(), "--headless", "--seed", "7", "--script", "script.txt",
        static_cast<char*>(nullptr));
  _exit(122);
}

// The exit status, or -1 after killing a child that did not end within the limit.
int WaitBounded(pid_t pid, std::chrono::seconds limit, int& rawStatus) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &rawStatus, WNOHANG) == pid)
      return WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &rawStatus, 0);
  return -1;
}

}  // namespace

TEST_F(GameRun, HeadlessRunEndsOnSigtermAndSigintWithTheNormalShutdown) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    fs::remove(dir_ / "started.txt");
    fs::remove(dir_ / "logfile.txt");
    // A mission keeps the run busy; the dump shows the program is past its start-up.
    { std::ofstream(dir_ / "script.txt") << "5 mouse 85 290\n6 click left\n20 dump started.txt\n"; }
    const pid_t pid = StartEndless(dir_);
    ASSERT_GT(pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Exists("started.txt") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Exists("started.txt"));
    kill(pid, sig);
    int raw = 0;
    const int status = WaitBounded(pid, std::chrono::seconds(60), raw);
    EXPECT_EQ(status, 0) << "raw status " << raw << "\n" << File("stderr.txt");
    const std::string log = File("logfile.txt");
    EXPECT_NE(log.find("Device Finalize OK"), std::string::npos) << log;
    EXPECT_NE(log.find("Shrnut\xED"), std::string::npos) << log;
    EXPECT_FALSE(Exists("setup.txt"));  // a quit is no Exit: no settings written
  }
}
