// The bounded numeric field editor.
#include "editors/number_editor.h"

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/line_input.h"
#include "editors/editor_support.h"
#include "editors/editor_texts.h"
#include "page/message_line.h"

std::uint16_t editNumber(const std::string& label, std::uint16_t bound, std::uint16_t oldValue) {
  const EditorTexts& texts = editorTexts();
  writeText(label);
  writeText(texts.colon);
  // Text that is no number is refused like a number out of range.
  const auto number = readNumber();
  toMessageLine();
  if (!number || *number < 0 || *number >= bound) return oldValue;
  writeText(label);
  writeNumber(*number);
  writeText(texts.setSuffix);
  confirmChange();
  return static_cast<std::uint16_t>(*number);
}
