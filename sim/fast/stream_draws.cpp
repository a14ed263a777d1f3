// Children drawn from stream marks (stream_marks.h), for runs that draw a crossover decision, so
// that a child takes 18 or 19 outputs as its decision falls. A child's start depends on the stream
// alone: the walk reads each decision's mark, steps 18 or 19 outputs on, and takes the child's
// parents and 16 flips from the marks it passed. A child whose outputs include one that may be
// redrawn is read from the marks draw by draw, making again only the outputs that may be redrawn,
// and the walk goes on after it.
#include <emmintrin.h>  // SSE2: every x86-64 processor; WebAssembly SIMD through emscripten's

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "sim/fast/child_draws.h"
#include "sim/fast/fast_limits.h"
#include "sim/fast/lcg_jump.h"
#include "sim/fast/stream_marks.h"
#include "sim/random_state.h"

namespace {

// A child's draws without a redraw: the decision, one or two parents, a mutation draw a gene.
constexpr int longestChild = fast_limits::longestChildOutputs;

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

// The jump of 0 to 4159 steps from two tables, 64 steps apart: within a stretch, the state of any
// of its outputs without a doubling loop.
struct JumpTables {
  LcgJump low[64];
  LcgJump high[65];
};
constexpr JumpTables MakeJumpTables() {
  JumpTables tables;
  for (int i = 0; i < 64; ++i) {
    tables.low[i] = LcgJumpBy(static_cast<std::uint64_t>(i));
  }
  for (int i = 0; i < 65; ++i) {
    tables.high[i] = LcgJumpBy(static_cast<std::uint64_t>(64 * i));
  }
  return tables;
}
constexpr JumpTables jumpTables = MakeJumpTables();
static_assert(StreamMarks::capacity <= 64 * 64, "an output's jump within a stretch is two table entries");

// Output `at` of the stretch that follows `state`, at below capacity.
inline std::uint32_t OutputAt(std::uint32_t state, int at) {
  const auto steps = static_cast<unsigned>(at + 1);
  const LcgJump jump = jumpTables.low[steps % 64].Then(jumpTables.high[steps / 64]);
  return static_cast<std::uint32_t>(LcgOutput(jump.Apply(state)));
}

// 56 bits of a bitmap from bit `at` on.
inline std::uint64_t WindowAt(const std::uint8_t* bitmap, unsigned at) {
  std::uint64_t word;
  std::memcpy(&word, bitmap + at / 8, sizeof word);
  return word >> (at % 8);
}

// The byte masks of 16 outputs as bits, the first output's lowest.
inline std::uint32_t MaskBits(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))));
}

// The flips of 64 outputs from `at` on as bits.
inline std::uint64_t FlipWindow(const StreamMarks& marks, int at) {
  const std::uint8_t* flips = marks.Flips() + at;
  std::uint64_t window = 0;
  for (int part = 0; part < 4; ++part) {
    window |= std::uint64_t{MaskBits(flips + 16 * part)} << (16 * part);
  }
  return window;
}

inline int LowestBit(std::uint64_t bits) { return __builtin_ctzll(bits); }

// The first suspect output from `from` on, or `made` when none is left before it.
int NextSuspect(const StreamMarks& marks, int from, int made) {
  for (int at = from; at < made; at = (at / 64 + 1) * 64) {
    std::uint64_t word;
    std::memcpy(&word, marks.suspects + at / 64 * 8, sizeof word);
    word >>= at % 64;
    if (word != 0) {
      return std::min(made, at + LowestBit(word));
    }
  }
  return made;
}

// The draws of one stretch's children, the first of them child 0: the outputs that give their
// parents (ParentsOf makes the positions afterwards, 16 at a time) and, in the run's own records,
// their flips.
struct StretchChildren {
  static constexpr int capacity = StreamMarks::capacity / fast_limits::crossedChildOutputs + 16;
  std::uint16_t first[capacity];
  std::uint16_t second[capacity];
  std::uint16_t* flips;  // the stretch's first child's in ChildDraws
};

// A child one of whose outputs may be redrawn, read from the marks: only its suspect outputs are
// made again, each tested against the limit of the draw it falls to, and the draws are the outputs
// left when the redrawn ones are taken out; its parents are left as their outputs. Returns the outputs taken,
// or 0 when the child would read past the `made` outputs of the stretch (or past one 56-bit window).
int MarkedChild(const StreamMarks& marks, std::uint32_t state, int at, int made, const DrawRules& rules,
                StretchChildren& children, int child) {
  const int room = std::min(made - at, 56);
  std::uint64_t suspects =
      WindowAt(marks.suspects, static_cast<unsigned>(at)) & ((std::uint64_t{1} << room) - 1);
  std::uint64_t redrawn = 0;
  int redraws = 0;
  int decision = -1;  // the decision's output, from the child's start, once a draw has been kept
  int crossed = 0;
  const auto decide = [&] {
    decision = LowestBit(~redrawn);
    crossed = marks.Takes()[at + decision] != fast_limits::crossedChildOutputs ? 1 : 0;
  };
  for (; suspects != 0; suspects &= suspects - 1) {
    const int output = LowestBit(suspects);
    const int kept = output - redraws;  // the draw this output falls to
    if (kept >= 1 && decision < 0) {
      decide();
    }
    if (decision >= 0 && kept >= fast_limits::crossedChildOutputs + crossed) {
      break;
    }
    const bool parent = kept == 1 || (kept == 2 && crossed != 0);
    if (OutputAt(state, at + output) >= (parent ? rules.parents.limit : hundred.limit)) {
      redrawn |= std::uint64_t{1} << output;
      ++redraws;
    }
  }
  if (decision < 0) {
    decide();
  }
  const int taken = fast_limits::crossedChildOutputs + crossed + redraws;
  if (taken > room) {
    return 0;
  }
  // The output of draw k: k, moved on past each redrawn output at or before it.
  const auto outputOf = [&](int k) {
    for (std::uint64_t r = redrawn; r != 0; r &= r - 1) {
      k += LowestBit(r) <= k ? 1 : 0;
    }
    return k;
  };
  std::uint64_t flips = FlipWindow(marks, at);
  int removed = 0;
  for (std::uint64_t r = redrawn; r != 0; r &= r - 1, ++removed) {
    const std::uint64_t below = (std::uint64_t{1} << (LowestBit(r) - removed)) - 1;
    flips = (flips & below) | ((flips >> 1) & ~below);
  }
  const std::uint16_t first = marks.outputs[at + outputOf(1)];
  children.first[child] = first;
  children.second[child] = crossed != 0 ? marks.outputs[at + outputOf(2)] : first;
  children.flips[child] = static_cast<std::uint16_t>(flips >> (2 + crossed));
  return taken;
}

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

