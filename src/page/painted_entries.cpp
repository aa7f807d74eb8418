// The entries a page repaint wrote last, with all that they were made of.
#include "page/painted_entries.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "console/console.h"
#include "data/data_state.h"
#include "data/skill_names.h"
#include "page/roster_state.h"
#include "page/roster_texts.h"

namespace {

using RecordTable = decltype(DataState::records);

// What the entries are made of. A parent column looks at every record of
// the side, so the whole table is part of it.
struct EntriesSource {
  int side = 0;
  int page = 0;
  int recordCount = 0;
  int firstEmpty = 0;
  const RosterTexts* texts = nullptr;
  std::string skillNames;
  RecordTable records;
};

// The entries start at the window's home: what they leave depends on the
// window and on a lead byte still waiting for its trail.
struct EntriesStart {
  int windowLeft, windowTop, windowRight, windowBottom;
  int cursorColumn, cursorLine;
  std::uint8_t pendingLead;
  int bells;
  bool operator==(const EntriesStart&) const = default;
};

EntriesStart startOf(const VirtualScreen& screen) {
  return {screen.windowLeft,   screen.windowTop,  screen.windowRight, screen.windowBottom,
          screen.cursorColumn, screen.cursorLine, screen.pendingLead, screen.bells};
}

struct KeptEntries {
  bool kept = false;
  EntriesSource source;
  EntriesStart start{};   // the screen as the cleared window left it
  VirtualScreen painted;  // and as the entries left it
};

KeptEntries& keptEntries() {
  static KeptEntries kept;
  return kept;
}

bool sourceIsCurrent(const EntriesSource& source, int side) {
  return source.side == side && source.page == rosterState.currentPage &&
         source.recordCount == dataState.recordCount &&
         source.firstEmpty == dataState.firstEmpty[side] && source.texts == &rosterTexts() &&
         source.skillNames == skillNameTable &&
         // A record that differs only in padding is taken as changed, which
         // costs a repaint only.
         sameRecordBytes(&source.records[0][0], &dataState.records[0][0],
                         sizeof source.records / sizeof(CharacterRecord));
}

}  // namespace

bool putBackPaintedEntries(int side) {
  KeptEntries& kept = keptEntries();
  const EntriesStart start = startOf(consoleScreen());
  // A window of full rows keeps every cell the entries touch in its own rows.
  const bool fullRows = start.windowLeft == 1 && start.windowRight == kScreenColumns;
  if (!fullRows || !kept.kept || !(kept.start == start) || !sourceIsCurrent(kept.source, side)) {
    kept.kept = false;
    kept.start = start;
    return false;
  }
  VirtualScreen screen = savedScreen();
  for (int line = screen.windowTop; line <= screen.windowBottom; ++line)
    screen.cells[static_cast<std::size_t>(line - 1)] =
        kept.painted.cells[static_cast<std::size_t>(line - 1)];
  screen.cursorColumn = kept.painted.cursorColumn;
  screen.cursorLine = kept.painted.cursorLine;
  screen.pendingLead = kept.painted.pendingLead;
  restoreScreen(screen);
  return true;
}

void keepPaintedEntries(int side) {
  KeptEntries& kept = keptEntries();
  EntriesSource& source = kept.source;
  source.side = side;
  source.page = rosterState.currentPage;
  source.recordCount = dataState.recordCount;
  source.firstEmpty = dataState.firstEmpty[side];
  source.texts = &rosterTexts();
  source.skillNames = skillNameTable;
  std::memcpy(source.records, dataState.records, sizeof source.records);
  kept.painted = consoleScreen();
  // Only cells and the cursor are put back: entries that rang are not kept.
  kept.kept = kept.painted.bells == kept.start.bells;
}
