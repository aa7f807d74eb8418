// What the data files hold as far as this session knows: each side's record
// sections as its file was loaded or last written. From them follow what a
// save still has to write, whether the table differs from the files, and the
// fingerprint that ties a recovery file to the files it belongs to.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The record sections of one side as a file holds them.
struct SideSections {
  std::vector<std::uint8_t> a;  // section A: the 31-byte parts of records 1 to recordCount
  std::vector<std::uint8_t> b;  // section B: their 38-byte parts
  bool operator==(const SideSections&) const = default;
};

struct SideOnFile {
  SideSections sections;  // empty: the side was never loaded
  std::uint16_t firstEmpty = 0;
  // This session has written the file: its backup holds the file as loaded,
  // and later saves leave that backup alone.
  bool savedThisSession = false;
};

// Records 1 to recordCount of side, encoded.
SideSections encodeSide(int side);

// The side's file holds sections now: just loaded (the start of its
// session), or just written.
void noteSideOnFile(int side, SideSections sections, bool written);

// The side's records and firstEmpty are what its file holds.
bool sideMatchesFile(int side);
// Every side loaded (1, and 2 with a second file) matches its file.
bool tableMatchesFiles();
// This session has written the side's file, and the side has not changed since.
bool sideIsSaved(int side);

// FNV-1a, 64 bits: tells content apart, no protection against intent.
std::uint64_t fingerprintOf(std::span<const std::uint8_t> bytes);
// Of the side file's record sections as loaded or last written, A then B.
std::uint64_t fileFingerprint(int side);
