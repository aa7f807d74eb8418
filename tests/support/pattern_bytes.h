// File contents for tests that tell one offset from another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes that depend on seed and position, so that a misplaced copy shows.
std::string patternBytes(std::size_t size, std::uint32_t seed);
