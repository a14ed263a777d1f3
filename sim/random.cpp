// The generator and the rejection draw; the state is per thread so that independent runs can share
// a process. The fast run makes its outputs its own way, in fast/.
#include "sim/random.h"

#include "sim/random_state.h"

namespace {
// 1 before any seeding, as at program start.
thread_local std::uint32_t randomState = 1;
}  // namespace

void SeedRandom(std::uint16_t seed) { randomState = seed; }

std::int16_t NextRandom() {
  randomState = LcgStep(randomState);
  return LcgOutput(randomState);
}

std::int16_t RandomBelow(std::int16_t n) {
  // lcgOutputMax (32767), not 32768: for a power of two the output 32767 is redrawn too.
  const std::int16_t limit = static_cast<std::int16_t>((lcgOutputMax / n) * n);
  std::int16_t r = NextRandom();
  while (r >= limit) {
    r = NextRandom();
  }
  return static_cast<std::int16_t>(r % n);
}

std::uint32_t RandomState() { return randomState; }

void SetRandomState(std::uint32_t state) { randomState = state; }
