// What a reader of the import gave, as text to compare: its problems, then
// each row's place and its values in their order, with everything each
// value's name holds. Shared by the JSON readers' test and fuzz entry,
// which hold the text reader to simdjson's.
#pragma once

#include <string>

#include "exchange/edits.h"

std::string editsText(const EditsRead& read);
