// The crossed children's producer on AVX2, 16 children a group: the body of crossed_draws.cpp
// compiled for AVX2. Only on a processor that has it.
#include <algorithm>
#include <bit>

#include "sim/fast/child_draws.h"
#include "sim/fast/crossed_lanes_avx2.h"
#include "sim/fast/crossed_tables.h"

namespace crossed::avx2 {
#define TARNWICK_BODY_TARGET __attribute__((target("avx2")))
#include "sim/fast/crossed_draws_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace crossed::avx2

__attribute__((target("avx2"))) std::uint32_t DrawCrossedChildrenAvx2(std::uint32_t state,
                                                                      const DrawRules& rules, int count,
                                                                      ChildDraws& draws) {
  return crossed::avx2::DrawCrossed<crossed::Avx2>(state, rules, count, draws);
}
