// One record as every dump format shows it, and the texts the formats share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/record.h"

// The name bytes as UTF-8: 0 bytes are blanks, trailing blanks are dropped,
// and a byte or pair that does not stand for a printable character becomes
// one U+FFFD per byte, so that no control byte passes and widths hold.
std::string decodeName(const std::uint8_t* bytes, int size);

// One record as every format shows it: the raw record and what the roster
// reads into it.
struct DumpEntry {
  int side;
  int number;
  bool empty;
  const CharacterRecord* record;
  std::string nameKanji;  // UTF-8
  std::string nameKana;
  bool female;
  int age;                              // 84 - ageCode, negative from code 85 on
  std::vector<int> parents;             // records with the parent's face; none: empty
  std::vector<std::string> skills;      // six UTF-8 names, empty for no skill
  std::vector<std::string> formations;  // names of the bits 0 to 12 that are set
  std::vector<std::pair<std::string, std::string>> opaque;  // opaqueFields(*record)
};

struct DumpSide {
  int side;
  std::string source;  // the file, and the slot in save mode
  std::vector<DumpEntry> entries;
};

DumpEntry makeDumpEntry(int side, int number);
// The bytes the editor carries without reading them, by field, in file
// order: {"A0", "0A1B2C3D"}, ... {"B34", "00"}.
std::vector<std::pair<std::string, std::string>> opaqueFields(const CharacterRecord& record);
// Upper-case hexadecimal, two digits a byte, in file order.
std::string hexBytes(const std::uint8_t* bytes, int size);
