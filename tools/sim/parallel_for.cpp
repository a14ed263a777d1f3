// A plain pool of std::threads, made for one call and joined before it returns: the simulation's
// state is per thread, so a run never leaves its thread.
#include "tools/sim/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/sim/progress_bar.h"

void ParallelFor(std::int32_t count, std::int32_t chunk, std::int32_t threads,
                 const std::function<void(std::int32_t, std::int32_t)>& work, ProgressBar* progress) {
  // Rounds up: a count of 10 in chunks of 4 gives 3, covering [0, 4), [4, 8) and [8, 10). chunk
  // must be above zero.
  const std::int32_t chunks = (count + chunk - 1) / chunk;
  // A count of 0 still starts one thread, which finds no chunk and reports itself finished.
  const std::int32_t workers = std::max(1, std::min(threads, chunks));
  std::atomic<std::int32_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::int32_t running = workers;

  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(workers));
  for (std::int32_t t = 0; t < workers; ++t) {
    pool.emplace_back([&] {
      // Each fetch_add hands a chunk to exactly one worker, in no fixed assignment, so a slow
      // chunk holds up only its own thread.
      for (std::int32_t c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
        const std::int32_t begin = c * chunk;
        work(begin, std::min(count, begin + chunk));
      }
      std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_one();
    });
  }
  if (progress != nullptr) {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; })) {
      // Drawing happens without the mutex, so a finishing worker need not wait for it; wait_for
      // needs it held again.
      lock.unlock();
      progress->Show();
      lock.lock();
    }
  }
  // Joined even after running reaches 0, since the threads use this function's locals.
  for (std::thread& thread : pool) thread.join();
}

std::int32_t DefaultThreadCount() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}
