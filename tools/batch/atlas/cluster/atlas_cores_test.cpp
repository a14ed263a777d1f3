// Dividing a node's cores between its ranks, counting the cores in use and the layout's lines.
#include "tools/batch/atlas/cluster/atlas_cores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the division, the count and the text on small hand-made core sets, without MPI or the
// machine's real cores. The first two tests run tables of cases, whose description is printed when
// one fails; the last compares whole lines. This helper builds a contiguous set with both ends
// included, so 0 to 14 is 15 cores.
CoreSet Cores(std::size_t first, std::size_t last) {
  CoreSet cores;
  for (std::size_t core = first; core <= last; ++core) cores.set(core);
  return cores;
}

TEST(AtlasCores, RanksThatShareCoresDivideThem) {
  struct Case {
    const char* what;
    std::vector<NodeRank> ranks;
    std::vector<std::int32_t> threads;
  };
  // 15 divides evenly by 3 but not by 2 or 4, so the cases show where the remainder goes: beside a
  // rank that asked for 7, the second of two gets 15 - 7 = 8.
  const CoreSet all = Cores(0, 14);
  const std::vector<Case> cases{
      {"one rank takes all", {{all, 0}}, {15}},
      {"three unbound ranks", {{all, 0}, {all, 0}, {all, 0}}, {5, 5, 5}},
      {"four ranks, 15 cores", {{all, 0}, {all, 0}, {all, 0}, {all, 0}}, {3, 4, 4, 4}},
      {"bound each to its own", {{Cores(0, 0), 0}, {Cores(1, 1), 0}}, {1, 1}},
      {"two pairs", {{Cores(0, 3), 0}, {Cores(4, 9), 0}, {Cores(0, 3), 0}, {Cores(4, 9), 0}}, {2, 3, 2, 3}},
      {"more ranks than cores", {{Cores(0, 1), 0}, {Cores(0, 1), 0}, {Cores(0, 1), 0}}, {1, 1, 1}},
      {"asked for stays asked for", {{all, 7}, {all, 0}}, {7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(DivideCores(c.ranks), c.threads) << c.what;
}

// The cases reach each limit in turn: the set's size, the thread count, the separate sum per host,
// and the union of overlapping sets, where 10 + 10 is cut to 15.
TEST(AtlasCores, CoresInUseCountCoresNotThreads) {
  struct Case {
    const char* what;
    std::vector<PlacedRank> ranks;
    std::int64_t used;
  };
  const CoreSet all = Cores(0, 14);
  const std::vector<Case> cases{
      {"45 threads on one 15-core node", {{"a", all, 15}, {"a", all, 15}, {"a", all, 15}}, 15},
      {"5 threads on one bound core", {{"a", Cores(0, 0), 5}}, 1},
      {"fewer threads than cores", {{"a", all, 4}}, 4},
      {"two nodes count apart", {{"a", all, 15}, {"b", all, 15}}, 30},
      {"overlapping sets count a core once", {{"a", Cores(0, 9), 10}, {"a", Cores(5, 14), 10}}, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(CoresUsed(c.ranks), c.used) << c.what;
}

TEST(AtlasCores, TheLayoutSaysWhoSharesWhat) {
  const CoreSet all = Cores(0, 14);
  // Both ranks of the second host have one core, but different ones, so they get a line each;
  // their 1 and 3 threads cover the singular and the plural.
  const std::vector<PlacedRank> ranks{
      {"vm", all, 5}, {"vm", all, 5}, {"vm", all, 5}, {"n2", Cores(0, 0), 1}, {"n2", Cores(1, 1), 3}};
  const std::vector<std::string> lines = LayoutLines(ranks);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "vm: ranks 0-2 share 15 cores (0-14): 5 + 5 + 5 threads");
  EXPECT_EQ(lines[1], "n2: rank 3 on 1 core (0): 1 thread");
  EXPECT_EQ(lines[2], "n2: rank 4 on 1 core (1): 3 threads");
  // One set with a pair, a lone core and a run of three, the three forms the list can take.
  CoreSet odd = Cores(0, 1);
  odd.set(4);
  odd.set(9);
  odd.set(10);
  odd.set(11);
  EXPECT_EQ(CoreList(odd), "0,1,4,9-11");
}

}  // namespace
