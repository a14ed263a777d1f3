// Marks on a stretch of generator outputs, for runs that draw a crossover decision: for each
// output, how many outputs a child whose decision it is takes (fast_limits.h's crossedChildOutputs,
// or longestChildOutputs when it crosses), whether it flips a gene, a bit for whether it may be
// redrawn, and the output itself. Where each child starts follows from these alone,
// so a short walk over them (stream_draws.cpp) reads every child's draws without making an output
// twice.
#pragma once

#include <cstdint>

#include "sim/fast/fast_division.h"
#include "sim/fast/fast_limits.h"

// The outputs of one stretch, from the output after `state` on. Bit i of a bitmap is output i's.
// The marks of a byte an output lie in rows of one array: the takes (the more when output mod 100
// is below the crossover percentage) and the flip (all ones when output mod 100 is below the
// mutation percentage, so that a child's 16 are one byte mask). The outputs themselves are kept for
// the parents, which only one output in nine gives: their remainders are made for those alone
// (ParentsOf).
struct StreamMarks {
  static constexpr int capacity = 4096;    // outputs a stretch holds
  static constexpr int blockOutputs = 64;  // every count is a multiple of this
  static constexpr int slack = 64;         // entries past a row or bitmap, for reads that run past its end
  static constexpr int stride = capacity + slack;  // from one row to the next
  static constexpr int takesRow = 0;
  static constexpr int flipRow = stride;
  alignas(64) std::uint8_t rows[2 * stride];
  alignas(64) std::uint16_t outputs[capacity + slack];
  alignas(64) std::uint8_t suspects[capacity / 8 + slack];  // output at or past a draw's lowest limit

  std::uint8_t* Takes() { return rows + takesRow; }
  std::uint8_t* Flips() { return rows + flipRow; }
  const std::uint8_t* Takes() const { return rows + takesRow; }
  const std::uint8_t* Flips() const { return rows + flipRow; }
};

// The run's arguments as the marks need them: percentages clamped to what 16-bit lanes hold.
struct MarkRules {
  WordDivisor parents;
  std::int16_t cullCount;
  std::int16_t mutationPercent;   // -1 to 100
  std::int16_t crossoverPercent;  // -1 to 100
  std::int16_t suspectLimit;      // the lower of the two rejection limits

  MarkRules(std::int32_t cull, std::int32_t mutation, std::int32_t crossover);
};

// Marks `count` outputs, a multiple of blockOutputs no larger than capacity.
using MakeMarksFunction = void (*)(std::uint32_t state, const MarkRules& rules, int count,
                                   StreamMarks& marks);

// The parent positions of `count` outputs, cullCount + output mod (populationSize - cullCount), 16
// at a time in SSE2's vectors (or WebAssembly's): reads and writes up to 15 past `count`.
void ParentsOf(const std::uint16_t* outputs, int count, const MarkRules& rules, std::uint8_t* parents);

// The plain form, one output at a time: the reference for the vector forms.
void MakeMarksPlain(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks);
void MakeMarksSse2(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks);
// The SSE2 shape with 32-bit state lanes (SSE4.1's multiply): the WebAssembly build's.
void MakeMarksSse41(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks);
// Only on a processor with AVX2.
void MakeMarksAvx2(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks);
// Only on a processor with AVX-512 F, BW and VL.
void MakeMarksAvx512(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks);
