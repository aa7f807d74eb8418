// Scripted sessions and record builders for scenario tests.
#include "support/session.h"

#include <cstring>

#include "console/console.h"
#include "console/random.h"
#include "console/sjis.h"
#include "data/data_state.h"
#include "data/file_state.h"
#include "data/skill_names.h"
#include "page/roster_state.h"

// The backend is installed first, then the global tables are reset and the names built. The fixed
// seed gives every session the same random sequence, so a script plays out the same way each time.
ScriptedSession::ScriptedSession() {
  startConsole(keys);
  resetDataState();
  resetRosterState();
  buildSkillNameTable();
  seedRandom(1);
}

std::string ScriptedSession::row(int screenRow) const {
  return screenRowText(consoleScreen(), screenRow);
}

std::string ScriptedSession::rowBytes(int screenRow) const {
  return consoleScreen().rowBytes(screenRow);
}

std::string columns(const ScriptedSession& session, int screenRow, int from, int to) {
  // Columns 3 to 5 become offset 2 and length 3.
  return session.rowBytes(screenRow).substr(static_cast<std::size_t>(from - 1),
                                            static_cast<std::size_t>(to - from + 1));
}

CharacterRecord makeRecord(std::string_view kanjiNameUtf8, std::string_view kanaNameUtf8) {
  // Zeroed first, so a name shorter than its field is followed by zero bytes. A longer one is cut
  // at the field's size, counted in Shift-JIS bytes and not in characters.
  CharacterRecord record{};
  const std::string kanji = toSjis(kanjiNameUtf8);
  const std::string kana = toSjis(kanaNameUtf8);
  std::memcpy(record.nameKanji, kanji.data(), std::min<std::size_t>(kanji.size(), kNameKanjiSize));
  std::memcpy(record.nameKana, kana.data(), std::min<std::size_t>(kana.size(), kNameKanaSize));
  record.faceBank = 2;
  record.parentFaceNo = kNoParent;
  record.parentFaceBank = kNoParent;
  for (auto& skill : record.skills) skill = kNoSkill;
  record.ageCode = 64;  // age 20
  return record;
}

// Record numbers start at 1, so index 0 stays untouched. The record count is shared by both sides:
// filling the second side with another count changes it for the first as well. The side is encoded
// last, when its records are in place.
void fillSide(int side, int recordCount, int inUse) {
  dataState.recordCount = static_cast<std::uint16_t>(recordCount);
  for (int i = 1; i <= recordCount; ++i) {
    if (i <= inUse) {
      CharacterRecord record = makeRecord("武将");
      // Gives neighbouring records different faces; the number wraps to 0 at record 256.
      record.faceNo = static_cast<std::uint8_t>(i);
      dataState.records[i][side] = record;
    } else {
      dataState.records[i][side] = CharacterRecord{};
    }
  }
  // On a full side this is one past the last record: 10 of 10 in use gives 11.
  dataState.firstEmpty[side] = static_cast<std::uint16_t>(inUse + 1);
  dataState.pageCount[side] = computePageCount(side);
  // As loaded: the table matches its file.
  noteSideOnFile(side, encodeSide(side), false);
}

std::string recordBytes(const CharacterRecord& record) {
  std::uint8_t bytes[kSectionAPartSize + kSectionBPartSize];
  encodeSectionA(record, bytes);
  encodeSectionB(record, bytes + kSectionAPartSize);
  // The length is passed explicitly because zero bytes inside the record would otherwise end the
  // string.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void changeSlot(CharacterRecord& record, const RecordField& field, int slot) {
  if (field.kind == FieldKind::Number) {
    // Flips the lowest bit in each of the two low bytes, so 0x00FF becomes 0x01FE; a second call
    // restores the value.
    field.set(record, slot, field.get(record, slot) ^ 0x0101);
  } else {
    // Inverts all the field's bytes, whichever slot was given.
    for (std::uint8_t& byte : field.bytes(record)) byte = static_cast<std::uint8_t>(~byte);
  }
}

std::string sjis(std::string_view utf8) { return toSjis(utf8); }
