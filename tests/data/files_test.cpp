// The file services: path splitting, error codes, exact reads and writes,
// steps on a file that is not open, and exclusive creation.
#include "console/os/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "console/os/runtime.h"
#include "support/temp_dir.h"

namespace {

// Checks the file services on real files in a temporary directory, and the path and errno helpers
// on tables. A service that fails returns false or a failure value and leaves a code in ioError,
// which the tests fetch with takeIoError right after the call. Later steps in a test often build
// on the files and the position left by earlier ones, so their order matters.
struct SplitCase {
  std::string path;
  PathParts parts;
};

class SplitPath : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, DirectoryNameExtension) {
  const PathParts parts = splitPath(GetParam().path);
  EXPECT_EQ(parts.directory, GetParam().parts.directory);
  EXPECT_EQ(parts.name, GetParam().parts.name);
  EXPECT_EQ(parts.extension, GetParam().parts.extension);
}

// The directory ends at the last slash and keeps it; the extension starts at the first dot after
// it. So "a.b.c" splits into "a" and ".b.c", the dot in "/a.b/c" does not count, and ".hidden" is
// all extension.
INSTANTIATE_TEST_SUITE_P(Cases, SplitPath,
                         testing::Values(SplitCase{"kvdata.q8", {"", "kvdata", ".q8"}},
                                         SplitCase{"savedata.q8", {"", "savedata", ".q8"}},
                                         SplitCase{"dir/sub.q8", {"dir/", "sub", ".q8"}},
                                         SplitCase{"/a.b/c", {"/a.b/", "c", ""}},
                                         SplitCase{"a.b.c", {"", "a", ".b.c"}},
                                         SplitCase{".hidden", {"", "", ".hidden"}},
                                         // No cut at the old limits of 8 and 3 characters.
                                         SplitCase{"a-rather-long-name.extension",
                                                   {"", "a-rather-long-name", ".extension"}},
                                         SplitCase{"dir/", {"dir/", "", ""}}));

struct ErrnoCase {
  int error;
  int code;
};

class ErrnoCodes : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoCodes, MapToTheOldRuntimeCodes) {
  EXPECT_EQ(ioCodeFromErrno(GetParam().error), GetParam().code);
}

// Several errors share a code: missing rights and a read-only file system both give 5, a full disk
// and an exceeded quota both give 101.
INSTANTIATE_TEST_SUITE_P(Cases, ErrnoCodes,
                         testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3},
                                         ErrnoCase{EACCES, 5}, ErrnoCase{EPERM, 5},
                                         ErrnoCase{EROFS, 5}, ErrnoCase{EXDEV, 17},
                                         ErrnoCase{ENOSPC, 101}, ErrnoCase{EDQUOT, 101},
                                         ErrnoCase{EBADF, 103}, ErrnoCase{EIO, 162}));

// ioError lives outside the fixture, so it is reset before and after each test; a leftover code
// could otherwise show up in another one.
class FileServices : public testing::Test {
 protected:
  void SetUp() override { ioError = 0; }
  void TearDown() override { ioError = 0; }
  TempDir dir;
};

