// Each cell is split into a few parts; the parts fill one pool of late loads in seed order, and
// whichever thread finishes the last part takes the statistics. The threads come from ParallelFor,
// run on a thread of their own so that the coordinator stays free to feed them.
#include "tools/sim/balance_cells.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <utility>

#include "tools/sim/load_statistics.h"
#include "tools/sim/parallel_for.h"
#include "tools/sim/progress_bar.h"

namespace {

constexpr std::int32_t kPartsPerCell = 4;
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
class BalanceCells::Pools {
 public:
  std::vector<float> Take(std::size_t size) {
    std::vector<float> pool;
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        pool = std::move(free_.back());
        free_.pop_back();
      }
    }
    pool.resize(size);
    return pool;
  }
  void Give(std::vector<float>&& pool) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(pool));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<float>> free_;
};

class BalanceCells::Cell {
 public:
  Cell(std::int64_t id, const RunArguments& run, SeedRange seeds, std::int16_t from, Pools& pools)
      : id_(id), run_(run), seeds_(seeds), from_(from), pools_(pools) {}

  // Runs the seeds of one part; true with `out` filled for the call that completes the pool.
  bool RunPart(std::int32_t part, ProgressBar* progress, FinishedCell& out) {
    const auto kept = static_cast<std::size_t>(100 - from_);
    // Taken by the first part to start and given back by the last: only the cells in hand hold a
    // pool.
    std::call_once(taken_, [&] { pool_ = pools_.Take(static_cast<std::size_t>(seeds_.count) * kept); });
    const std::int32_t begin = seeds_.count * part / kPartsPerCell;
    const std::int32_t end = seeds_.count * (part + 1) / kPartsPerCell;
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
  RunArguments run_;
  SeedRange seeds_;
  std::int16_t from_;
  Pools& pools_;
  std::once_flag taken_;
  std::vector<float> pool_;
  std::atomic<std::int32_t> partsLeft_{kPartsPerCell};
};

BalanceCells::BalanceCells(SeedRange seeds, std::int16_t fromGeneration, std::int32_t threads,
                           ProgressBar* progress)
    : seeds_(seeds),
      from_(fromGeneration),
      threads_(std::max(1, threads)),
      progress_(progress),
      pools_(std::make_unique<Pools>()),
      pool_([this] { ParallelFor(threads_, 1, threads_, [this](std::int32_t, std::int32_t) { Work(); }); }) {}

BalanceCells::~BalanceCells() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  pool_.join();
}

void BalanceCells::Add(std::int64_t id, const RunArguments& cell) {
  {
    std::lock_guard lock(mutex_);
    unclaimed_.push_back(std::make_shared<Cell>(id, cell, seeds_, from_, *pools_));
    ++inHand_;
  }
  work_.notify_all();
}

std::int32_t BalanceCells::Wanted() const {
  std::lock_guard lock(mutex_);
  const auto waiting = static_cast<std::int32_t>(unclaimed_.size()) * kPartsPerCell - nextPart_;
  const std::int32_t short_ = threads_ + kPartsPerCell - waiting;
  return short_ > 0 ? (short_ + kPartsPerCell - 1) / kPartsPerCell : 0;
}

std::int64_t BalanceCells::InHand() const {
  std::lock_guard lock(mutex_);
  return inHand_;
}

std::vector<FinishedCell> BalanceCells::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  finished_.wait_for(lock, timeout, [this] { return !done_.empty(); });
  std::vector<FinishedCell> done;
  done.swap(done_);
  inHand_ -= static_cast<std::int64_t>(done.size());
  return done;
}

void BalanceCells::Work() {
  for (;;) {
    std::shared_ptr<Cell> cell;
    std::int32_t part = 0;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return closing_ || !unclaimed_.empty(); });
      if (closing_) return;
      // Parts are claimed in order, cell after cell, so the cells in hand stay few.
      cell = unclaimed_.front();
      part = nextPart_++;
      if (nextPart_ == kPartsPerCell) {
        unclaimed_.pop_front();
        nextPart_ = 0;
      }
    }
    FinishedCell finished{};
    if (cell->RunPart(part, progress_, finished)) {
      {
        std::lock_guard lock(mutex_);
        done_.push_back(finished);
      }
      finished_.notify_one();
    }
  }
}
