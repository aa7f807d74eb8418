// The bytes of data files for tests: patterned, with records in use and
// empty ones where the layout puts them, or with given records laid over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/layout.h"
#include "data/record.h"
#include "support/pattern_bytes.h"

// A base or save file of size bytes whose sections hold count records:
// records 1 to inUse named, the rest empty, every other byte patterned.
std::string dataFileBytes(const FileLayout& layout, std::size_t size, int inUse,
                          std::uint32_t seed);

// The section-A and section-B parts of a record in the file bytes.
std::size_t sectionAOffset(const FileLayout& layout, int record);
std::size_t sectionBOffset(const FileLayout& layout, int record);

// File bytes with records 1, 2, ... of the layout laid over them.
std::string withRecords(std::string bytes, const FileLayout& layout,
                        const std::vector<CharacterRecord>& records);
