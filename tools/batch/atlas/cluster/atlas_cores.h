// How the ranks of a job share their nodes' cores: ranks on one node bound to the same cores (or
// not bound at all, which is the same) divide those cores between them, so that the default
// --threads fills the node once rather than once per rank. Talking to MPI is atlas_cluster's.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A set of the machine's cores, as sched_getaffinity gives it.
using CoreSet = std::bitset<1024>;

// The cores this process may run on.
CoreSet OwnCores();
// "0-4,7,9-10".
std::string CoreList(const CoreSet& cores);

// Every rank of one node, in rank order: the cores it may run on and the threads asked for (0 for
// the default). The threads each runs: what was asked, or its part of the cores it shares with
// the ranks that have the same ones (at least 1).
struct NodeRank {
  CoreSet cores;
  std::int32_t asked;
};
std::vector<std::int32_t> DivideCores(std::span<const NodeRank> ranks);

// One rank as the layout shows it.
struct PlacedRank {
  std::string host;
  CoreSet cores;
  std::int32_t threads;
};
// The cores that the ranks' threads can keep busy at once: on each host, for each set of cores,
// no more than the set holds and no more than the threads on it.
std::int64_t CoresUsed(std::span<const PlacedRank> ranks);
// One line per host and set of cores: "vm: ranks 0-2 share cores 0-14 (15): 5 + 5 + 5 threads".
std::vector<std::string> LayoutLines(std::span<const PlacedRank> ranks);
