// The dump's round trip over generated tables: random bytes in every field,
// names with control bytes, undecodable pairs, lone lead bytes and trailing
// blanks, empty records inside and at the end, full sides. --dump then
// --import of that output unchanged leaves every file as it was; and the
// dump of one table imported over another gives the first one's records.
#include "support/round_trip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "data/fields.h"
#include "data/layout.h"
#include "data/loader.h"
#include "data/record.h"
#include "support/data_files.h"
#include "support/session.h"
#include "support/temp_dir.h"

namespace {

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int between(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(engine_()); }
  std::string bytes(std::size_t count) {
    std::string text(count, '\0');
    for (char& c : text) c = static_cast<char>(byte());
    return text;
  }

 private:
  std::mt19937 engine_;
};

// Texts of names as records may hold them, some that the name editor would
// not take; and texts that it takes for the kanji and for the kana name.
const char* const kAnyNames[] = {"青龍", "ｱｲｳ", "金 剣", "白", "A\\~"};
const char* const kKanjiNames[] = {"青龍", "白", "金　剣"};
const char* const kKanaNames[] = {"ｱｲｳ", "A\\~", "ｾｲ ﾘｭｳ"};

// A name of one of the kinds that a text form loses or keeps: one of texts,
// or bytes that the dump gives in hex as well; with anyBytes, also bytes of
// any value, which may read as a text that the name editor would not take.
void randomName(Random& random, std::uint8_t* field, std::size_t size,
                std::span<const char* const> texts, bool anyBytes) {
  std::memset(field, 0, size);
  switch (random.between(0, anyBytes ? 5 : 3)) {
    case 0: {  // a text that says it all
      const std::string sjis = toSjis(
          texts[static_cast<std::size_t>(random.between(0, static_cast<int>(texts.size()) - 1))]);
      std::memcpy(field, sjis.data(), std::min(size, sjis.size()));
      break;
    }
    case 1:  // trailing blanks, which the text drops
      field[0] = 0x41;
      field[1] = ' ';
      break;
    case 2:  // a control byte and a pair that does not decode
      field[0] = 0x85;
      field[1] = 0x40;
      field[2] = 0x0D;
      break;
    case 3:  // a lone lead byte at the end
      field[0] = 0x42;
      field[size - 1] = 0x81;
      break;
    default:  // anything at all
      for (std::size_t k = 0; k < size; ++k) field[k] = random.byte();
  }
  if (field[0] == 0) field[0] = 0x43;  // in use
}

CharacterRecord randomRecord(Random& random, bool inUse) {
  const std::string bytes = random.bytes(kSectionAPartSize + kSectionBPartSize);
  CharacterRecord record{};
  decodeSectionA(reinterpret_cast<const std::uint8_t*>(bytes.data()), record);
  decodeSectionB(reinterpret_cast<const std::uint8_t*>(bytes.data()) + kSectionAPartSize, record);
  randomName(random, record.nameKanji, kNameKanjiSize, kAnyNames, true);
  randomName(random, record.nameKana, kNameKanaSize, kAnyNames, true);
  if (!inUse) record.nameKanji[0] = 0;
  return record;
}

// inUse records, then empty ones; a hidden record (one in use after an
// empty one) every so often when hidden is set.
std::vector<CharacterRecord> randomSide(Random& random, int count, int inUse, bool hidden) {
  std::vector<CharacterRecord> records;
  for (int i = 1; i <= count; ++i)
    records.push_back(randomRecord(random, i <= inUse || (hidden && i > inUse + 1 && i % 7 == 0)));
  return records;
}

struct TableCase {
  const char* what;
  bool saveMode;
  int slot;
  int inUse;
  bool hidden;
  int secondInUse;  // base mode: a second file with so many records in use; -1 for none
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.what; }

// Writes the case's files with random bytes everywhere; the arguments that
// load them.
std::vector<std::string> writeFiles(const TableCase& c, Random& random) {
  if (c.saveMode) {
    const FileLayout layout = saveSlotLayout(c.slot);
    writeFileBytes("savedata.q8",
                   withRecords(random.bytes(saveSlotLayout(kSaveSlots - 1).end + 5), layout,
                               randomSide(random, layout.recordCount, c.inUse, c.hidden)));
    return {"-s" + std::to_string(c.slot)};
  }
  writeFileBytes("kvdata.q8", withRecords(random.bytes(kBaseFileEnd + 3), baseLayout(),
                                          randomSide(random, kBaseRecordCount, c.inUse, c.hidden)));
  if (c.secondInUse < 0) return {};
  writeFileBytes("sub.q8", withRecords(random.bytes(kBaseFileEnd), baseLayout(),
                                       randomSide(random, kBaseRecordCount, c.secondInUse, false)));
  return {"sub.q8"};
}

class RoundTrip : public testing::TestWithParam<TableCase> {};

