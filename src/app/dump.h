// Writing the loaded records to stdout as text, CSV or JSON for scripts,
// with no terminal: `rosteredit --dump[=FORMAT]` and `--dump-all[=FORMAT]`.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/record.h"

struct LongOptions;

constexpr std::string_view kDumpOption = "dump";
constexpr std::string_view kDumpAllOption = "dump-all";

// True when the options ask for a dump instead of the editor.
bool asksForDump(const LongOptions& options);

// Loads as the editor does (the same options and second file) and writes
// every record in use, or every record with --dump-all; returns the exit
// code. A load failure prints the editor's report on err.
int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int runDump(const std::vector<std::string>& arguments);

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

void writeDumpText(const std::vector<DumpSide>& sides, std::ostream& out);
void writeDumpCsv(const std::vector<DumpSide>& sides, std::ostream& out);
void writeDumpJson(const std::vector<DumpSide>& sides, std::ostream& out);
