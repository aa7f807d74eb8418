// The file services: path splitting, exact reads, steps on a file that is
// not open, deleting, and telling two names of one file.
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

// A read-only opening gives a descriptor that refuses writes, as root too.
TEST_F(FileServices, AReadOnlyOpeningCannotWrite) {
  writeFileBytes("f", "0123456789");
  for (const FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadOnly}) {
    DataFile file;
    ASSERT_TRUE(openExisting(file, "f", access).ok());
    char byte = 0;
    EXPECT_TRUE(readBlock(file, &byte, 1).ok());
    EXPECT_EQ(byte, '0');
    const bool wrote = ::write(file.fd, "x", 1) == 1;
    EXPECT_EQ(wrote, access == FileAccess::ReadWrite);
    EXPECT_TRUE(closeFile(file).ok());
  }
  EXPECT_EQ(readFileBytes("f"), "0x23456789");
}

TEST_F(FileServices, EveryStepOnAFileThatIsNotOpenIs103) {
  DataFile file;
  EXPECT_EQ(openExisting(file, "missing").code, kIoNotFound);
  const std::vector<std::pair<const char*, IoStatus (*)(DataFile&)>> steps = {
      {"read",
       [](DataFile& f) {
         char b;
         return readBlock(f, &b, 1);
       }},
      {"seek", [](DataFile& f) { return seekTo(f, 0); }},
      {"info",
       [](DataFile& f) {
         FileInfo i;
         return fileInfo(f, i);
       }},
      {"close", [](DataFile& f) { return closeFile(f); }},
  };
  for (const auto& [name, step] : steps) {
    EXPECT_EQ(step(file).code, kIoFileNotOpen) << name;
  }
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

// A second file name given as the main one is the main file: a hard link or
// a symbolic link to it is, a copy of its bytes or a missing name is not.
TEST_F(FileServices, SameFileTellsNamesOfOneFileFromCopies) {
  writeFileBytes("main", "bytes");
  writeFileBytes("copy", "bytes");
  std::filesystem::create_hard_link("main", "hard");
  std::filesystem::create_symlink("main", "soft");
  const struct {
    const char* other;
    bool same;
  } cases[] = {{"main", true}, {"hard", true}, {"soft", true}, {"copy", false}, {"gone", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(sameFile("main", c.other), c.same) << c.other;
    EXPECT_EQ(sameFile(c.other, "main"), c.same) << c.other;
  }
}

}  // namespace
