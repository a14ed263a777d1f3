// Children drawn from generator outputs made in blocks, for runs that draw a crossover decision,
// so that a child takes 18 or 19 outputs as its decision falls. Each output comes flagged for
// "flips a gene" and "may be redrawn" (output_blocks.h); the children read them in order.
#include <emmintrin.h>  // SSE2, part of every x86-64 processor

#include <algorithm>
#include <cstring>

#include "sim/fast/child_draws.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/output_blocks.h"
#include "sim/random_state.h"

namespace {

constexpr int chunk = 2048;  // outputs made per refill, a multiple of outputLanes
constexpr int slack = 64;    // room for the outputs not yet consumed at a refill
// A child reads its draws from a window of at most 19 outputs (decision, two parents, 16
// mutations) when none is redrawn; the cursor is kept at least this far from the end of the block.
constexpr int childWindow = 19;
constexpr int refillBelow = 40;
static_assert(chunk % outputLanes == 0 && childWindow <= refillBelow && refillBelow <= slack);

struct OutputStream {
  alignas(32) std::uint16_t values[chunk + slack];
  alignas(32) std::uint8_t flags[chunk + slack];
  alignas(32) std::uint32_t lanes[outputLanes];  // the states that give the next outputs
  int cursor;
  int filled;
  std::int64_t made;  // outputs made since the run started
  MakeOutputsFunction make;
  std::int16_t mutationPercent;
  std::int16_t suspectLimit;
};

void Refill(OutputStream& s) {
  const int keep = s.filled - s.cursor;
  std::memmove(s.values, s.values + s.cursor, sizeof(std::uint16_t) * keep);
  std::memmove(s.flags, s.flags + s.cursor, keep);
  s.cursor = 0;
  s.make(s.lanes, s.values + keep, s.flags + keep, chunk, s.mutationPercent, s.suspectLimit);
  s.filled = keep + chunk;
  s.made += chunk;
}

void StartStream(OutputStream& s, MakeOutputsFunction make, std::uint32_t state, std::int16_t mutationPercent,
                 std::int16_t suspectLimit) {
  for (std::uint32_t& lane : s.lanes) {
    state = LcgStep(state);
    lane = state;
  }
  s.make = make;
  s.mutationPercent = mutationPercent;
  s.suspectLimit = suspectLimit;
  s.cursor = 0;
  s.filled = 0;
  s.made = 0;
  Refill(s);
}

inline std::uint32_t NextOutput(OutputStream& s) {
  if (s.cursor == s.filled) {
    Refill(s);
  }
  return s.values[s.cursor++];
}

// RandomBelow on the stream, for the rare child one of whose draws is redrawn.
inline std::uint32_t StreamBelow(OutputStream& s, const SmallDivisor& divisor) {
  std::uint32_t r = NextOutput(s);
  while (r >= divisor.limit) {
    r = NextOutput(s);
  }
  return divisor.Remainder(r);
}

// The position of the next output that a draw with this limit accepts.
inline int NextAccepted(OutputStream& s, std::uint32_t limit) {
  while (NextOutput(s) >= limit) {
  }
  return s.cursor - 1;
}

// A child exactly as BreedGeneration draws it, draw by draw; a mutation draw's outcome is the flip
// flag of the output it accepts.
struct StreamDraws {
  OutputStream& stream;

  std::uint32_t Below(const SmallDivisor& divisor) { return StreamBelow(stream, divisor); }
  bool Flip() { return (stream.flags[NextAccepted(stream, hundred.limit)] & flipFlag) != 0; }
};

__attribute__((noinline)) void SlowChild(OutputStream& s, const DrawRules& rules, ChildDraws& draws,
                                         int child) {
  StreamDraws source{s};
  DrawChildFrom(source, rules, draws, child);
}

// A child whose window holds no output that could be redrawn: its draws are the next 18 or 19
// outputs in order, and its 16 mutation flags, one byte each, become the flips in one step.
inline void Child(OutputStream& s, const DrawRules& rules, ChildDraws& draws, int child) {
  if (s.filled - s.cursor < refillBelow) {
    Refill(s);
  }
  const std::uint8_t* flags = s.flags + s.cursor;
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + 3));
  // Doubling each byte moves the suspect flag into the bit that movemask reads.
  if ((_mm_movemask_epi8(_mm_add_epi8(head, head)) | _mm_movemask_epi8(_mm_add_epi8(tail, tail))) != 0) {
    SlowChild(s, rules, draws, child);
    return;
  }
  int at = s.cursor;
  const bool crossed = static_cast<std::int32_t>(hundred.Remainder(s.values[at++])) < rules.crossoverPercent;
  const auto first = static_cast<std::uint8_t>(rules.cullCount + rules.parents.Remainder(s.values[at++]));
  draws.first[child] = first;
  draws.second[child] =
      crossed ? static_cast<std::uint8_t>(rules.cullCount + rules.parents.Remainder(s.values[at++])) : first;
  const __m128i mutations = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.flags + at));
  draws.flips[child] = static_cast<std::uint16_t>(_mm_movemask_epi8(mutations));
  s.cursor = at + 16;
}

}  // namespace

std::uint32_t DrawChildrenFromBlocks(MakeOutputsFunction make, std::uint32_t state, const DrawRules& rules,
                                     int count, ChildDraws& draws) {
  OutputStream stream;
  StartStream(stream, make, state, static_cast<std::int16_t>(rules.mutationPercent),
              static_cast<std::int16_t>(std::min(rules.parents.limit, hundred.limit)));
  for (int child = 0; child < count; ++child) {
    Child(stream, rules, draws, child);
  }
  const std::int64_t consumed = stream.made - (stream.filled - stream.cursor);
  return LcgJumpBy(static_cast<std::uint64_t>(consumed)).Apply(state);
}
