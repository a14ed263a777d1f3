// The stream marks on AVX2 and AVX-512: the body of stream_marks.cpp compiled for each. Only on a
// processor that has them.
#include <array>
#include <cstddef>
#include <cstring>

#include "sim/fast/lcg_jump.h"
#include "sim/fast/mark_lanes_avx.h"
#include "sim/fast/stream_marks.h"

namespace marks::avx2 {
#define TARNWICK_BODY_TARGET __attribute__((target("avx2")))
#include "sim/fast/stream_marks_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace marks::avx2

namespace marks::avx512 {
#define TARNWICK_BODY_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#include "sim/fast/stream_marks_body.inc"
#undef TARNWICK_BODY_TARGET
}  // namespace marks::avx512

__attribute__((target("avx2"))) void MakeMarksAvx2(std::uint32_t state, const MarkRules& rules, int count,
                                                   StreamMarks& marks) {
  marks::avx2::MakeMarks<marks::Avx2>(state, rules, count, marks);
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void MakeMarksAvx512(std::uint32_t state,
                                                                          const MarkRules& rules, int count,
                                                                          StreamMarks& marks) {
  marks::avx512::MakeMarks<marks::Avx512>(state, rules, count, marks);
}
