// The fast run's paths in WebAssembly: the SSE2 build alone, compiled to WebAssembly SIMD through
// emscripten's SSE2 header. There is no processor to ask and nothing wider to choose.
#include "sim/fast/fast_builds.h"

bool Avx2Available() { return false; }

bool Avx512Available() { return false; }

RunPath FastestPath() { return RunPath::baseline; }

const FastBuild& BuildOf(RunPath) {
  static constexpr FastBuild baseline{&DrawCrossedChildrenSse2, &MakeMarksSse2, &SortGenomesSse2};
  return baseline;
}
