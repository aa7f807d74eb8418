/*
 * Flattens a reader's result into one string in which each value takes a line: row, name part,
 * key, shown key, slot and number, then "=" and the text, so two results differ wherever one of
 * these does.
 */
#include "support/edits_text.h"

std::string editsText(const EditsRead& read) {
  std::string lines;
  for (const std::string& problem : read.problems) lines.append(problem).append("\n");
  for (const RowEdit& row : read.rows) {
    lines.append("ROW ").append(row.place).append("\n");
    for (const GivenValue& value : row.values)
      lines.append(*value.row)
          .append(value.name->after)
          .append(" ")
          .append(value.key())
          .append("/")
          .append(value.shownKey())
          .append("/")
          .append(std::to_string(value.slot()))
          .append("/")
          .append(std::to_string(value.number()))
          .append("=")
          .append(value.text)
          .append("\n");
  }
  return lines;
}
