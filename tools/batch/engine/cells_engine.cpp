// Each cell is split into parts; the parts fill one pool of late loads in seed order, and whichever
// thread finishes the last part takes the statistics. The threads come from ParallelFor, run on a
// thread of their own so that the coordinator stays free to feed them.
#include "tools/batch/engine/cells_engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <system_error>
#include <utility>

#include "experiment/statistics/load_statistics.h"
#include "sim/model_sizes.h"
#include "tools/batch/engine/parallel_for.h"
#include "tools/batch/engine/progress_bar.h"

namespace {

// Two pools: one being summarised or drained while the other fills. 13 MB each at most from
// generation 50, 26 MB from generation 0.
constexpr std::int32_t kPoolsAtOnce = 2;
// A cell has a few parts for every thread, so that the threads stay busy on the one other cell
// while a cell drains. Parts as small as a quarter of a thread's share: a thread held up (by other
// work on its processor) keeps the cell's pool only while it ends the part in hand, where a whole
// share would leave the other threads waiting for a pool. At least a few, at most one per seed.
constexpr std::int32_t kFewestParts = 4;
constexpr std::int32_t kPartsPerThread = 4;
constexpr std::int32_t kProgressEvery = 128;

}  // namespace

CellStatistics SummariseCell(std::span<const float> pool) {
  constexpr std::array<double, 3> qs{0.05, 0.5, 0.95};
  std::array<double, qs.size()> at{};
  Percentiles(pool, qs, at);
  const double mean = Mean(pool);
  return CellStatistics{mean, at[0], at[2], at[1], StandardDeviation(pool, mean)};
}

// Pools handed back are handed out again, so that memory stays at the few pools in use at once
// however the allocator treats blocks freed on other threads.
class CellsEngine::Pools {
 public:
  // Waits while kPoolsAtOnce are out. Parts are claimed in order, so one of the cells holding a
  // pool has all its parts running and gives it back, unless the work stops: then false, at once.
  bool Take(std::size_t size, std::vector<float>& pool) {
    {
      std::unique_lock lock(mutex_);
      returned_.wait(lock, [&] { return out_ < kPoolsAtOnce || stopped_; });
      if (stopped_) return false;
      ++out_;
      if (!free_.empty()) {
        pool = std::move(free_.back());
        free_.pop_back();
      }
    }
    try {
      pool.resize(size);
    } catch (...) {
      Give(std::move(pool));
      throw;
    }
    return true;
  }
  // Closing or a failure: the parts not yet run never will, so no pool may be waited for.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    returned_.notify_all();
  }
  void Give(std::vector<float>&& pool) {
    {
      std::lock_guard lock(mutex_);
      --out_;
      free_.push_back(std::move(pool));
    }
    returned_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable returned_;
  std::int32_t out_ = 0;
  bool stopped_ = false;
  std::vector<std::vector<float>> free_;
};

class CellsEngine::Cell {
 public:
  Cell(std::int64_t id, const ModelSettings& run, SeedRange seeds, std::int16_t from, std::int32_t parts,
       Pools& pools)
      : id_(id), run_(run), seeds_(seeds), from_(from), parts_(parts), pools_(pools), partsLeft_(parts) {}

