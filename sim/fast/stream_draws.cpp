// Children drawn from stream marks (stream_marks.h), for runs that draw a crossover decision, so
// that a child takes 18 or 19 outputs as its decision falls. A child's start depends on the stream
// alone: the walk reads each decision's mark, steps 18 or 19 outputs on, and takes the child's
// parents and 16 flips from the marks it passed. A child whose outputs include one that may be
// redrawn is drawn plainly from its state and the walk goes on after it.
#include <algorithm>
#include <cstring>

#include "sim/fast/child_draws.h"
#include "sim/fast/fast_limits.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/stream_marks.h"
#include "sim/random_state.h"

namespace {

// A child's draws without a redraw: the decision, one or two parents, a mutation draw a gene.
constexpr int longestChild = fast_limits::longestChildOutputs;

// `width` bits of a bitmap from bit `at` on; width at most 56.
inline std::uint32_t BitsAt(const std::uint8_t* bitmap, unsigned at, int width) {
  std::uint64_t word;
  std::memcpy(&word, bitmap + at / 8, sizeof word);
  return static_cast<std::uint32_t>(word >> (at % 8)) & ((1u << width) - 1);
}

// RandomBelow on a state of the caller's, counting the outputs taken.
struct CountedDraws {
  std::uint32_t state;
  std::int32_t mutationPercent;
  int taken = 0;

  std::uint32_t Below(const SmallDivisor& divisor) {
    std::uint32_t r;
    do {
      state = LcgStep(state);
      r = static_cast<std::uint32_t>(LcgOutput(state));
      ++taken;
    } while (r >= divisor.limit);
    return divisor.Remainder(r);
  }
  bool Flip() { return static_cast<std::int32_t>(Below(hundred)) < mutationPercent; }
};

// The plain draw of a child from output `at` of the stretch that follows `state`; returns the
// outputs it took.
__attribute__((noinline)) int SlowChild(std::uint32_t state, int at, const DrawRules& rules,
                                        ChildDraws& draws, int child) {
  CountedDraws source{LcgJumpBy(static_cast<std::uint64_t>(at)).Apply(state), rules.mutationPercent};
  DrawChildFrom(source, rules, draws, child);
  return source.taken;
}

// Outputs to mark for `children` more children: enough for all of them when none is redrawn,
// within one stretch.
int StretchFor(int children) {
  const int wanted = children * longestChild + StreamMarks::blockOutputs;
  return std::min(StreamMarks::capacity, wanted / StreamMarks::blockOutputs * StreamMarks::blockOutputs);
}

}  // namespace

std::uint32_t DrawChildrenFromMarks(MakeMarksFunction make, std::uint32_t state, const DrawRules& rules,
                                    int count, ChildDraws& draws) {
  const MarkRules markRules(rules.cullCount, rules.mutationPercent, rules.crossoverPercent);
  StreamMarks marks;
  // The bytes past a stretch are read but masked off; they start defined all the same.
  std::memset(marks.flips, 0, sizeof marks.flips);
  std::memset(marks.suspects, 0, sizeof marks.suspects);
  int child = 0;
  while (child < count) {
    const int made = StretchFor(count - child);
    make(state, markRules, made, marks);
    int at = 0;
    // A child is read from the marks when all of its outputs lie in the stretch.
    for (; child < count && at <= made - longestChild; ++child) {
      const int taken = marks.takes[at];
      // All 19 outputs are tested, a child of 18 included: one that need not be drawn plainly
      // now and then is, and the test costs no shift of its own.
      if (BitsAt(marks.suspects, static_cast<unsigned>(at), longestChild) != 0) {
        at += SlowChild(state, at, rules, draws, child);
        continue;
      }
      // A child that is not crossed takes its second parent's genes from its first: the same output.
      const int crossed = taken - fast_limits::crossedChildOutputs;
      draws.first[child] = marks.parents[at + 1];
      draws.second[child] = marks.parents[at + 1 + crossed];
      draws.flips[child] =
          static_cast<std::uint16_t>(BitsAt(marks.flips, static_cast<unsigned>(at + 2 + crossed), geneCount));
      at += taken;
    }
    state = LcgJumpBy(static_cast<std::uint64_t>(at)).Apply(state);
  }
  return state;
}
