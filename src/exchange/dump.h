// Writing the loaded records as text, CSV or JSON for scripts: what each
// record shows, in the order and under the keys that the import reads back.
#pragma once

#include <iosfwd>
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

void writeDumpText(const std::vector<DumpSide>& sides, std::ostream& out);
// forSpreadsheets (--bom): a UTF-8 byte-order mark first, and every hex
// value written as ="..." so that a spreadsheet keeps it as text.
void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out, bool forSpreadsheets);
void writeDumpJson(const std::vector<DumpSide>& sides, std::ostream& out);
