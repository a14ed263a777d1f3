// Children drawn 8 at a time (16 with AVX2, crossed_draws_avx2.cpp) when every child is crossed
// without a decision draw. Then a child takes exactly 18 outputs (two parents, 16 mutations)
// unless one of them is redrawn, so lane j of the vectors can walk the stream from child j's first
// output and give that child's parents and flips at once. Redraws are rare, about one output in 500; the body
// (crossed_draws_body.inc) says how a group deals with them.
#include <algorithm>
#include <bit>

#include "sim/fast/child_draws.h"
#include "sim/fast/crossed_lanes.h"
#include "sim/fast/crossed_tables.h"

namespace crossed::baseline {
#define TARNWICK_BODY_TARGET
#include "sim/fast/crossed_draws_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace crossed::baseline

std::uint32_t DrawCrossedChildrenSse2(std::uint32_t state, const DrawRules& rules, int count,
                                      ChildDraws& draws) {
  return crossed::baseline::DrawCrossed<crossed::Sse2>(state, rules, count, draws);
}
