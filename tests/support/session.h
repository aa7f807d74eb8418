// A scripted editing session for scenario tests: every global reset, the
// in-memory backend installed, the skill-name table built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/memory_backend.h"
#include "data/layout.h"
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
// after them; the side's page count follows.
void fillSide(int side, int recordCount, int inUse);

// File bytes with records 1, 2, ... of the layout laid over them.
std::string withRecords(std::string bytes, const FileLayout& layout,
                        const std::vector<CharacterRecord>& records);
