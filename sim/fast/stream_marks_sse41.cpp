// The stream marks with 32-bit state lanes (mark_lanes_sse41.h): the body of stream_marks.cpp over
// that shape. The WebAssembly build's, and checked by the x86 tests where the processor has SSE4.1.
#include <array>
#include <cstddef>
#include <cstring>

#include "sim/fast/lcg_jump.h"
#include "sim/fast/mark_lanes_sse41.h"
#include "sim/fast/stream_marks.h"

namespace marks::sse41 {
#define TARNWICK_BODY_TARGET TARNWICK_SSE41
#include "sim/fast/stream_marks_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace marks::sse41

TARNWICK_SSE41 void MakeMarksSse41(std::uint32_t state, const MarkRules& rules, int count,
                                   StreamMarks& marks) {
  marks::sse41::MakeMarks<marks::Sse41>(state, rules, count, marks);
}
