// Generator outputs made 32 lanes at a time, each with a flag byte for the fast run: bit 7 when the
// output mod 100 is below the mutation percentage, bit 6 when it reaches the lowest rejection
// limit.
#pragma once

#include <cstdint>

inline constexpr int outputLanes = 32;
inline constexpr std::uint8_t flipFlag = 0x80;
inline constexpr std::uint8_t suspectFlag = 0x40;

// lanes holds the states that give the next 32 outputs; count is a multiple of 32. Afterwards lanes
// holds the states for the 32 outputs after them.
using MakeOutputsFunction = void (*)(std::uint32_t* lanes, std::uint16_t* values,
                                     std::uint8_t* flags, int count, std::int16_t mutationPercent,
                                     std::int16_t suspectLimit);

// The plain form, one output at a time; the reference for the two below.
void MakeOutputsPlain(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                      std::int16_t mutationPercent, std::int16_t suspectLimit);
void MakeOutputsSse2(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                     std::int16_t mutationPercent, std::int16_t suspectLimit);
// Only on a processor with AVX2.
void MakeOutputsAvx2(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                     std::int16_t mutationPercent, std::int16_t suspectLimit);
