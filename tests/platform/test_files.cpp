#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Files.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct FilesTemp : ::testing::Test {
  testutil::TempFolder folder;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(folder.Make("files"));
    dir = folder.Path().string();
  }
  void TearDown() override { folder.Leave(); }
  void Put(const std::string& name, const std::string& text) {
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
  std::string bytes("a\0b\r\n\xFF", 6);
  Put("bin", bytes);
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
  if (geteuid() != 0) {
    // A folder that cannot be written: the old file stays as it was.
    Put("keep", "old");
    chmod(dir.c_str(), 0500);
    EXPECT_FALSE(plat::WriteFileAtomic(dir + "/keep", "new", 3));
    chmod(dir.c_str(), 0700);
    std::string got;
    ASSERT_TRUE(plat::ReadWholeFile(dir + "/keep", got));
    EXPECT_EQ(got, "old");
  }
}

}  // namespace
