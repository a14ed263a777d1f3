// The plain form of a child's draws, the reference for the faster producers and their fallback
// for a child whose draws include a redraw.
#include "sim/fast/child_draws.h"

namespace {

struct PlainDraws {
  std::uint32_t state;
  std::int32_t mutationPercent;

  std::uint32_t Below(const SmallDivisor& divisor) { return DrawBelow(state, divisor); }
  bool Flip() { return static_cast<std::int32_t>(Below(hundred)) < mutationPercent; }
};

}  // namespace

std::uint32_t DrawChildPlain(std::uint32_t state, const DrawRules& rules, ChildDraws& draws, int child) {
  PlainDraws source{state, rules.mutationPercent};
  DrawChildFrom(source, rules, draws, child);
  return source.state;
}

std::uint32_t DrawChildrenPlain(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws) {
  for (int child = 0; child < count; ++child) {
    state = DrawChildPlain(state, rules, draws, child);
  }
  return state;
}
