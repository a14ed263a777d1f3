// The ranks of an MPI job as the atlas uses them: rank 0 deals cells and writes the rows, every
// rank runs cells. Built without MPI, or started without mpirun or srun, the process is rank 0 of
// one. Only the coordinating thread of each rank calls these.
#pragma once

#include <cstdint>
#include <string>

#include "tools/batch/engine/cells_engine.h"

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
  };
  // Rank 0: the next message if one has come, without waiting.
  bool Receive(Message& message);
  // Rank 0: the cells first to first + count - 1 for `rank`; none means that no more will come.
  void Grant(int rank, std::int64_t first, std::int32_t count);

  // The other ranks: ask for `count` more cells; the answer to the last request if it has come;
  // a finished cell for rank 0.
  void Request(std::int32_t count);
  bool Granted(std::int64_t& first, std::int32_t& count);
  void Send(const FinishedCell& cell);

 private:
  std::string trouble_;
  int rank_ = 0;
  int size_ = 1;
  bool joined_ = false;
};

// 0 when no launcher (mpirun, srun) started this process as a rank of a job; otherwise the job's
// rank count as far as the environment tells it (1 when it does not).
int LaunchedRanks();
