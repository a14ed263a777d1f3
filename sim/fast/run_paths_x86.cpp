// The fast run's paths on x86: the SSE2 build every x86-64 processor takes, and the AVX2 and
// AVX-512 builds where the processor (and for AVX-512 the operating system) has them.
#include <cpuid.h>

#include "sim/fast/fast_builds.h"

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

bool Sse41Available() {
  static const bool available = __builtin_cpu_supports("sse4.1");
  return available;
}

namespace {

// The processor's word on AVX-512 F, BW and VL, and the operating system's: XCR0 must show the
// SSE, AVX, opmask and both halves of the upper 512-bit state saved, or the registers are not kept
// across a switch of tasks.
bool ReadAvx512Support() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0) {
    return false;
  }
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    return false;
  }
  constexpr unsigned wanted = bit_AVX512F | bit_AVX512BW | bit_AVX512VL;
  if ((b & wanted) != wanted) {
    return false;
  }
  unsigned low, high;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  constexpr unsigned saved = 0x02 | 0x04 | 0x20 | 0x40 | 0x80;
  return (low & saved) == saved;
}

}  // namespace

bool Avx512Available() {
  static const bool available = ReadAvx512Support();
  return available;
}

// The 512-bit marks have not yet run on a processor that has them: the tests check them wherever
// one does, and the program takes them only once they have passed there.
RunPath FastestPath() { return Avx2Available() ? RunPath::Avx2 : RunPath::Baseline; }

const FastBuild& BuildOf(RunPath path) {
  static constexpr FastBuild avx2{&DrawCrossedChildrenAvx2, &MakeMarksAvx2, &SortGenomesAvx2, &BreedAvx2};
  static constexpr FastBuild baseline{&DrawCrossedChildrenSse2, &MakeMarksSse2, &SortGenomesSse2, &BreedSse2};
  static constexpr FastBuild avx512{&DrawCrossedChildrenAvx2, &MakeMarksAvx512, &SortGenomesAvx2, &BreedAvx2};
  return path == RunPath::Avx512 ? avx512 : path == RunPath::Avx2 ? avx2 : baseline;
}
