// The producers of children's draws against the plain form, record by record and in the state they
// leave: across seeds, culls, percentages and counts that end anywhere in a vector group.
#include "sim/fast/child_draws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sim/fast/fast_run.h"
#include "sim/fast/stream_marks.h"

namespace {

struct Producer {
  const char* name;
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

std::vector<Producer> Producers() {
  std::vector<Producer> producers{{"crossed SSE2", &DrawCrossedChildrenSse2, true},
                                  {"marks SSE2", &FromMarksSse2, false}};
  if (Sse41Available()) {
    producers.push_back({"crossed SSE4.1 lanes", &DrawCrossedChildrenSse41, true});
    producers.push_back({"marks SSE4.1 lanes", &FromMarksSse41, false});
  }
  if (Avx2Available()) {
    producers.push_back({"crossed AVX2", &DrawCrossedChildrenAvx2, true});
    producers.push_back({"marks AVX2", &FromMarksAvx2, false});
  }
  if (Avx512Available()) {
    producers.push_back({"marks AVX-512", &FromMarksAvx512, false});
  }
  return producers;
}

void ExpectSameDraws(const ChildDraws& expected, const ChildDraws& actual, int count, const char* name) {
  for (int child = 0; child < count; ++child) {
    ASSERT_EQ(actual.first[child], expected.first[child]) << name << " child " << child;
    ASSERT_EQ(actual.second[child], expected.second[child]) << name << " child " << child;
    ASSERT_EQ(actual.flips[child], expected.flips[child]) << name << " child " << child;
  }
}

TEST(ChildDraws, ProducersMatchThePlainDraws) {
  const auto plain = std::make_unique<ChildDraws>();
  const auto fast = std::make_unique<ChildDraws>();
  struct Case {
    std::int16_t cull, mutation, crossover;
    int count;
  };
  // Counts that end a group early, exactly, and after many redraws; culls whose parent bound is
  // 100, a power of two, 80 and 1; percentages at and beyond the edges.
  const Case cases[] = {
      {20, 10, 100, runChildren}, {20, 10, 100, 400}, {20, 50, 100, 37},   {0, 0, 100, 1000},
      {36, 100, 100, 999},        {99, 7, 100, 500},  {50, -3, 250, 2000}, {20, 10, 37, 3000},
      {0, 99, 0, 1000},           {99, 1, 99, 600}};
  for (const Case& c : cases) {
    const DrawRules rules(c.cull, c.mutation, c.crossover);
    for (std::uint32_t start : {1u, 10002u, 30091u, 0xDEADBEEFu, 65535u}) {
      const std::uint32_t plainEnd = DrawChildrenPlain(start, rules, c.count, *plain);
      for (const Producer& producer : Producers()) {
        if (producer.forCrossed != (c.crossover >= 100)) {
          continue;
        }
        const std::uint32_t end = producer.draw(start, rules, c.count, *fast);
        ASSERT_EQ(end, plainEnd) << producer.name << " cull " << c.cull << " start " << start;
        ExpectSameDraws(*plain, *fast, c.count, producer.name);
      }
    }
  }
}

}  // namespace