  // Runs the seeds of one part; true with `out` filled for the call that completes the pool.
  bool RunPart(std::int32_t part, ProgressBar* progress, FinishedCell& out) {
    const auto kept = static_cast<std::size_t>(generationCount - from_);
    // Taken by the first part to start and given back by the last: only the cells in hand hold a
    // pool.
    std::call_once(taken_,
                   [&] { held_ = pools_.Take(static_cast<std::size_t>(seeds_.count) * kept, pool_); });
    if (!held_) return false;
    const auto begin = static_cast<std::int32_t>(std::int64_t{seeds_.count} * part / parts_);
    const auto end = static_cast<std::int32_t>(std::int64_t{seeds_.count} * (part + 1) / parts_);
    LoadSeries series{};
    for (std::int32_t i = begin; i < end; ++i) {
      RunSeed(run_, static_cast<std::uint16_t>(seeds_.first + i), series);
      std::copy(series.begin() + from_, series.end(), pool_.begin() + static_cast<std::ptrdiff_t>(i * kept));
      if (progress != nullptr && ((i + 1 - begin) % kProgressEvery == 0 || i + 1 == end)) {
        progress->Advance((i - begin) % kProgressEvery + 1);
      }
    }
    // The last part sees the others' loads: their writes come before their count goes down.
    if (partsLeft_.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
    out = FinishedCell{id_, SummariseCell(pool_)};
    pools_.Give(std::move(pool_));
    return true;
  }

 private:
  std::int64_t id_;
  ModelSettings run_;
  SeedRange seeds_;
  std::int16_t from_;
  std::int32_t parts_;
  Pools& pools_;
  std::once_flag taken_;
  bool held_ = false;
  std::vector<float> pool_;
  std::atomic<std::int32_t> partsLeft_;
};

CellsEngine::CellsEngine(SeedRange seeds, std::int16_t fromGeneration, std::int32_t threads,
                         ProgressBar* progress)
    : seeds_(seeds),
      from_(fromGeneration),
      threads_(std::max(1, threads)),
      parts_(std::min(std::max(kFewestParts, kPartsPerThread * threads_), std::max(1, seeds.count))),
      progress_(progress),
      pools_(std::make_unique<Pools>()) {
  try {
    pool_ = platform::SizedThread(kWorkerStackBytes, [this] {
      try {
        ParallelFor(threads_, 1, threads_, [this](std::int32_t, std::int32_t) { Work(); });
      } catch (...) {
        Fail(std::current_exception());
      }
    });
    threaded_ = true;
  } catch (const std::system_error&) {
    // Not even the thread that makes the others: the coordinator runs the parts as it waits.
    NoteThreadShortfall(threads_, 1);
  }
}

CellsEngine::~CellsEngine() {
  Stop();
  if (pool_.joinable()) pool_.join();
}

void CellsEngine::Stop() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  pools_->Stop();
  work_.notify_all();
  finished_.notify_all();
}

void CellsEngine::Fail(std::exception_ptr failure) {
  {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
  }
  Stop();
}

void CellsEngine::Add(std::int64_t id, const ModelSettings& cell) {
  {
    std::lock_guard lock(mutex_);
    unclaimed_.push_back(std::make_shared<Cell>(id, cell, seeds_, from_, parts_, *pools_));
    ++inHand_;
  }
  work_.notify_all();
}

std::int32_t CellsEngine::Wanted() const {
  std::lock_guard lock(mutex_);
  const auto waiting = static_cast<std::int32_t>(unclaimed_.size()) * parts_ - nextPart_;
  const std::int32_t short_ = threads_ + parts_ - waiting;
  return short_ > 0 ? (short_ + parts_ - 1) / parts_ : 0;
}

std::int64_t CellsEngine::InHand() const {
  std::lock_guard lock(mutex_);
  return inHand_;
}

std::vector<FinishedCell> CellsEngine::Wait(std::chrono::milliseconds timeout) {
  if (!threaded_) {
    // At least one part a call, so that a short timeout still makes progress; the parts run over
    // the stack they need, found once a call.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    platform::RunWithStack(kLeastWorkStackBytes, [&] {
      do {
        Part part;
        {
          std::lock_guard lock(mutex_);
          if (!done_.empty() || failure_) break;
          part = Claim();
        }
        if (!part.cell) break;
        Run(part);
      } while (std::chrono::steady_clock::now() < deadline);
    });
  }
  std::unique_lock lock(mutex_);
  finished_.wait_for(lock, timeout, [this] { return !done_.empty() || failure_ || !threaded_; });
  if (failure_) std::rethrow_exception(failure_);
  std::vector<FinishedCell> done;
  done.swap(done_);
  inHand_ -= static_cast<std::int64_t>(done.size());
  return done;
}

CellsEngine::Part CellsEngine::Claim() {
  if (closing_ || unclaimed_.empty()) return {};
  // Parts are claimed in order, cell after cell, so the cells in hand stay few.
  Part part{unclaimed_.front(), nextPart_++};
  if (nextPart_ == parts_) {
    unclaimed_.pop_front();
    nextPart_ = 0;
  }
  return part;
}

void CellsEngine::Run(const Part& part) {
  FinishedCell finished{};
  try {
    if (!part.cell->RunPart(part.index, progress_, finished)) return;
  } catch (...) {
    Fail(std::current_exception());
    return;
  }
  {
    std::lock_guard lock(mutex_);
    done_.push_back(finished);
  }
  finished_.notify_one();
}

void CellsEngine::Work() {
  for (;;) {
    Part part;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return closing_ || !unclaimed_.empty(); });
      part = Claim();
    }
    if (!part.cell) return;
    Run(part);
  }
}
