// One record as every dump format shows it: its values under the keys that
// the import reads back, in dump order, and the sides that hold them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "data/record.h"

// One record as the dump shows it.
struct DumpEntry {
  int side;
  int number;
  bool empty;
  const CharacterRecord* record;
  std::vector<int> parents;  // records with the parent's face; none: empty
};

struct DumpSide {
  int side;
  std::string source;  // the file as it was found, and the slot in save mode
  std::vector<DumpEntry> entries;
};

DumpEntry makeDumpEntry(int side, int number);
// Every loaded side with its entries in use, or with all its records.
std::vector<DumpSide> collectSides(bool allRecords);

// One value of a record's dump under its JSON key, in dump order: side,
// number, empty, then the fields of recordFields() with their words (sex
// before sexCode, parents before parentFaceNo, skills before skillCodes,
// formations before formationBits) and the bytes of a name after its text.
using DumpValue = std::variant<bool, int, std::string, std::vector<int>, std::vector<std::string>>;
struct DumpItem {
  std::string key;
  DumpValue value;
  bool hex;  // hexadecimal text: the opaque bytes, and a name's bytes
};
std::vector<DumpItem> dumpItems(const DumpEntry& entry);
