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
#include "sim/fast/sse2_words.h"
#include "sim/random_state.h"

// Reduces a run's settings to lane-sized limits, marks a stretch of outputs by them, and
// separately turns outputs into parent positions. Both steps read one MarkRules, whose cull must
// be below populationSize because parents.n is a divisor. Clamping changes no comparison, as
// remainders run from 0 to 99: -3 acts as -1 and 250 as 100. A cull of 1 leaves 99 parents, whose
// limit 32670 undercuts 32700 and becomes the suspect limit.
MarkRules::MarkRules(std::int32_t cull, std::int32_t mutation, std::int32_t crossover)
    : parents(static_cast<std::uint32_t>(populationSize - cull)),
      cullCount(static_cast<std::int16_t>(cull)),
      mutationPercent(static_cast<std::int16_t>(std::clamp(mutation, -1, std::int32_t{hundredPercent}))),
      crossoverPercent(static_cast<std::int16_t>(std::clamp(crossover, -1, std::int32_t{hundredPercent}))),
      suspectLimit(static_cast<std::int16_t>(std::min(SmallDivisor(parents.n).limit, hundred.limit))) {}

void MakeMarksPlain(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks) {
  // Suspect bits are or-ed in below, so bits left from an earlier stretch would survive without
  // this.
  std::memset(marks.suspects, 0, count / 8);
  for (int i = 0; i < count; ++i) {
    state = LcgStep(state);
    const std::int32_t r = LcgOutput(state);
    marks.outputs[i] = static_cast<std::uint16_t>(r);
    marks.Flips()[i] = r % hundredPercent < rules.mutationPercent ? 0xFF : 0;
    marks.Takes()[i] = static_cast<std::uint8_t>(r % hundredPercent < rules.crossoverPercent
                                                     ? fast_limits::longestChildOutputs
                                                     : fast_limits::crossedChildOutputs);
    marks.suspects[i / 8] |= r >= rules.suspectLimit ? static_cast<std::uint8_t>(1u << (i % 8)) : 0;
  }
}

void ParentsOf(const std::uint16_t* outputs, int count, const MarkRules& rules, std::uint8_t* parents) {
  using Words = Sse2Words;
  const __m128i magic = Words::Set(rules.parents.magic);
  const __m128i shift = _mm_cvtsi32_si128(rules.parents.shift);
  const __m128i bound = Words::Set(rules.parents.n);
  const __m128i keep = Words::Set(rules.parents.keep);
  const __m128i cull = Words::Set(rules.cullCount);
  // Remainder as r minus quotient times bound, moved past the culled: with a cull of 20, output
  // 32700 has quotient 408, remainder 60 and parent 80.
  const auto parentOf = [&](__m128i r) {
    const __m128i quotient = Words::ShiftRight(Words::MulHigh(r, magic), shift);
    return Words::Add(Words::And(Words::Sub(r, Words::MulLow(quotient, bound)), keep), cull);
  };
  for (int i = 0; i < count; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(outputs + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(outputs + i + 8));
    // Positions stay below populationSize, so the saturating pack to bytes changes none and keeps
    // their order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(parents + i),
                     _mm_packus_epi16(parentOf(low), parentOf(high)));
  }
}

namespace marks::baseline {
#define TARNWICK_BODY_TARGET
#include "sim/fast/stream_marks_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace marks::baseline

// SSE2 needs no target attribute, so the body's macro is empty; the namespace keeps this
// instantiation apart from the other builds'.
void MakeMarksSse2(std::uint32_t state, const MarkRules& rules, int count, StreamMarks& marks) {
  marks::baseline::MakeMarks<marks::Sse2>(state, rules, count, marks);
}
