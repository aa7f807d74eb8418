// Patterned file contents for tests.
#include "support/pattern_bytes.h"

// Runs a linear congruential generator from a state made of seed; equal arguments give equal
// bytes.
std::string patternBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // Takes bits 23 to 30, as the low bits of such a generator repeat after short periods.
    byte = static_cast<char>(state >> 23);
  }
  return bytes;
}
