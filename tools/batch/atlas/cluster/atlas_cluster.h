// The ranks of an MPI job as the atlas uses them: rank 0 deals cells and writes the rows, every
// rank runs cells. Built without MPI, or started without mpirun or srun, the process is rank 0 of
// one. Only the coordinating thread of each rank calls these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/batch/engine/cells_engine.h"

int LauncherRank();

class AtlasCluster {
 public:
  // Joins the MPI job when the process was started as one of its ranks.
  AtlasCluster();
  ~AtlasCluster();
  AtlasCluster(const AtlasCluster&) = delete;
  AtlasCluster& operator=(const AtlasCluster&) = delete;

  // Why this process cannot take part in the job it was started in; empty when it can.
  const std::string& Trouble() const { return trouble_; }
  int Rank() const { return rank_; }
  int Size() const { return size_; }

  // Every rank together: the threads this rank runs (`asked`, or with 0 its part of the cores it
  // shares with the ranks of its node, atlas_cores.h), the cores all the ranks' threads can keep
  // busy, and for rank 0 of a job under MPI the layout, one line per node and set of cores.
  struct Layout {
    std::int32_t threads;
    std::int32_t bound;  // the cores this rank may run on
    std::int64_t cores;
    std::vector<std::string> lines;
  };
  Layout Place(std::int32_t asked);
  // Whether this process says why the job cannot run: rank 0, and among tasks that MPI sees alone,
  // the launcher's first.
  bool Speaks() const { return rank_ == 0 && (trouble_.empty() || LauncherRank() == 0); }

  // Every rank: rank 0's `value`; the sum of every rank's `value`.
  std::int64_t Share(std::int64_t value);
  std::int64_t Sum(std::int64_t value);
  // Ends every rank of the job at once with `status`.
  [[noreturn]] void Abort(int status);

  // What rank 0 hears from the others.
  struct Message {
    enum Kind { kRequest, kFinished } kind;
    int rank;
    std::int32_t count;  // cells asked for
    FinishedCell cell;
    double seconds;  // what the finished cell took on its rank
  };
  // Rank 0: the next message if one has come, without waiting.
  bool Receive(Message& message);
  // Rank 0: the cells first to first + count - 1 for `rank`; none means that no more will come.
  void Grant(int rank, std::int64_t first, std::int32_t count);

  // The other ranks: ask for `count` more cells; the answer to the last request if it has come;
  // a finished cell for rank 0.
  void Request(std::int32_t count);
  bool Granted(std::int64_t& first, std::int32_t& count);
  void Send(const FinishedCell& cell, double seconds);

 private:
  std::string trouble_;
  int rank_ = 0;
  int size_ = 1;
  bool joined_ = false;
};

// 0 when no MPI launcher (mpirun, srun with an MPI) started this process as a rank of a job;
// otherwise the job's rank count as far as the environment tells it (1 when it does not).
int LaunchedRanks();

// The tasks a launcher started alongside this process, MPI or not (srun --mpi=none starts each
// task alone), and the variable that says so; 0 tasks when no launcher did.
struct LaunchedTasks {
  int count;
  const char* variable;
};
LaunchedTasks LauncherTasks();
// This process's number among them (0 when none), so that one task of many says what is wrong.
int LauncherRank();
// Why a process that MPI sees alone cannot run as one of `tasks`.
std::string LaunchedAlone(const LaunchedTasks& tasks);
