// The stream marks: the plain form against the generator's own stream and RandomBelow's rules, and
// each vector form against the plain form, a test each, across seeds, culls (parent bounds of 100,
// 80, a power of two and 1), percentages past their edges and stretch lengths.
#include "sim/fast/stream_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/fast/fast_run.h"
#include "sim/fast/vector_builds_test.h"
#include "sim/model_sizes.h"
#include "sim/random.h"
#include "sim/random_state.h"

namespace {

using Form = BuildOf<MakeMarksFunction>;

// Every vector form, each a test of its own.
const Form kForms[] = {{kSse2Build, &MakeMarksSse2},
                       {kSse41Build, &MakeMarksSse41},
                       {kAvx2Build, &MakeMarksAvx2},
                       {kAvx512Build, &MakeMarksAvx512}};

// Lowest bit first, as MakeMarksPlain sets them: output 13 is bit 5 of byte 1.
bool Bit(const std::uint8_t* bitmap, int i) { return ((bitmap[i / 8] >> (i % 8)) & 1) != 0; }

struct Case {
  std::int16_t cull, mutation, crossover;
};
// The culls leave 80, 100, 64, 1 and 50 parents. Percentages of -3, 0 and -7 mark no output, 100
// and 250 mark all.
constexpr Case cases[] = {{20, 10, 37}, {0, -3, 0}, {36, 100, 99}, {99, 250, -7}, {50, 68, 1}};
// Seed 10002 opens with 32700 and 30091 with 32767, both past every limit.
constexpr std::uint32_t starts[] = {1u, 10002u, 30091u, 0xDEADBEEFu};

TEST(StreamMarks, PlainFormReadsTheStream) {
  const auto marks = std::make_unique<StreamMarks>();
  for (const Case& c : cases) {
    const MarkRules rules(c.cull, c.mutation, c.crossover);
    const int bound = populationSize - c.cull;
    // Worked out apart from MarkRules: a cull of 20 gives 409 * 80 = 32720, so 32700 is the limit.
    const int limit = std::min(32767 / bound * bound, 32700);
    for (std::uint32_t start : starts) {
      constexpr int count = 512;
      MakeMarksPlain(start, rules, count, *marks);
      // NextRandom advances the shared state, so each start is set anew; its first draw then
      // matches output 0.
      SetRandomState(start);
      for (int i = 0; i < count; ++i) {
        const int r = NextRandom();
        ASSERT_EQ(marks->outputs[i], r) << i;
        // Compared with the unclamped percentage, which shows that MarkRules' clamping alters no
        // result.
        ASSERT_EQ(marks->Flips()[i], r % hundredPercent < c.mutation ? 0xFF : 0) << i;
        ASSERT_EQ(marks->Takes()[i], r % hundredPercent < c.crossover ? 19 : 18) << i;
        ASSERT_EQ(Bit(marks->suspects, i), r >= limit) << i;
      }
    }
  }
}

// Every cull's parent positions from every output, counts that end inside a vector included.
TEST(ParentsOf, EveryCullAndOutput) {
  constexpr int outputs = lcgOutputMax + 1;
  // ParentsOf works in whole vectors of 16, so both arrays need room past the last output.
  std::vector<std::uint16_t> rs(outputs + 16);
  for (int r = 0; r < outputs; ++r) {
    rs[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(r);
  }
  std::vector<std::uint8_t> parents(outputs + 16);
  for (int cull = 0; cull <= cullCountMax; ++cull) {
    const MarkRules rules(cull, 10, 37);
    const int bound = populationSize - cull;
    // 37 is two vectors and 5 outputs, so the third vector is only partly asked for.
    for (int count : {outputs, 37}) {
      // 0xEE is 238, no valid position, so an entry left unwritten fails instead of passing on the
      // previous round's result.
      std::fill(parents.begin(), parents.end(), 0xEE);
      ParentsOf(rs.data(), count, rules, parents.data());
      for (int r = 0; r < count; ++r) {
        ASSERT_EQ(parents[static_cast<std::size_t>(r)], cull + r % bound)
            << "output " << r << " cull " << cull;
      }
    }
  }
}

// The inherited SetUp skips the case before its body runs, so a form is not called on a processor
// that lacks its instructions.
class VectorFormEqualsPlain : public OnVectorBuild<Form> {};

TEST_P(VectorFormEqualsPlain, AcrossSeedsCullsAndLengths) {
  const Form& form = GetParam();
  // Both buffers are reused without clearing: a short stretch follows a full one, so a form that
  // kept old suspect bits would differ from the plain one.
  const auto plain = std::make_unique<StreamMarks>();
  const auto fast = std::make_unique<StreamMarks>();
  for (const Case& c : cases) {
    const MarkRules rules(c.cull, c.mutation, c.crossover);
    for (std::uint32_t start : starts) {
      // One block, 21 blocks and a full buffer, all multiples of blockOutputs as the forms
      // require.
      for (int count : {StreamMarks::blockOutputs, 1344, StreamMarks::capacity}) {
        MakeMarksPlain(start, rules, count, *plain);
        form.function(start, rules, count, *fast);
        // The vector is a temporary, but its pointers lead into the marks themselves, so two calls
        // give the ends of one valid range.
        const auto rows = [](const StreamMarks& m) {
          return std::vector<const std::uint8_t*>{m.Takes(), m.Flips()};
        };
        const char* rowNames[] = {"takes", "flips"};
        ASSERT_TRUE(std::equal(plain->outputs, plain->outputs + count, fast->outputs))
            << "outputs, cull " << c.cull << " start " << start;
        for (std::size_t row = 0; row < 2; ++row) {
          ASSERT_TRUE(std::equal(rows(*plain)[row], rows(*plain)[row] + count, rows(*fast)[row]))
              << rowNames[row] << ", cull " << c.cull << " start " << start;
        }
        // Whole bytes suffice, since a count that is a multiple of 64 leaves no partly used byte.
        ASSERT_TRUE(std::equal(plain->suspects, plain->suspects + count / 8, fast->suspects))
            << "suspects, cull " << c.cull << " start " << start;
      }
    }
  }
}

// A form added to kForms runs here without further change, its build's name ending the test's
// title.
INSTANTIATE_TEST_SUITE_P(Builds, VectorFormEqualsPlain, ::testing::ValuesIn(kForms), kBuildName);

}  // namespace
