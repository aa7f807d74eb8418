// What the fuzz entries share: how a broken invariant is reported, and the
// checks of the console and the record table that more than one entry makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "console/virtual_screen.h"
#include "data/record.h"

// Nothing in the program catches it: libFuzzer reports it as a crash with
// its input, the corpus replay test as a failure.
struct InvariantBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void invariantBroken(const std::string& what);

// The process's open file descriptors, to tell that an entry closed what it opened.
int openDescriptors();

// Whether two objects hold the same bytes, padding included (the reset
// zeroes it, and copies carry it along).
bool sameBytes(const void* one, const void* other, std::size_t size);

template <typename Value>
bool sameBytes(const Value& one, const Value& other) {
  return sameBytes(&one, &other, sizeof one);
}

using ScreenCells = decltype(VirtualScreen::cells);

// The cursor lies inside the window, and every double-byte character is a
// lead cell followed at once by its trail cell on the same row. Rows that
// hold the same cells as those of cells that passed before pass again and
// are not scanned.
void checkScreen(const VirtualScreen& screen, const ScreenCells* passedBefore = nullptr);

// No record of either side was written outside the records that were
// loaded, so every such record is still as the reset left it (all zero).
void checkRecordsOutsideTable();

// The loader entries' input: one selector byte, then the file. The selector
// picks base mode or a slot, the side, and whether the save file gets the
// slots in front of the chosen one (filler bytes) or is the input alone,
// and so cut short early.
struct LoaderSelection {
  bool saveMode;
  int slot;
  int side;
  bool withBytesInFront;
};
LoaderSelection loaderSelectionOf(std::uint8_t selector);
// The file bytes of an input of size >= 1 as the selection places them.
std::string loaderFileBytes(const LoaderSelection& selection, const std::uint8_t* data,
                            std::size_t size);
