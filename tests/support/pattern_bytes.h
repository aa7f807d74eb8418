// Test bytes that depend on a seed and on their position, so that a
// misplaced or missing copy shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string patternBytes(std::size_t size, std::uint32_t seed);
