// The producers of children's draws against the plain form, record by record and in the state they
// leave: across seeds, culls, percentages and counts that end anywhere in a vector group.
#include "sim/fast/child_draws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "sim/fast/fast_run.h"
#include "sim/fast/stream_marks.h"
#include "sim/fast/vector_builds_test.h"

namespace {

struct Producer {
  const char* shape;  // letters and digits only: with the build, it ends the test's name
  VectorBuild build;
  DrawChildrenFunction draw;
  bool forCrossed;  // only when every child is crossed; the others only when a decision is drawn
};

std::uint32_t FromMarksSse2(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws) {
  return DrawChildrenFromMarks(&MakeMarksSse2, state, rules, count, draws);
}
std::uint32_t FromMarksSse41(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws) {
  return DrawChildrenFromMarks(&MakeMarksSse41, state, rules, count, draws);
}
std::uint32_t FromMarksAvx2(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws) {
  return DrawChildrenFromMarks(&MakeMarksAvx2, state, rules, count, draws);
}
std::uint32_t FromMarksAvx512(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws) {
  return DrawChildrenFromMarks(&MakeMarksAvx512, state, rules, count, draws);
}

// Named in the test list by shape and build, not by the bytes of the record.
void PrintTo(const Producer& producer, std::ostream* out) {
  *out << producer.shape << " " << producer.build.name;
}

// Every producer of every build, each a test of its own (the crossed producer has no AVX-512 build).
const Producer kProducers[] = {
    {"Crossed", kSse2Build, &DrawCrossedChildrenSse2, true},   {"Marks", kSse2Build, &FromMarksSse2, false},
    {"Crossed", kSse41Build, &DrawCrossedChildrenSse41, true}, {"Marks", kSse41Build, &FromMarksSse41, false},
    {"Crossed", kAvx2Build, &DrawCrossedChildrenAvx2, true},   {"Marks", kAvx2Build, &FromMarksAvx2, false},
    {"Marks", kAvx512Build, &FromMarksAvx512, false},
};

void ExpectSameDraws(const ChildDraws& expected, const ChildDraws& actual, int count, const char* name) {
  for (int child = 0; child < count; ++child) {
    ASSERT_EQ(actual.first[child], expected.first[child]) << name << " child " << child;
    ASSERT_EQ(actual.second[child], expected.second[child]) << name << " child " << child;
    ASSERT_EQ(actual.flips[child], expected.flips[child]) << name << " child " << child;
  }
}

class ProducerMatchesPlain : public ::testing::TestWithParam<Producer> {};

TEST_P(ProducerMatchesPlain, RecordByRecord) {
  const Producer& producer = GetParam();
  if (!producer.build.available()) {
    GTEST_SKIP() << producer.build.lacking;
  }
  const auto plain = std::make_unique<ChildDraws>();
  const auto fast = std::make_unique<ChildDraws>();
  struct Case {
    std::int16_t cull, mutation, crossover;
    int count;
  };
  // Counts that end a group early, exactly, and after many redraws; culls whose parent bound is
  // 100, a power of two, 80, 99 (its limit below the hundred's) and 1; percentages at and beyond the
  // edges.
  const Case cases[] = {{20, 10, 100, runChildren}, {20, 10, 100, 400},      {20, 50, 100, 37},
                        {0, 0, 100, 1000},          {36, 100, 100, 999},     {99, 7, 100, 500},
                        {50, -3, 250, 2000},        {20, 10, 37, 3000},      {0, 99, 0, 1000},
                        {99, 1, 99, 600},           {1, 30, 50, runChildren}};
  int checked = 0;
  for (const Case& c : cases) {
    if (producer.forCrossed != (c.crossover >= 100)) {
      continue;
    }
    const DrawRules rules(c.cull, c.mutation, c.crossover);
    for (std::uint32_t start : {1u, 10002u, 30091u, 0xDEADBEEFu, 65535u}) {
      const std::uint32_t plainEnd = DrawChildrenPlain(start, rules, c.count, *plain);
      const std::uint32_t end = producer.draw(start, rules, c.count, *fast);
      ASSERT_EQ(end, plainEnd) << "cull " << c.cull << " start " << start;
      ExpectSameDraws(*plain, *fast, c.count, producer.shape);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, ProducerMatchesPlain, ::testing::ValuesIn(kProducers),
                         [](const ::testing::TestParamInfo<Producer>& named) {
                           return std::string(named.param.shape) + named.param.build.name;
                         });

}  // namespace
