// Fuzz entry for the JSON import's two readers: on any text that the text
// reader takes, it must give the rows, values and names that simdjson's
// document gives, and the import what the document gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/edits.h"
#include "exchange/json_edits_detail.h"
#include "fuzz_checks.h"
#include "support/edits_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string document = editsText(readJsonDocumentEdits(text, "f.json", 0));
  EditsRead read;
  if (readJsonFormEdits(text, "f.json", read) && editsText(read) != document)
    invariantBroken("the text reader gave\n" + editsText(read) + "the document gave\n" + document);
  if (editsText(readJsonEdits(text, "f.json")) != document)
    invariantBroken("the import did not give what the document gave:\n" + document);
  return 0;
}
