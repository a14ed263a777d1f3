// The cluster of a build without MPI: rank 0 alone, which refuses to run as one of many ranks,
// since every copy would write the same file.
#include <cstdlib>

#include "tools/batch/atlas/cluster/atlas_cluster.h"
#include "tools/batch/atlas/cluster/atlas_cores.h"

AtlasCluster::AtlasCluster() {
  if (LaunchedRanks() > 1 || LauncherTasks().count > 1) {
    trouble_ =
        "this tarnwick-sim was built without MPI and cannot run as one of many ranks; run it "
        "alone, or build it where libopenmpi-dev is installed";
  }
}

AtlasCluster::~AtlasCluster() = default;

AtlasCluster::Layout AtlasCluster::Place(std::int32_t asked) {
  const CoreSet own = OwnCores();
  const NodeRank alone{own, asked};
  const std::int32_t threads = DivideCores(std::span(&alone, 1))[0];
  const PlacedRank placed{"", own, threads};
  return Layout{threads, static_cast<std::int32_t>(own.count()), CoresUsed(std::span(&placed, 1)), {}};
}

std::int64_t AtlasCluster::Share(std::int64_t value) { return value; }
std::int64_t AtlasCluster::Sum(std::int64_t value) { return value; }
void AtlasCluster::Abort(int status) { std::exit(status); }
bool AtlasCluster::Receive(Message&) { return false; }
void AtlasCluster::Grant(int, std::int64_t, std::int32_t) {}
void AtlasCluster::Request(std::int32_t) {}
bool AtlasCluster::Granted(std::int64_t&, std::int32_t&) { return false; }
void AtlasCluster::Send(const FinishedCell&, double) {}
