// The file services: path splitting, exact reads and writes, steps on a
// file that is not open, and exclusive creation.
#include "console/os/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/os/runtime.h"
#include "support/temp_dir.h"

namespace {

// Exercises the file services through the status each call returns and the state it leaves on
// disk. Path splitting runs from a table of pure string cases, while the other tests share a
// fixture that holds a temporary directory. File contents are set up and checked with
// writeFileBytes and readFileBytes, apart from the call under test, so a wrong status and a
// damaged file show up separately.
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

// The extension starts at the first dot after the last slash and keeps that dot: "a.b.c" gives "a"
// and ".b.c", while the dot in "/a.b/c" belongs to the directory. The directory keeps its slash,
// so joining the three parts gives the path back.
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

class FileServices : public testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one gets its own TempDir.
  TempDir dir;
};

TEST_F(FileServices, ReadBlockMovesExactlyOrReportsAShortRead) {
  writeFileBytes("f", "0123456789");
  DataFile file;
  ASSERT_TRUE(openExisting(file, "f").ok());
  char buffer[16] = {};
  // No read below can give 99, so a count that readBlock left unset would show.
  std::size_t got = 99;
  EXPECT_TRUE(readBlock(file, buffer, 4, &got).ok());
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Four of the ten bytes are gone, so a request for ten finds six: the status reports the short
  // read and the count still says how much arrived.
  EXPECT_EQ(readBlock(file, buffer, 10, &got).code, kIoShortRead);
  EXPECT_EQ(got, 6u);
  // Beyond the end is no error for a seek.
  EXPECT_TRUE(seekTo(file, 1000).ok());
  EXPECT_TRUE(closeFile(file).ok());
}

TEST_F(FileServices, EveryStepOnAFileThatIsNotOpenIs103) {
  DataFile file;
  // The failed open must leave the object not open, since that is the state the steps below start
  // from.
  EXPECT_EQ(openExisting(file, "missing").code, kIoNotFound);
  // Lambdas without captures convert to plain function pointers, which lets calls with different
  // arguments share one table.
  const std::vector<std::pair<const char*, IoStatus (*)(DataFile&)>> steps = {
      {"read",
       [](DataFile& f) {
         char b;
         return readBlock(f, &b, 1);
       }},
      {"write", [](DataFile& f) { return writeBlock(f, "x", 1); }},
      {"seek", [](DataFile& f) { return seekTo(f, 0); }},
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
    EXPECT_EQ(step(file).code, kIoFileNotOpen) << name;
  }
}

TEST_F(FileServices, CreateFileNeverOpensAnExistingNameNorFollowsALink) {
  writeFileBytes("target", "keep");
  std::filesystem::create_symlink("target", "link");
  writeFileBytes("plain", "keep too");
  for (const char* name : {"link", "plain"}) {
    DataFile file;
    EXPECT_EQ(createFile(file, name).code, kIoAccessDenied) << name;
  }
  // The refusal alone would not prove that nothing was truncated, directly or through the link, so
  // the contents are checked too.
  EXPECT_EQ(readFileBytes("target"), "keep");
  EXPECT_EQ(readFileBytes("plain"), "keep too");

  DataFile fresh;
  ASSERT_TRUE(createFile(fresh, "new").ok());
  EXPECT_TRUE(writeBlock(fresh, "abc", 3).ok());
  EXPECT_TRUE(closeFile(fresh).ok());
  EXPECT_EQ(readFileBytes("new"), "abc");
}

TEST_F(FileServices, DeleteRemovesALinkItselfAndAcceptsAMissingName) {
  writeFileBytes("target", "keep");
  std::filesystem::create_symlink("target", "link");
  EXPECT_TRUE(deleteFile("link").ok());
  EXPECT_FALSE(fileExists("link"));
  EXPECT_EQ(readFileBytes("target"), "keep");
  // A missing name counts as success, so a caller may clear a name without testing for it first.
  EXPECT_TRUE(deleteFile("never-there").ok());
}

TEST_F(FileServices, RenameReplacesAndLinkGivesASecondName) {
  writeFileBytes("a", "new");
  writeFileBytes("b", "old");
  EXPECT_TRUE(renameFile("a", "b").ok());
  EXPECT_FALSE(fileExists("a"));
  EXPECT_EQ(readFileBytes("b"), "new");
  const LinkOutcome linked = linkFile("b", "c");
  EXPECT_TRUE(linked.status.ok());
  EXPECT_FALSE(linked.refused);
  // The second name leads to the same file, not to a copy of it.
  EXPECT_TRUE(sameFile("b", "c"));
  const LinkOutcome taken = linkFile("b", "c");
  EXPECT_EQ(taken.status.code, kIoAccessDenied);
  // A name already taken is reported by the status alone; refused is a separate answer and stays
  // false here.
  EXPECT_FALSE(taken.refused);
  EXPECT_EQ(renameFile("gone", "d").code, kIoNotFound);
}

}  // namespace
