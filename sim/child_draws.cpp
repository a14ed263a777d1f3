// The plain form of a child's draws, the reference for the faster producers and their fallback
// for a child whose draws include a redraw.
#include "sim/child_draws.h"

std::uint32_t DrawChildPlain(std::uint32_t state, const DrawRules& rules, ChildDraws& draws,
                             int child) {
  bool crossed = true;
  if (rules.crossoverPercent < 100) {
    crossed = static_cast<std::int32_t>(DrawBelow(state, hundred)) < rules.crossoverPercent;
  }
  const auto first = static_cast<std::uint8_t>(rules.cullCount + DrawBelow(state, rules.parents));
  draws.first[child] = first;
  draws.second[child] =
      crossed ? static_cast<std::uint8_t>(rules.cullCount + DrawBelow(state, rules.parents)) : first;
  std::uint32_t flips = 0;
  for (int k = 0; k < geneCount; ++k) {
    const bool flip = static_cast<std::int32_t>(DrawBelow(state, hundred)) < rules.mutationPercent;
    flips |= static_cast<std::uint32_t>(flip) << k;
  }
  draws.flips[child] = static_cast<std::uint16_t>(flips);
  return state;
}

std::uint32_t DrawChildrenPlain(std::uint32_t state, const DrawRules& rules, int count,
                                ChildDraws& draws) {
  for (int child = 0; child < count; ++child) {
    state = DrawChildPlain(state, rules, draws, child);
  }
  return state;
}
