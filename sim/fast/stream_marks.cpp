// The stream marks in their plain form and their SSE2 build; the vector body is written once
// (stream_marks_body.inc) and compiled here for SSE2, in stream_marks_avx.cpp for AVX2 and AVX-512.
#include "sim/fast/stream_marks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "sim/fast/fast_limits.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/mark_lanes.h"
#include "sim/random_state.h"

MarkRules::MarkRules(std::int32_t cull, std::int32_t mutation, std::int32_t crossover)
    : parents(static_cast<std::uint32_t>(populationSize - cull)),
      cullCount(static_cast<std::int16_t>(cull)),
      mutationPercent(static_cast<std::int16_t>(std::clamp(mutation, -1, std::int32_t{hundredPercent}))),
      crossoverPercent(static_cast<std::int16_t>(std::clamp(crossover, -1, std::int32_t{hundredPercent}))),
      suspectLimit(static_cast<std::int16_t>(std::min(SmallDivisor(parents.n).limit, hundred.limit))) {}

void MakeMarksPlain(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks) {
  std::memset(marks.suspects, 0, count / 8);
  for (int i = 0; i < count; ++i) {
    state = LcgStep(state);
    const std::int32_t r = LcgOutput(state);
    marks.Parents()[i] = static_cast<std::uint8_t>(rules.cullCount + r % rules.parents.n);
    marks.Flips()[i] = r % hundredPercent < rules.mutationPercent ? 0xFF : 0;
    marks.Takes()[i] = static_cast<std::uint8_t>(r % hundredPercent < rules.crossoverPercent
                                                     ? fast_limits::longestChildOutputs
                                                     : fast_limits::crossedChildOutputs);
    marks.suspects[i / 8] |= r >= rules.suspectLimit ? static_cast<std::uint8_t>(1u << (i % 8)) : 0;
  }
}

namespace marks::baseline {
#define TARNWICK_BODY_TARGET
#include "sim/fast/stream_marks_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace marks::baseline

void MakeMarksSse2(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks) {
  marks::baseline::MakeMarks<marks::Sse2>(state, rules, count, marks);
}
