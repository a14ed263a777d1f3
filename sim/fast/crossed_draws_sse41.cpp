// The crossed children's producer with 32-bit state lanes (crossed_lanes_sse41.h): the body of
// crossed_draws.cpp over that shape. The WebAssembly build's, and checked by the x86 tests where the
// processor has SSE4.1.
#include <algorithm>
#include <bit>

#include "sim/fast/child_draws.h"
#include "sim/fast/crossed_lanes_sse41.h"
#include "sim/fast/crossed_tables.h"

namespace crossed::sse41 {
#define TARNWICK_BODY_TARGET TARNWICK_SSE41
#include "sim/fast/crossed_draws_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace crossed::sse41

TARNWICK_SSE41 std::uint32_t DrawCrossedChildrenSse41(std::uint32_t state, const DrawRules& rules, int count,
                                                      ChildDraws& draws) {
  return crossed::sse41::DrawCrossed<crossed::Sse41>(state, rules, count, draws);
}
