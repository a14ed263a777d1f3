// The stream marks: the plain form against the generator's own stream and RandomBelow's rules, and
// every vector form the processor can run against the plain form, across seeds, culls (parent
// bounds of 100, 80, a power of two and 1), percentages past their edges and stretch lengths.
#include "sim/fast/stream_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/fast/fast_run.h"
#include "sim/random.h"
#include "sim/random_state.h"

namespace {

struct Form {
  const char* name;
  MakeMarksFunction make;
};

std::vector<Form> VectorForms() {
  std::vector<Form> forms{{"SSE2", &MakeMarksSse2}};
  if (Sse41Available()) {
    forms.push_back({"SSE4.1 lanes", &MakeMarksSse41});
  }
  if (Avx2Available()) {
    forms.push_back({"AVX2", &MakeMarksAvx2});
  }
  if (Avx512Available()) {
    forms.push_back({"AVX-512", &MakeMarksAvx512});
  }
  return forms;
}

bool Bit(const std::uint8_t* bitmap, int i) { return ((bitmap[i / 8] >> (i % 8)) & 1) != 0; }

struct Case {
  std::int16_t cull, mutation, crossover;
};
constexpr Case cases[] = {{20, 10, 37}, {0, -3, 0}, {36, 100, 99}, {99, 250, -7}, {50, 68, 1}};
// Seed 10002 opens with 32700 and 30091 with 32767, both past every limit.
constexpr std::uint32_t starts[] = {1u, 10002u, 30091u, 0xDEADBEEFu};

TEST(StreamMarks, PlainFormReadsTheStream) {
  const auto marks = std::make_unique<StreamMarks>();
  for (const Case& c : cases) {
    const MarkRules rules(c.cull, c.mutation, c.crossover);
    const int bound = 100 - c.cull;
    const int limit = std::min(32767 / bound * bound, 32700);
    for (std::uint32_t start : starts) {
      constexpr int count = 512;
      MakeMarksPlain(start, rules, count, *marks);
      SetRandomState(start);
      for (int i = 0; i < count; ++i) {
        const int r = NextRandom();
        ASSERT_EQ(marks->parents[i], c.cull + r % bound) << i;
        ASSERT_EQ(Bit(marks->flips, i), r % 100 < c.mutation) << i;
        ASSERT_EQ(marks->takes[i], r % 100 < c.crossover ? 19 : 18) << i;
        ASSERT_EQ(Bit(marks->suspects, i), r >= limit) << i;
      }
    }
  }
}

TEST(StreamMarks, VectorFormsEqualThePlainForm) {
  const auto plain = std::make_unique<StreamMarks>();
  const auto fast = std::make_unique<StreamMarks>();
  for (const Case& c : cases) {
    const MarkRules rules(c.cull, c.mutation, c.crossover);
    for (std::uint32_t start : starts) {
      for (int count : {StreamMarks::blockOutputs, 1344, StreamMarks::capacity}) {
        MakeMarksPlain(start, rules, count, *plain);
        for (const Form& form : VectorForms()) {
          form.make(start, rules, count, *fast);
          const auto bitmaps = [](const StreamMarks& m) {
            return std::vector<const std::uint8_t*>{m.flips, m.suspects};
          };
          ASSERT_TRUE(std::equal(plain->parents, plain->parents + count, fast->parents))
              << form.name << " parents, cull " << c.cull << " start " << start;
          ASSERT_TRUE(std::equal(plain->takes, plain->takes + count, fast->takes))
              << form.name << " takes, cull " << c.cull << " start " << start;
          for (std::size_t b = 0; b < 2; ++b) {
            ASSERT_TRUE(std::equal(bitmaps(*plain)[b], bitmaps(*plain)[b] + count / 8, bitmaps(*fast)[b]))
                << form.name << " bitmap " << b << ", cull " << c.cull << " start " << start;
          }
        }
      }
    }
  }
}

}  // namespace
