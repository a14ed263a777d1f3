// A plain pool of threads, made for one call and joined before it returns: the simulation's
// state is per thread, so a run never leaves its thread. Threads the system refuses are done
// without, and an exception in a worker (memory run out) stops the others and reaches the caller.
#include "tools/batch/engine/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/system/sized_thread.h"
#include "tools/batch/engine/progress_bar.h"

namespace {

std::mutex shortfallMutex;
ThreadShortfall shortfall;

// Joins every thread made, also when the caller leaves by an exception.
struct Joiner {
  std::vector<platform::SizedThread>& pool;
  ~Joiner() {
    for (platform::SizedThread& thread : pool) thread.join();
  }
};

}  // namespace

void ParallelFor(std::int32_t count, std::int32_t chunk, std::int32_t threads,
                 const std::function<void(std::int32_t, std::int32_t)>& work, ProgressBar* progress) {
  const std::int32_t chunks = (count + chunk - 1) / chunk;
  const std::int32_t workers = std::max(1, std::min(threads, chunks));
  std::atomic<std::int32_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::int32_t running = 0;
  std::exception_ptr failure;

  const auto worker = [&] {
    try {
      for (std::int32_t c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
        const std::int32_t begin = c * chunk;
        work(begin, std::min(count, begin + chunk));
      }
    } catch (...) {
      next.store(chunks);  // the others stop after their chunk in hand
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_one();
  };

  std::vector<platform::SizedThread> pool;
  pool.reserve(static_cast<std::size_t>(workers));
  {
    Joiner joiner{pool};
    for (std::int32_t t = 0; t < workers; ++t) {
      {
        std::lock_guard lock(mutex);
        ++running;
      }
      try {
        pool.emplace_back(kWorkerStackBytes, worker);
      } catch (const std::system_error&) {
        // A process or memory limit: the threads made so far do all the work, to the same bits.
        std::lock_guard lock(mutex);
        --running;
        const auto made = std::max<std::int32_t>(1, static_cast<std::int32_t>(pool.size()));
        // The count the caller asked for, which the message quotes, not the fewer this work needs.
        if (made < workers) NoteThreadShortfall(threads, made);
        break;
      }
    }
    if (pool.empty()) {
      // Not even one: the calling thread does the work itself, with the stack it needs.
      running = 1;
      platform::RunWithStack(kLeastWorkStackBytes, worker);
    } else if (progress != nullptr) {
      std::unique_lock lock(mutex);
      while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; })) {
        lock.unlock();
        progress->Show();
        lock.lock();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void NoteThreadShortfall(std::int32_t asked, std::int32_t made) {
  std::lock_guard lock(shortfallMutex);
  if (shortfall.asked == 0 || made < shortfall.made) shortfall = {asked, made};
}

ThreadShortfall TakeThreadShortfall() {
  std::lock_guard lock(shortfallMutex);
  const ThreadShortfall taken = shortfall;
  shortfall = {};
  return taken;
}

std::int32_t DefaultThreadCount() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}
