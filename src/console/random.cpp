// The random generator: a 32-bit linear congruential sequence, scaled by
// multiplication so that small ranges use the high, well-mixed bits.
#include "console/random.h"

#include "console/console.h"

namespace {

std::uint32_t randomSeed = 0;

}  // namespace

void seedRandomFromClock() { seedRandom(static_cast<std::uint32_t>(currentBackend().clockMs())); }

void seedRandom(std::uint32_t seed) { randomSeed = seed; }

std::uint32_t randomBelow(std::uint32_t n) {
  randomSeed = randomSeed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randomSeed) * n) >> 32);
}
