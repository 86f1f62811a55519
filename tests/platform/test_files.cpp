/*
 * Checks the file functions in plat against a real file system: listing, existence tests, folder
 * creation, whole and partial reads, and atomic writes. A fixture gives each test its own
 * temporary folder, which the test fills with files, pipes and links before calling plat on paths
 * inside it. Two rules recur: a failed read leaves the output string as it was, and a failed write
 * leaves the old file and no stray entry. The tests of size and memory limits use sparse files,
 * and one of them forks a child to run under a lowered limit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Files.h"
#include "Pipes.h"
#include "SparseFile.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct FilesTemp : ::testing::Test {
  testutil::TempFolder folder;
  std::string dir;
  void SetUp() override {
    // A fatal failure here makes the test body be skipped, so no test runs with an empty dir and
    // writes at the root of the file system.
    ASSERT_TRUE(folder.Make("files"));
    dir = folder.Path().string();
  }
  void TearDown() override { folder.Leave(); }
  void Put(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next call already sees the full file. An existing file of that name is truncated first.
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
};

TEST_F(FilesTemp, ListFolderSortsByteOrderAndMarksFolders) {
  Put("b.txt", "x");
  Put("B.txt", "x");
  Put("a.wav", "x");
  Put("10", "x");
  ASSERT_TRUE(plat::CreateFolder(dir + "/2"));
  ASSERT_TRUE(plat::CreateFolder(dir + "/1"));
  auto list = plat::ListFolder(dir);
  std::vector<std::string> names;
  for (auto& e : list) names.push_back(e.name + (e.isFolder ? "/" : ""));
  // Folders are mixed in with files, not grouped first. Digits sort before capitals and capitals
  // before small letters, and "1" comes before "10" as its prefix; the slash is added after the
  // sort.
  EXPECT_EQ(names, (std::vector<std::string>{"1/", "10", "2/", "B.txt", "a.wav", "b.txt"}));
  // A trailing slash on the folder gives the same list.
  EXPECT_EQ(plat::ListFolder(dir + "/").size(), 6u);
}

TEST_F(FilesTemp, ListFolderOfMissingFolderIsEmpty) {
  EXPECT_TRUE(plat::ListFolder(dir + "/none").empty());
  Put("file", "x");
  EXPECT_TRUE(plat::ListFolder(dir + "/file").empty());
}

TEST_F(FilesTemp, ListFilesMatchesExtensionCaseSensitivelyAndSkipsFolders) {
  Put("shot.wav", "x");
  Put("boom.WAV", "x");
  Put("a.wav.txt", "x");
  Put("alarm.wav", "x");
  ASSERT_TRUE(plat::CreateFolder(dir + "/sub.wav"));
  // Three entries must drop out: boom.WAV by its case, a.wav.txt because .wav is not at its end,
  // and sub.wav because it is a folder.
  EXPECT_EQ(plat::ListFiles(dir, ".wav"), (std::vector<std::string>{"alarm.wav", "shot.wav"}));
}

TEST_F(FilesTemp, ExistsTestsTellFilesFromFolders) {
  Put("f", "x");
  EXPECT_TRUE(plat::FileExists(dir + "/f"));
  EXPECT_FALSE(plat::FolderExists(dir + "/f"));
  EXPECT_FALSE(plat::FileExists(dir));
  EXPECT_TRUE(plat::FolderExists(dir));
  EXPECT_FALSE(plat::FileExists(dir + "/missing"));
  EXPECT_FALSE(plat::FileExists(""));
}

TEST_F(FilesTemp, CreateFolderMakesParentsAndFailsOverAFile) {
  EXPECT_TRUE(plat::CreateFolder(dir + "/a/b/c"));
  EXPECT_TRUE(plat::FolderExists(dir + "/a/b/c"));
  EXPECT_TRUE(plat::CreateFolder(dir + "/a/b/c/"));  // already there
  Put("file", "x");
  EXPECT_FALSE(plat::CreateFolder(dir + "/file/sub"));
  EXPECT_FALSE(plat::CreateFolder(dir + "/file"));
}

TEST_F(FilesTemp, ReadWholeFileKeepsBinaryBytes) {
  // The length is given because a plain C string would end at the zero byte: a, 0, b, CR, LF and
  // FF make 6.
  std::string bytes("a\0b\r\n\xFF", 6);
  Put("bin", bytes);
  // Starting from a non-empty string shows that a read replaces the contents instead of appending
  // to them.
  std::string got = "old";
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/bin", got));
  EXPECT_EQ(got, bytes);
  Put("empty", "");
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/empty", got));
  EXPECT_EQ(got, "");
  got = "kept";
  EXPECT_FALSE(plat::ReadWholeFile(dir + "/missing", got));
  EXPECT_FALSE(plat::ReadWholeFile(dir, got));
  EXPECT_EQ(got, "kept");
}

TEST_F(FilesTemp, WriteFileAtomicReplacesAndLeavesNoTemporary) {
  Put("save", "old contents");
  std::string text = "new";
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "/save", text.data(), text.size()));
  std::string got;
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/save", got));
  EXPECT_EQ(got, "new");
  // A single entry means that the temporary was renamed over the old file and not left beside it.
  EXPECT_EQ(plat::ListFolder(dir).size(), 1u);
  struct stat st;
  ASSERT_EQ(stat((dir + "/save").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IRUSR);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(FilesTemp, WriteFileAtomicFailureKeepsOldFile) {
  // A folder in place of the file, and a missing folder: both fail, nothing is left behind.
  ASSERT_TRUE(plat::CreateFolder(dir + "/taken"));
  EXPECT_FALSE(plat::WriteFileAtomic(dir + "/taken", "x", 1));
  EXPECT_FALSE(plat::WriteFileAtomic(dir + "/no/such/file", "x", 1));
  EXPECT_EQ(plat::ListFolder(dir).size(), 1u);
  // Root is not held back by permission bits, so the write below would succeed and prove nothing.
  if (geteuid() != 0) {
    // A folder that cannot be written: the old file stays as it was.
    Put("keep", "old");
    chmod(dir.c_str(), 0500);
    // This must stay an EXPECT: an ASSERT would return before the mode is restored, and the test
    // folder could then not be emptied.
    EXPECT_FALSE(plat::WriteFileAtomic(dir + "/keep", "new", 3));
    chmod(dir.c_str(), 0700);
    std::string got;
    ASSERT_TRUE(plat::ReadWholeFile(dir + "/keep", got));
    EXPECT_EQ(got, "old");
  }
}

// What stands at the path a reader is given, and whether it is a file to read.
struct Standing {
  const char* what;
  std::string path;  // in the test folder; an absolute path as it is
  bool file;
};

TEST_F(FilesTemp, OnlyRegularFilesAreOpenedAndNoPipeIsWaitedOn) {
  testutil::PipeWatch watch;
  Put("file", "contents");
  Put("empty", "");
  ASSERT_TRUE(watch.Add(dir + "/pipe"));
  ASSERT_TRUE(plat::CreateFolder(dir + "/folder"));
  fs::create_symlink(dir + "/file", dir + "/link-to-file");
  fs::create_symlink(dir + "/pipe", dir + "/link-to-pipe");
  fs::create_symlink(dir + "/none", dir + "/dangling");
  const Standing cases[] = {
      {"a regular file", "file", true},
      {"an empty file", "empty", true},
      {"a link to a file", "link-to-file", true},
      {"a named pipe", "pipe", false},
      {"a link to a named pipe", "link-to-pipe", false},
      {"a folder", "folder", false},
      {"a device", "/dev/null", false},
      {"nothing", "none", false},
      {"a dangling link", "dangling", false},
      {"a path through a file", "file/x", false},
      {"an empty path", "", false},
  };
  for (const Standing& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty and absolute paths go through untouched. Joining the empty one would give dir + "/",
    // which is the test folder itself and a different case.
    const std::string path = c.path.empty() || c.path[0] == '/' ? c.path : dir + "/" + c.path;
    const std::string want = c.path == "file" || c.path == "link-to-file" ? "contents" : "";
    EXPECT_EQ(plat::FileExists(path), c.file);

    const int fd = plat::OpenRegularFile(path);
    EXPECT_EQ(fd >= 0, c.file);
    if (fd >= 0) {
      // Handed on as an ordinary descriptor: blocking, closed on exec.
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
    }
    std::FILE* f = plat::OpenRegularStream(path);
    EXPECT_EQ(f != nullptr, c.file);
    if (f) {
      char buf[16] = {};
      // The constructor's arguments are evaluated before it copies anything, so buf is already
      // filled when the string is built from it. The 16 bytes leave room for more than the 8
      // expected, so extra data would show.
      EXPECT_EQ(std::string(buf, std::fread(buf, 1, sizeof buf, f)), want);
      std::fclose(f);
    }

    std::string got = "kept";
    EXPECT_EQ(plat::ReadWholeFile(path, got), c.file);
    EXPECT_EQ(got, c.file ? want : "kept");
    got = "kept";
    EXPECT_EQ(plat::ReadFileStart(path, 4, got), c.file);
    // For "contents" this is "cont"; for the empty file substr(0, 4) is still valid and gives an
    // empty string.
    EXPECT_EQ(got, c.file ? want.substr(0, 4) : "kept");
  }
  EXPECT_EQ(watch.Held(), 0) << "a reader waited for a writer on the pipe";
  EXPECT_TRUE(testutil::IsPipe(dir + "/pipe"));
}

TEST_F(FilesTemp, ReadFileStartStopsAtTheLimit) {
  const std::string big(200000, 'x');
  Put("big", big);
  std::string got;
  // The limits cover nothing, one byte, both sides of 65536, and one below, at and beyond the
  // file's 200000 bytes; 300000 must give 200000. The string is reused between rounds, so
  // appending would show as a wrong size.
  for (size_t limit : {size_t(0), size_t(1), size_t(65536), size_t(65537), size_t(199999),
                       size_t(200000), size_t(300000)}) {
    ASSERT_TRUE(plat::ReadFileStart(dir + "/big", limit, got)) << limit;
    EXPECT_EQ(got.size(), std::min(limit, big.size())) << limit;
  }
}

TEST_F(FilesTemp, AFileTooLargeToHoldReadsAsUnreadable) {
  const std::string huge = dir + "/huge", over = dir + "/over";
  std::string why;
  if (!testutil::MakeSparseFile(huge, testutil::kHugeFileSize, why)) GTEST_SKIP() << why;
  // One byte over the maximum is the smallest size that must be refused, so this file pins the
  // boundary while the other tests a far larger claim.
  if (!testutil::MakeSparseFile(over, plat::kMaxReadBytes + 1, why)) GTEST_SKIP() << why;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : {huge, over}) {
    SCOPED_TRACE(path);
    // Refused at once, by the size the file claims: nothing of it is allocated or read.
    std::string got = "kept";
    EXPECT_FALSE(plat::ReadWholeFile(path, got));
    EXPECT_EQ(got, "kept");
    EXPECT_FALSE(plat::ReadFileStart(path, plat::kMaxReadBytes + 1, got));
    EXPECT_FALSE(plat::ReadFileStart(path, std::string().max_size(), got));
    EXPECT_EQ(got, "kept");
    // Its start is as readable as any file's.
    ASSERT_TRUE(plat::ReadFileStart(path, 4, got));
    // Unwritten ranges of a sparse file read as zero bytes.
    EXPECT_EQ(got, std::string(4, '\0'));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A file under the limit that the memory free cannot hold reads as unreadable too: tried in a
// child process whose address space is held to a little more than it uses. Not under
// AddressSanitizer, whose shadow memory needs an address space without a limit.
#if defined(__SANITIZE_ADDRESS__)
#define KORVATAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check for __has_feature is nested because a compiler without it could not parse the call,
// even after a defined() test on the same line.
#define KORVATAN_ASAN 1
#endif
#endif
TEST_F(FilesTemp, AFileLargerThanTheFreeMemoryReadsAsUnreadable) {
#ifdef KORVATAN_ASAN
  GTEST_SKIP() << "an address-space limit does not go with AddressSanitizer";
#else
  const std::string path = dir + "/large";
  std::string why;
  // Half the maximum passes the size check, so only the allocation can fail. It has to stay well
  // above the 64 MiB of headroom given to the child, or the read would succeed.
  if (!testutil::MakeSparseFile(path, plat::kMaxReadBytes / 2, why)) GTEST_SKIP() << why;
  // Flushing first keeps the child from inheriting buffered output that could be printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit, so it neither runs the fixture's teardown on the shared
  // folder nor goes on with the other tests. Its exit codes are 0 for refused with the string
  // kept, 1 for read, 2 for refused with the string changed, and 3 for a failed setup.
  if (child == 0) {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    if (pages <= 0) _exit(3);
    // The first field of statm is the total address space in pages. With 2000 pages of 4096 bytes,
    // room is 8192000 + 67108864 = 75300864 bytes.
    const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    const rlimit limit{room, room};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    std::string got = "kept";
    // An exception out of the reader would end the child by std::terminate (a signal).
    const bool read = plat::ReadWholeFile(path, got);
    _exit(read ? 1 : got == "kept" ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the reader ended the process, signal " << WTERMSIG(status);
  // A setup failure is reported apart from the result, so code 3 is not mistaken for a wrong
  // answer from the reader.
  ASSERT_NE(WEXITSTATUS(status), 3) << "the child could not limit its address space";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << (WEXITSTATUS(status) == 1 ? "read all the same" : "out changed");
#endif
}

TEST_F(FilesTemp, WriteFileAtomicReplacesOnlyAFile) {
  // A rename over a pipe or a folder would put a file in its place: refused, nothing written.
  testutil::PipeWatch watch;
  Put("file", "old");
  ASSERT_TRUE(watch.Add(dir + "/pipe"));
  ASSERT_TRUE(plat::CreateFolder(dir + "/folder"));
  fs::create_symlink(dir + "/pipe", dir + "/link-to-pipe");
  fs::create_symlink(dir + "/file", dir + "/link-to-file");
  struct Case {
    const char* what;
    const char* name;
    bool written;
  } cases[] = {
      {"a regular file", "file", true},
      {"nothing", "new", true},
      {"a link to a file", "link-to-file", true},
      {"a named pipe", "pipe", false},
      {"a link to a named pipe", "link-to-pipe", false},
      {"a folder", "folder", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plat::WriteFileAtomic(dir + "/" + c.name, "new", 3), c.written);
  }
  EXPECT_TRUE(testutil::IsPipe(dir + "/pipe"));
  EXPECT_TRUE(fs::is_symlink(dir + "/link-to-pipe"));
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
  // Also rules out a temporary that was moved into the folder instead of over it.
  EXPECT_TRUE(fs::is_empty(dir + "/folder"));
  std::string got;
  ASSERT_TRUE(plat::ReadWholeFile(dir + "/new", got));
  EXPECT_EQ(got, "new");
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& e : plat::ListFolder(dir)) names.push_back(e.name);
  // Five entries were made above, and "new" is the only one the writes may add.
  EXPECT_EQ(names, (std::vector<std::string>{"file", "folder", "link-to-file", "link-to-pipe",
                                             "new", "pipe"}));
  EXPECT_EQ(watch.Held(), 0);
}

}  // namespace
