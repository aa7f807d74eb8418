// The record sections each data file holds, as this session loaded or wrote them.
#include "data/file_state.h"

#include <cstring>

#include "data/data_state.h"
#include "data/record.h"

namespace {

// Keeps the encoded sections each side's file holds and tells from them whether the table in
// memory has moved away from that file. noteSideOnFile stores the sections together with the
// firstEmpty of that moment; sideMatchesFile encodes the live records again and compares, and the
// table and saved checks build on its answer. Fingerprints are taken from the stored bytes, not
// from the live records, so an edit leaves them unchanged.
constexpr std::uint64_t kFnvOffset = 14695981039346656037uLL;
constexpr std::uint64_t kFnvPrime = 1099511628211uLL;

// The caller gives the starting hash, so a second span can carry on from the result of the first,
// as though both were one run of bytes.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
  return hash;
}

}  // namespace

SideSections encodeSide(int side) {
  const auto count = static_cast<std::size_t>(dataState.recordCount);
  SideSections sections{std::vector<std::uint8_t>(count * kSectionAPartSize),
                        std::vector<std::uint8_t>(count * kSectionBPartSize)};
  for (std::size_t n = 0; n < count; ++n) {
    // Records count from 1, section offsets from 0: record 2 has n = 1 and fills bytes 31 to 61 of
    // section A.
    const CharacterRecord& record = dataState.records[n + 1][side];
    encodeSectionA(record, &sections.a[n * kSectionAPartSize]);
    encodeSectionB(record, &sections.b[n * kSectionBPartSize]);
  }
  return sections;
}

void noteSideOnFile(int side, SideSections sections, bool written) {
  SideOnFile& file = dataState.onFile[static_cast<std::size_t>(side)];
  file.sections = std::move(sections);
  // Read from the table now, so the side's firstEmpty must be settled before this call, as
  // loadDataFile does.
  file.firstEmpty = dataState.firstEmpty[side];
  file.savedThisSession = written;
}

bool sideMatchesFile(int side) {
  const SideOnFile& file = dataState.onFile[static_cast<std::size_t>(side)];
  const auto count = static_cast<std::size_t>(dataState.recordCount);
  // The size tests also keep the indexing below within the stored sections.
  if (file.firstEmpty != dataState.firstEmpty[side] ||
      file.sections.a.size() != count * kSectionAPartSize ||
      file.sections.b.size() != count * kSectionBPartSize)
    return false;
  // Record by record, so that the first that differs ends the comparison
  // and no copy of the side is made.
  std::uint8_t partA[kSectionAPartSize];
  std::uint8_t partB[kSectionBPartSize];
  for (std::size_t n = 0; n < count; ++n) {
    const CharacterRecord& record = dataState.records[n + 1][side];
    encodeSectionA(record, partA);
    encodeSectionB(record, partB);
    if (std::memcmp(partA, &file.sections.a[n * kSectionAPartSize], kSectionAPartSize) != 0 ||
        std::memcmp(partB, &file.sections.b[n * kSectionBPartSize], kSectionBPartSize) != 0)
      return false;
  }
  return true;
}

bool tableMatchesFiles() {
  return sideMatchesFile(1) && (!dataState.hasSecondFile || sideMatchesFile(2));
}

bool sideIsSaved(int side) {
  return dataState.onFile[static_cast<std::size_t>(side)].savedThisSession && sideMatchesFile(side);
}

std::uint64_t fingerprintOf(std::span<const std::uint8_t> bytes) {
  return fnv1a(bytes, kFnvOffset);
}

std::uint64_t fileFingerprint(int side) {
  const SideSections& sections = dataState.onFile[static_cast<std::size_t>(side)].sections;
  return fnv1a(sections.b, fnv1a(sections.a, kFnvOffset));
}
