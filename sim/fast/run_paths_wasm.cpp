// The fast run's paths in WebAssembly: the SSE2 build compiled to WebAssembly SIMD through
// emscripten's SSE2 header, its two producers that step generator states in the shape with 32-bit
// lanes (SSE4.1's multiply, WebAssembly's i32x4.mul) in place of 16-bit halves, and breeding by
// byte shuffles (i8x16.swizzle). There is no processor to ask and nothing wider to choose.
#include "sim/fast/fast_builds.h"

bool Avx2Available() { return false; }

bool Sse41Available() { return true; }

bool Avx512Available() { return false; }

RunPath FastestPath() { return RunPath::Baseline; }

const FastBuild& BuildOf(RunPath) {
  static constexpr FastBuild baseline{&DrawCrossedChildrenSse41, &MakeMarksSse41, &SortGenomesSse2,
                                      &BreedSse41};
  return baseline;
}
