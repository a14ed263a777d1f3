// The simulation's only source of chance: a 32-bit linear congruential generator with 15-bit
// outputs, and uniform draws below a bound by rejection. Each thread has its own generator.
#pragma once

#include <cstdint>

// Restarts the stream: the state becomes seed, its upper 16 bits zero.
void SeedRandom(std::uint16_t seed);

// Advances the state one step and returns bits 16 to 30 of it: 0 to 32767.
std::int16_t NextRandom();

// A uniform whole number from 0 to n - 1, for n from 1 to 32767; redraws outputs at or above the
// largest multiple of n not above 32767, so it may consume several outputs.
std::int16_t RandomBelow(std::int16_t n);
