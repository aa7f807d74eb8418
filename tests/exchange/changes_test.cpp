// The change lines of two states of a record: one for each field slot that
// differs, named, with its two values, in dump order; none for the bytes
// that lie in no field.
#include "exchange/changes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exchange/keys.h"
#include "support/session.h"

namespace {

// Checks the text that tells how two records differ. Each test alters records through changeSlot,
// or byte by byte where no field lies; fieldChanges splits the resulting text into lines, and
// expectLineOf holds a line against the slot that caused it. The slots come from recordFields(),
// so the tests follow that table without a list of their own.
struct SlotOf {
  const RecordField* field;
  int slot;
};

std::vector<std::string> fieldChanges(int side, int number, const CharacterRecord& from,
                                      const CharacterRecord& to) {
  std::string text;
  appendFieldChanges(text, side, number, from, to);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "a line without its newline: " << text.substr(start);
    // Takes the rest as the last line. With end left at npos, end + 1 would wrap to 0 and the loop
    // would start over without ever finishing.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::vector<SlotOf> everySlot() {
  std::vector<SlotOf> slots;
  for (const RecordField& field : recordFields())
    for (int slot = 0; slot < field.slots; ++slot) slots.push_back({&field, slot});
  return slots;
}

std::string columnOf(const SlotOf& s) {
  return s.field->slots > 1 ? skillColumn(s.slot) : std::string(s.field->key);
}

// "NAME: OLD → NEW" at the end of a line that names slot s.
void expectLineOf(const std::string& line, const SlotOf& s, const CharacterRecord& from,
                  const CharacterRecord& to) {
  EXPECT_EQ(line.rfind("side 2 #7 ", 0), 0U) << line;
  // With a label, the column stands last inside parentheses, so "): " follows it; without one, ":
  // " follows at once.
  EXPECT_NE(line.find(columnOf(s) + (s.field->label.empty() ? ": " : "): ")), std::string::npos)
      << line;
  EXPECT_TRUE(line.ends_with(": " + shownValue(*s.field, from, s.slot) + " \u2192 " +
                             shownValue(*s.field, to, s.slot)))
      << line;
}

TEST(FieldChanges, GiveOneLineForASlotThatDiffers) {
  const ScriptedSession session;
  const CharacterRecord from = makeRecord("武将", "ぶしょう");
  for (const SlotOf& s : everySlot()) {
    // A fresh copy for each slot keeps the changes from adding up, so one line is the right count.
    CharacterRecord to = from;
    changeSlot(to, *s.field, s.slot);
    const std::vector<std::string> lines = fieldChanges(2, 7, from, to);
    ASSERT_EQ(lines.size(), 1U) << columnOf(s);
    expectLineOf(lines[0], s, from, to);
  }
}

TEST(FieldChanges, ListTheSlotsInDumpOrder) {
  const ScriptedSession session;
  const CharacterRecord from = makeRecord("武将", "ぶしょう");
  CharacterRecord to = from;
  const std::vector<SlotOf> slots = everySlot();
  for (const SlotOf& s : slots) changeSlot(to, *s.field, s.slot);
  const std::vector<std::string> lines = fieldChanges(2, 7, from, to);
  ASSERT_EQ(lines.size(), slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) expectLineOf(lines[i], slots[i], from, to);
}

TEST(FieldChanges, IgnoreTheBytesOfNoField) {
  CharacterRecord from;
  std::memset(&from, 0, sizeof from);
  // The bytes that no slot's change reaches.
  CharacterRecord all;
  // Copied as raw bytes because a plain assignment need not carry over padding, which the loop
  // below compares too.
  std::memcpy(&all, &from, sizeof from);
  for (const SlotOf& s : everySlot()) changeSlot(all, *s.field, s.slot);
  const auto* blank = reinterpret_cast<const unsigned char*>(&from);
  const auto* reached = reinterpret_cast<const unsigned char*>(&all);
  for (std::size_t at = 0; at < sizeof from; ++at) {
    // A byte that differs was reached by some slot. This relies on changeSlot altering every byte
    // of its slot; one it left alone would be tested as lying in no field.
    if (blank[at] != reached[at]) continue;
    CharacterRecord to;
    std::memcpy(&to, &from, sizeof from);
    reinterpret_cast<unsigned char*>(&to)[at] = 0xFF;
    EXPECT_EQ(fieldChanges(1, 1, from, to), std::vector<std::string>{}) << "byte " << at;
  }
}

}  // namespace
