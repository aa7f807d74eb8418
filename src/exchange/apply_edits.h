// Applying the rows of an import file and the --set values to the loaded
// record tables, every value checked first: what the import changes.
#pragma once

#include <string>
#include <vector>

#include "exchange/edits.h"

struct EditOutcome {
  // With any problem the tables are left half applied and must not be saved.
  std::vector<std::string> problems;
  // One line per field, in the order applied, each ended by a newline.
  std::string changes;
  int recordsChanged = 0;  // records in use that were changed
  int recordsAppended = 0;
  int recordsDeleted = 0;
};

// A row names a record by side (1 when not given) and number. A number of
// an entry in use sets that record: every field the row gives, nothing
// else. A row past the entries in use that gives nothing new is passed
// over; any other is appended at the side's first empty record, in row
// order. A row marked empty deletes its entry as the D key does; deletes
// come last, from the highest number down, so that every number means the
// record as loaded. A --set joins the row of its record when there is one
// and wins over it. A value that a record in use already holds is always
// accepted; a new one, and every value of a record put in use, must be one
// the editor can give.
EditOutcome applyEdits(const std::vector<RowEdit>& rows, const std::vector<RowEdit>& sets);
