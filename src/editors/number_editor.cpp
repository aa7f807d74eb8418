// The bounded numeric field editor.
#include "editors/number_editor.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/line_input.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"

std::optional<std::uint16_t> askNumber(const std::string& label, std::uint16_t bound) {
  const EditorTexts& texts = editorTexts();
  writeText(label);
  writeText(texts.colon);
  // Text that is no number is refused like a number out of range.
  const auto number = readNumber().number;
  toMessageLine();
  if (!number || *number < 0 || *number >= bound) return std::nullopt;
  return static_cast<std::uint16_t>(*number);
}

void confirmNumber(const std::string& label, std::uint16_t number) {
  const EditorTexts& texts = editorTexts();
  writeText(label);
  writeText(texts.numberSetInfix);
  writeNumber(number);
  writeText(texts.setSuffix);
  confirmChange();
}
