// The random generator: seeded from the backend's clock at start-up, or
// with a fixed seed in tests.
#pragma once

#include <cstdint>

void seedRandomFromClock();
void seedRandom(std::uint32_t seed);
// A whole number from 0 to n - 1 (0 when n is 0).
std::uint32_t randomBelow(std::uint32_t n);
