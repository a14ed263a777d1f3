// The cluster over MPI: three small messages (a request for cells, a grant of a run of cells, a
// finished cell's statistics), all between rank 0 and one other rank. Rank 0 never blocks on a
// receive, since it runs cells and writes rows between messages.
#include <mpi.h>

#include <cstdlib>

#include "tools/batch/atlas/atlas_cluster.h"

namespace {

enum Tag { kRequestTag = 1, kGrantTag, kFinishedTag };

}  // namespace

AtlasCluster::AtlasCluster() {
  if (LaunchedRanks() == 0) return;
  // Only each rank's coordinating thread calls MPI; the worker threads never do.
  int provided = 0;
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
  joined_ = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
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
  double values[6];
  MPI_Recv(values, 6, MPI_DOUBLE, status.MPI_SOURCE, kFinishedTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  message.kind = Message::kFinished;
  message.cell = FinishedCell{static_cast<std::int64_t>(values[0]),
                              CellStatistics{values[1], values[2], values[3], values[4], values[5]}};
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

void AtlasCluster::Send(const FinishedCell& cell) {
  const CellStatistics& s = cell.statistics;
  const double values[6] = {static_cast<double>(cell.id), s.mean, s.p5, s.p95, s.median, s.sd};
  MPI_Send(values, 6, MPI_DOUBLE, 0, kFinishedTag, MPI_COMM_WORLD);
}
