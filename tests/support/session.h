// A scripted editing session for scenario tests: every global reset, the
// in-memory backend installed, the skill-name table built; and the record
// builders and screen columns that the tests of every layer read.
#pragma once

#include <string>
#include <string_view>

#include "console/memory_backend.h"
#include "data/fields.h"
#include "data/record.h"

struct ScriptedSession {
  ScriptedSession();  // resets console, record tables, roster state and settings
  MemoryBackend keys;

  // Screen row (1-24) as UTF-8 text, and as raw Shift-JIS bytes.
  std::string row(int screenRow) const;
  std::string rowBytes(int screenRow) const;
};

// A record in use with a Shift-JIS kanji name (converted from UTF-8) and
// plain values elsewhere; tests change the fields they need.
CharacterRecord makeRecord(std::string_view kanjiNameUtf8, std::string_view kanaNameUtf8 = "");

// Puts records into side (1 or 2) from record 1 on and sets firstEmpty
// after them; the side's page count follows, and the side counts as its
// file's content, as after loading.
void fillSide(int side, int recordCount, int inUse);

// The 69 file bytes of a record, section A then section B.
std::string recordBytes(const CharacterRecord& record);

// Changes every byte of a field's slot: a number to one that differs from
// it in each of its bytes, the bytes of a name or opaque field to their
// complement.
void changeSlot(CharacterRecord& record, const RecordField& field, int slot);

// Shift-JIS bytes of a UTF-8 text.
std::string sjis(std::string_view utf8);

// Byte columns from to to (1-based, inclusive) of a screen row.
std::string columns(const ScriptedSession& session, int screenRow, int from, int to);

// The list window's row (1 to 21) is screen row + 2.
constexpr int screenRowOf(int windowRow) { return windowRow + 2; }
// Screen rows of entry k's two lines.
constexpr int firstLineRow(int entry) { return screenRowOf(2 * entry - 1); }
constexpr int secondLineRow(int entry) { return screenRowOf(2 * entry); }