TEST_P(RoundTrip, LeavesEveryFileAsItWas) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    TempDir dir;
    Random random(seed);
    const std::vector<std::string> arguments = writeFiles(GetParam(), random);
    for (const DumpVariant& variant : kDumpVariants)
      for (bool allRecords : {false, true})
        EXPECT_EQ(roundTripProblem(arguments, variant, allRecords), "") << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RoundTrip,
    testing::Values(TableCase{"base with a second file", false, 0, 40, true, 15},
                    TableCase{"full base file", false, 0, kBaseRecordCount, false, -1},
                    TableCase{"no record in use", false, 0, 0, true, 0},
                    TableCase{"full slot 3", true, 3, kSaveRecordCount, false, -1},
                    TableCase{"slot 9 with hidden records", true, 9, 120, true, -1}));

// A record whose every value is one the editor can give; a parent from the
// faces of the records before it.
CharacterRecord validRecord(Random& random, const std::vector<CharacterRecord>& before) {
  CharacterRecord record = randomRecord(random, true);
  randomName(random, record.nameKanji, kNameKanjiSize, kKanjiNames, false);
  randomName(random, record.nameKana, kNameKanaSize, kKanaNames, false);
  record.sexCode = static_cast<std::uint8_t>(random.between(1, 63) | (random.between(0, 1) << 6));
  record.compatibility = static_cast<std::uint8_t>(random.between(0, kCompatibilityRange.high));
  record.ageCode =
      static_cast<std::uint8_t>(kAgeBase - random.between(kAgeRange.low, kAgeRange.high));
  record.soldiers = static_cast<std::uint16_t>(random.between(0, kSoldiersRange.high));
  record.fame = static_cast<std::uint16_t>(random.between(0, kFameRange.high));
  record.acquisitionType = static_cast<std::uint8_t>(random.between(0, kAcquisitionTypeRange.high));
  do record.faceNo = random.byte();
  while (!isFaceNumber(record.faceNo));
  record.faceBank = faceBankOf(record.faceNo);
  record.parentFaceNo = record.parentFaceBank = kNoParent;
  if (!before.empty() && random.between(0, 1) == 1) {
    const CharacterRecord& parent =
        before[static_cast<std::size_t>(random.between(0, static_cast<int>(before.size()) - 1))];
    record.parentFaceNo = parent.faceNo;
    record.parentFaceBank = parent.faceBank;
  }
  for (auto& skill : record.skills)
    skill = random.between(0, 3) == 0 ? kNoSkill : static_cast<std::uint8_t>(random.between(0, 31));
  record.formations = static_cast<std::uint16_t>(random.between(0, kFormationBitsRange.high));
  return record;
}

std::string dumpOf(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  EXPECT_EQ(runDump(arguments, out, err), 0) << err.str();
  return out.str();
}

class DumpOverAnotherTable : public testing::TestWithParam<DumpVariant> {};

TEST_P(DumpOverAnotherTable, GivesTheDumpedRecords) {
  const DumpVariant variant = GetParam();
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    TempDir dir;
    Random random(seed);
    std::vector<CharacterRecord> wanted;
    const int inUse = random.between(1, kBaseRecordCount);
    while (static_cast<int>(wanted.size()) < inUse) wanted.push_back(validRecord(random, wanted));
    std::vector<CharacterRecord> table = wanted;
    while (table.size() < kBaseRecordCount) table.push_back(randomRecord(random, false));
    writeFileBytes("kvdata.q8", withRecords(random.bytes(kBaseFileEnd), baseLayout(), table));
    std::vector<std::string> dumpArguments{std::string("--dump=") + variant.format};
    if (variant.bom) dumpArguments.emplace_back("--bom");
    writeFileBytes(std::string("wanted.") + variant.format, dumpOf(dumpArguments));

    const int otherInUse = random.between(0, kBaseRecordCount);
    writeFileBytes("kvdata.q8",
                   withRecords(random.bytes(kBaseFileEnd), baseLayout(),
                               randomSide(random, kBaseRecordCount, otherInUse, false)));
    std::istringstream noInput;
    std::ostringstream out, err;
    ASSERT_EQ(runImport({std::string("--import=wanted.") + variant.format}, noInput, out, err), 0)
        << "seed " << seed << "\n"
        << err.str();

    ScriptedSession session;
    dataState.recordCount = kBaseRecordCount;
    loadDataFile("kvdata.q8", 1);
    EXPECT_EQ(entriesInUse(1), std::max(inUse, otherInUse));
    for (int n = 1; n <= inUse; ++n) {
      std::uint8_t got[kSectionAPartSize + kSectionBPartSize], expected[sizeof got];
      encodeSectionA(dataState.records[n][1], got);
      encodeSectionB(dataState.records[n][1], got + kSectionAPartSize);
      encodeSectionA(wanted[static_cast<std::size_t>(n - 1)], expected);
      encodeSectionB(wanted[static_cast<std::size_t>(n - 1)], expected + kSectionAPartSize);
      ASSERT_EQ(0, std::memcmp(got, expected, sizeof got)) << "seed " << seed << " record " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DumpOverAnotherTable, testing::ValuesIn(kDumpVariants));

}  // namespace
