// The two ways in which the JSON import is read, apart, for the tests that
// hold the one to the other. readJsonEdits tries the first, then the second.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/edits.h"

// From the text itself (json_form.h), whose views the values are: false,
// with read to be dropped, when the text is not in the dump's form or a
// record is not read straight into its row.
bool readJsonFormEdits(std::string_view text, const std::string& fileName, EditsRead& read);
// From simdjson's document, for any text.
EditsRead readJsonDocumentEdits(std::string_view text, const std::string& fileName,
                                std::size_t roomAfter);