// The walk's 18 KB of marks and children, one set a thread, kept off the stack: a run may be made on
// a main thread of 64 KB, most of it taken by the run's own draws (ChildDraws).
struct WalkScratch {
  StreamMarks marks;
  StretchChildren children;
};

// Found once a run: inlined, the thread's storage is looked up again inside the walk's loop.
__attribute__((noinline)) WalkScratch& ThisThreadsScratch() {
  thread_local WalkScratch scratch;
  return scratch;
}

}  // namespace

// Reads the stretch's children `child` to `end` - 1 from the marks from output `at` on, each
// within the stretch, until one whose 19 outputs reach output `suspect`; returns the child it stopped
// at, with `at` moved past the children read. Two pointers walk the marks, one the rows of bytes and
// one the outputs: the load that chains a child to the next is then a pointer and an offset, the
// fastest form of address, and a child's parent outputs and 16 flips are each one read more.
inline int ReadChildren(const StreamMarks& marks, int& at, int suspect, int child, int end,
                        StretchChildren& children) {
  const std::uint8_t* output = marks.rows + at;
  const std::uint16_t* word = marks.outputs + at;
  // All 19 outputs are tested, a child of 18 included: one that need not be read draw by draw now
  // and then is, and the test costs no branch of its own.
  const std::uint8_t* const safeBelow = marks.rows + std::max(0, suspect - longestChild + 1);
  std::uint16_t* first = children.first;
  std::uint16_t* second = children.second;
  std::uint16_t* flips = children.flips;
  auto i = static_cast<std::size_t>(child);
  for (const auto last = static_cast<std::size_t>(end); i < last && output < safeBelow; ++i) {
    const std::size_t taken = output[StreamMarks::takesRow];
    // The second parent is output 1 + crossed, crossed being the takes less 18: a child that is not
    // crossed takes its second parent's genes from its first. The 16 flips end where the next
    // child starts.
    first[i] = word[1];
    second[i] = word[taken - (fast_limits::crossedChildOutputs - 1)];
    flips[i] = static_cast<std::uint16_t>(MaskBits(output + StreamMarks::flipRow + taken - geneCount));
    output += taken;
    word += taken;
  }
  at = static_cast<int>(output - marks.rows);
  return static_cast<int>(i);
}

std::uint32_t DrawChildrenFromMarks(MakeMarksFunction make, std::uint32_t state, const DrawRules& rules,
                                    int count, ChildDraws& draws) {
  const MarkRules markRules(rules.cullCount, rules.mutationPercent, rules.crossoverPercent);
  WalkScratch& scratch = ThisThreadsScratch();
  StreamMarks& marks = scratch.marks;
  StretchChildren& children = scratch.children;
  // The marks past a stretch are read but masked off, and the parents past its children made but
  // not kept; they start defined all the same.
  std::memset(marks.Flips(), 0, StreamMarks::stride);
  std::memset(marks.suspects, 0, sizeof marks.suspects);
  std::memset(children.first, 0, sizeof children.first);
  std::memset(children.second, 0, sizeof children.second);
  int child = 0;
  while (child < count) {
    const int made = StretchFor(count - child);
    make(state, markRules, made, marks);
    const int stretchFirst = child;
    children.flips = draws.flips + stretchFirst;
    int at = 0;
    // Suspects are about one output in 500: the walk keeps the next one's position at hand.
    int suspect = NextSuspect(marks, 0, made);
    // A child is read from the marks when all of its outputs lie in the stretch.
    int local = 0;  // the stretch's child
    const int stretchCount = count - stretchFirst;
    while (local < stretchCount && at <= made - longestChild) {
      // The children that fit even when each takes the most outputs: one count to test a child.
      const int end = local + std::min(stretchCount - local, (made - longestChild - at) / longestChild + 1);
      local = ReadChildren(marks, at, suspect, local, end, children);
      if (local < end) {
        const int marked = MarkedChild(marks, state, at, made, rules, children, local);
        if (marked != 0) {
          at += marked;
        } else {
          // Drawn plainly, its parents kept as the outputs less the cull that give them again.
          const int whole = stretchFirst + local;
          at += SlowChild(state, at, rules, draws, whole);
          children.first[local] = static_cast<std::uint16_t>(draws.first[whole] - rules.cullCount);
          children.second[local] = static_cast<std::uint16_t>(draws.second[whole] - rules.cullCount);
        }
        suspect = NextSuspect(marks, at, made);
        ++local;
      }
    }
    ParentsOf(children.first, local, markRules, draws.first + stretchFirst);
    ParentsOf(children.second, local, markRules, draws.second + stretchFirst);
    child = stretchFirst + local;
    state = LcgJumpBy(static_cast<std::uint64_t>(at)).Apply(state);
  }
  return state;
}
