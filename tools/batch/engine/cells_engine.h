// The engine under balance and atlas: many cells (a cull, a crossover and a mutation percentage),
// each pooling the loads of generations G to 99 of every seed's run, summarised once the pool is
// whole. Which cells to run and where their rows go is the caller's; this runs them on threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/system/sized_thread.h"
#include "tools/batch/engine/seed_range.h"
#include "tools/batch/engine/seed_runs.h"

class ProgressBar;

// The first generation a cell pools when the command line does not say.
inline constexpr std::int16_t kDefaultFromGeneration = 50;

// The pooled late loads of one cell.
struct CellStatistics {
  double mean;
  double p5;
  double p95;
  double median;
  double sd;  // population form
};

// The statistics of one cell's pool (n > 0), the same bits for the same values in the same order.
CellStatistics SummariseCell(std::span<const float> pool);

struct FinishedCell {
  std::int64_t id;  // the caller's number for the cell
  CellStatistics statistics;
};

// Threads that take the cells given to them in order, each split into parts so that the threads
// stay busy to the end. A cell's pool fills in seed order whichever threads run its parts, so the
// thread count changes no bit. At most two cells hold a pool at a time, so memory does not grow
// with the threads. Add, Wanted and Wait belong to one coordinating thread.
class CellsEngine {
 public:
  // Every run advances `progress` (which may be null); drawing it is the coordinator's. Threads
  // the system will not make are done without (TakeThreadShortfall); with none at all, Wait runs
  // the parts on the coordinating thread.
  CellsEngine(SeedRange seeds, std::int16_t fromGeneration, std::int32_t threads, ProgressBar* progress);
  // Lets the parts running now end, drops the cells not finished, and joins the threads.
  ~CellsEngine();
  CellsEngine(const CellsEngine&) = delete;
  CellsEngine& operator=(const CellsEngine&) = delete;

  void Add(std::int64_t id, const ModelSettings& cell);
  // How many more cells keep every thread busy with one cell to spare; 0 when enough are in hand.
  std::int32_t Wanted() const;
  // Cells given and not yet returned by Wait.
  std::int64_t InHand() const;
  // The cells finished since the last call, waiting up to `timeout` for the first of them. What
  // a part threw (memory ran out) stops every thread and is thrown again here.
  std::vector<FinishedCell> Wait(std::chrono::milliseconds timeout);

 private:
  class Cell;
  class Pools;
  struct Part {
    std::shared_ptr<Cell> cell;
    std::int32_t index = 0;
  };
  // Threads' loop: parts until closing or a failure.
  void Work();
  // The next part in order, or none when there is none to run; the lock is the caller's.
  Part Claim();
  // Runs a claimed part, filing the cell when it completes; a failure is kept for Wait.
  void Run(const Part& part);
  void Stop();
  // Keeps the first failure for the caller and stops everything.
  void Fail(std::exception_ptr failure);

  SeedRange seeds_;
  std::int16_t from_;
  std::int32_t threads_;
  std::int32_t parts_;  // per cell
  ProgressBar* progress_;
  std::unique_ptr<Pools> pools_;

  mutable std::mutex mutex_;
  std::condition_variable work_;                 // a part to run, or closing
  std::condition_variable finished_;             // a cell finished, or a part failed
  std::deque<std::shared_ptr<Cell>> unclaimed_;  // cells with parts no thread has taken yet
  std::int32_t nextPart_ = 0;                    // of the front cell
  std::vector<FinishedCell> done_;
  std::int64_t inHand_ = 0;
  bool closing_ = false;
  std::exception_ptr failure_;
  bool threaded_ = false;  // false: the coordinator runs the parts in Wait
  platform::SizedThread pool_;
};