TEST_F(FileServices, ReadBlockMovesExactlyOrReportsAShortRead) {
  writeFileBytes("f", "0123456789");
  DataFile file;
  ASSERT_TRUE(openExisting(file, "f"));
  char buffer[16] = {};
  // Starts at a value that neither read gives, so the checks prove the call wrote the count.
  std::size_t got = 99;
  EXPECT_TRUE(readBlock(file, buffer, 4, &got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(filePosition(file), 4u);
  EXPECT_FALSE(atEnd(file));
  // Four of the ten bytes are read, so asking for ten more gets the last six. The call fails, but
  // it still reports the count and leaves the file at its end.
  EXPECT_FALSE(readBlock(file, buffer, 10, &got));
  EXPECT_EQ(takeIoError(), kIoShortRead);
  EXPECT_EQ(got, 6u);
  EXPECT_TRUE(atEnd(file));
  // Beyond the end is no error for a seek.
  EXPECT_TRUE(seekTo(file, 1000));
  EXPECT_TRUE(atEnd(file));
  EXPECT_TRUE(closeFile(file));
}

TEST_F(FileServices, EveryStepOnAFileThatIsNotOpenIs103) {
  DataFile file;
  // The failed open leaves the file not open, and the steps below run on it in that state.
  EXPECT_FALSE(openExisting(file, "missing"));
  EXPECT_EQ(takeIoError(), kIoNotFound);
  // Each service is wrapped to return a bool, so one loop can check them all. filePosition returns
  // a number, so its step also looks at ioError to tell a failure from position 0.
  const std::vector<std::pair<const char*, bool (*)(DataFile&)>> steps = {
      {"read",
       [](DataFile& f) {
         char b;
         return readBlock(f, &b, 1);
       }},
      {"write", [](DataFile& f) { return writeBlock(f, "x", 1); }},
      {"seek", [](DataFile& f) { return seekTo(f, 0); }},
      {"position", [](DataFile& f) { return filePosition(f) == 0 && ioError == 0; }},
      {"info",
       [](DataFile& f) {
         FileInfo i;
         return fileInfo(f, i);
       }},
      {"sync", [](DataFile& f) { return syncFile(f); }},
      {"permissions", [](DataFile& f) { return setPermissions(f, 0600); }},
      {"close", [](DataFile& f) { return closeFile(f); }},
  };
  for (const auto& [name, step] : steps) {
    EXPECT_FALSE(step(file)) << name;
    EXPECT_EQ(takeIoError(), kIoFileNotOpen) << name;
  }
}

TEST_F(FileServices, CreateFileNeverOpensAnExistingNameNorFollowsALink) {
  writeFileBytes("target", "keep");
  std::filesystem::create_symlink("target", "link");
  writeFileBytes("plain", "keep too");
  for (const char* name : {"link", "plain"}) {
    DataFile file;
    EXPECT_FALSE(createFile(file, name)) << name;
    EXPECT_EQ(takeIoError(), kIoAccessDenied) << name;
  }
  // The refused calls must leave the contents alone, both of the plain file and of the file behind
  // the link.
  EXPECT_EQ(readFileBytes("target"), "keep");
  EXPECT_EQ(readFileBytes("plain"), "keep too");

  DataFile fresh;
  ASSERT_TRUE(createFile(fresh, "new"));
  EXPECT_TRUE(writeBlock(fresh, "abc", 3));
  EXPECT_TRUE(closeFile(fresh));
  EXPECT_EQ(readFileBytes("new"), "abc");
}

TEST_F(FileServices, DeleteRemovesALinkItselfAndAcceptsAMissingName) {
  writeFileBytes("target", "keep");
  std::filesystem::create_symlink("target", "link");
  EXPECT_TRUE(deleteFile("link"));
  EXPECT_FALSE(fileExists("link"));
  EXPECT_EQ(readFileBytes("target"), "keep");
  // A name that is already gone counts as deleted, so the call succeeds and sets no code.
  EXPECT_TRUE(deleteFile("never-there"));
  EXPECT_EQ(ioError, 0);
}

TEST_F(FileServices, RenameReplacesAndLinkGivesASecondName) {
  writeFileBytes("a", "new");
  writeFileBytes("b", "old");
  EXPECT_TRUE(renameFile("a", "b"));
  EXPECT_FALSE(fileExists("a"));
  EXPECT_EQ(readFileBytes("b"), "new");
  // Both names now lead to one file. The second attempt fails because "c" exists: unlike a rename,
  // a link does not replace its target.
  EXPECT_EQ(linkFile("b", "c"), LinkResult::Linked);
  EXPECT_TRUE(sameFile("b", "c"));
  EXPECT_EQ(linkFile("b", "c"), LinkResult::Failed);
  EXPECT_EQ(takeIoError(), kIoAccessDenied);
  EXPECT_FALSE(renameFile("gone", "d"));
  EXPECT_EQ(takeIoError(), kIoNotFound);
}

}  // namespace
