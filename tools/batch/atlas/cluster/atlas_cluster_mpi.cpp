// The cluster over MPI: three small messages (a request for cells, a grant of a run of cells, a
// finished cell's statistics), all between rank 0 and one other rank. Rank 0 never blocks on a
// receive, since it runs cells and writes rows between messages.
#include <mpi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "tools/batch/atlas/cluster/atlas_cluster.h"
#include "tools/batch/atlas/cluster/atlas_cores.h"

namespace {

enum Tag { kRequestTag = 1, kGrantTag, kFinishedTag };

using CoreBytes = std::array<unsigned char, CoreSet().size() / 8>;

CoreBytes Bytes(const CoreSet& cores) {
  CoreBytes bytes{};
  for (std::size_t core = 0; core < cores.size(); ++core) {
    if (cores[core]) bytes[core / 8] = static_cast<unsigned char>(bytes[core / 8] | (1u << (core % 8)));
  }
  return bytes;
}

CoreSet Cores(const CoreBytes& bytes) {
  CoreSet cores;
  for (std::size_t core = 0; core < cores.size(); ++core)
    cores[core] = ((bytes[core / 8] >> (core % 8)) & 1u) != 0;
  return cores;
}

// What every rank of a node tells the others, and what every rank tells rank 0.
struct NodeRecord {
  CoreBytes cores;
  std::int32_t asked;
};
struct PlacedRecord {
  char host[64];
  CoreBytes cores;
  std::int32_t threads;
};

}  // namespace

AtlasCluster::AtlasCluster() {
  const LaunchedTasks tasks = LauncherTasks();
  if (LaunchedRanks() == 0) {
    if (tasks.count > 1) trouble_ = LaunchedAlone(tasks);
    return;
  }
  // Only each rank's coordinating thread calls MPI; the worker threads never do.
  int provided = 0;
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
  joined_ = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
  // Another MPI's launcher: each rank came up as a job of its own.
  if (size_ == 1 && tasks.count > 1) trouble_ = LaunchedAlone(tasks);
}

AtlasCluster::Layout AtlasCluster::Place(std::int32_t asked) {
  const CoreSet own = OwnCores();
  if (!joined_) {
    const NodeRank alone{own, asked};
    const std::int32_t threads = DivideCores(std::span(&alone, 1))[0];
    const PlacedRank placed{"", own, threads};
    return Layout{threads, static_cast<std::int32_t>(own.count()), CoresUsed(std::span(&placed, 1)), {}};
  }
  // The ranks that share this node's memory are the ranks on this node.
  MPI_Comm node = MPI_COMM_NULL;
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &node);
  int nodeRank = 0;
  int nodeSize = 1;
  MPI_Comm_rank(node, &nodeRank);
  MPI_Comm_size(node, &nodeSize);
  const NodeRecord mine{Bytes(own), asked};
  std::vector<NodeRecord> records(static_cast<std::size_t>(nodeSize));
  MPI_Allgather(&mine, sizeof mine, MPI_BYTE, records.data(), sizeof mine, MPI_BYTE, node);
  MPI_Comm_free(&node);
  std::vector<NodeRank> ranks;
  for (const NodeRecord& record : records) ranks.push_back(NodeRank{Cores(record.cores), record.asked});
  const std::int32_t threads = DivideCores(ranks)[static_cast<std::size_t>(nodeRank)];

  PlacedRecord placed{};
  int length = 0;
  char host[MPI_MAX_PROCESSOR_NAME] = {};
  MPI_Get_processor_name(host, &length);
  std::memcpy(placed.host, host,
              std::min<std::size_t>(sizeof placed.host - 1, static_cast<std::size_t>(length)));
  placed.cores = mine.cores;
  placed.threads = threads;
  std::vector<PlacedRecord> all(rank_ == 0 ? static_cast<std::size_t>(size_) : 0);
  MPI_Gather(&placed, sizeof placed, MPI_BYTE, all.data(), sizeof placed, MPI_BYTE, 0, MPI_COMM_WORLD);
  Layout layout{threads, static_cast<std::int32_t>(own.count()), 0, {}};
  if (rank_ == 0) {
    std::vector<PlacedRank> every;
    for (const PlacedRecord& record : all)
      every.push_back(PlacedRank{record.host, Cores(record.cores), record.threads});
    layout.cores = CoresUsed(every);
    layout.lines = LayoutLines(every);
  }
  return layout;
}

AtlasCluster::~AtlasCluster() {
  if (joined_) MPI_Finalize();
}

std::int64_t AtlasCluster::Share(std::int64_t value) {
  if (joined_) MPI_Bcast(&value, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
  return value;
}

std::int64_t AtlasCluster::Sum(std::int64_t value) {
  std::int64_t sum = value;
  if (joined_) MPI_Allreduce(&value, &sum, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
  return sum;
}

void AtlasCluster::Abort(int status) {
  if (joined_) MPI_Abort(MPI_COMM_WORLD, status);
  std::exit(status);
}

bool AtlasCluster::Receive(Message& message) {
  if (!joined_) return false;
  int waiting = 0;
  MPI_Status status{};
  MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &waiting, &status);
  if (waiting == 0) return false;
  message.rank = status.MPI_SOURCE;
  if (status.MPI_TAG == kRequestTag) {
    message.kind = Message::kRequest;
    MPI_Recv(&message.count, 1, MPI_INT32_T, status.MPI_SOURCE, kRequestTag, MPI_COMM_WORLD,
             MPI_STATUS_IGNORE);
    return true;
  }
  // The cell's number travels as a double: exact far beyond the atlas's million cells.
  double values[7];
  MPI_Recv(values, 7, MPI_DOUBLE, status.MPI_SOURCE, kFinishedTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  message.kind = Message::kFinished;
  message.cell = FinishedCell{static_cast<std::int64_t>(values[0]),
                              CellStatistics{values[1], values[2], values[3], values[4], values[5]}};
  message.seconds = values[6];
  return true;
}

void AtlasCluster::Grant(int rank, std::int64_t first, std::int32_t count) {
  const std::int64_t grant[2] = {first, count};
  MPI_Send(grant, 2, MPI_INT64_T, rank, kGrantTag, MPI_COMM_WORLD);
}

void AtlasCluster::Request(std::int32_t count) {
  MPI_Send(&count, 1, MPI_INT32_T, 0, kRequestTag, MPI_COMM_WORLD);
}

bool AtlasCluster::Granted(std::int64_t& first, std::int32_t& count) {
  int waiting = 0;
  MPI_Iprobe(0, kGrantTag, MPI_COMM_WORLD, &waiting, MPI_STATUS_IGNORE);
  if (waiting == 0) return false;
  std::int64_t grant[2];
  MPI_Recv(grant, 2, MPI_INT64_T, 0, kGrantTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  first = grant[0];
  count = static_cast<std::int32_t>(grant[1]);
  return true;
}

void AtlasCluster::Send(const FinishedCell& cell, double seconds) {
  const CellStatistics& s = cell.statistics;
  const double values[7] = {static_cast<double>(cell.id), s.mean, s.p5, s.p95, s.median, s.sd, seconds};
  MPI_Send(values, 7, MPI_DOUBLE, 0, kFinishedTag, MPI_COMM_WORLD);
}
