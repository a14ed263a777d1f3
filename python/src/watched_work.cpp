// The work gets a thread of its own, so that the waiting thread can hold the GIL for a moment to
// run Python's signal handlers. Without that thread (a process limit) the work runs here, to the
// same result, but cannot be stopped.
#include "python/src/watched_work.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/system/sized_thread.h"
#include "tools/batch/engine/parallel_for.h"
#include "tools/batch/engine/progress_bar.h"

namespace py = pybind11;

namespace {

void WarnOfShortfall() {
  const ThreadShortfall shortfall = TakeThreadShortfall();
  if (shortfall.asked == 0) return;
  const std::string message = "the system gave " + std::to_string(shortfall.made) + " of the " +
                              std::to_string(shortfall.asked) + " threads asked for; the runs went on " +
                              std::to_string(shortfall.made) + " (the result is the same)";
  if (PyErr_WarnEx(PyExc_RuntimeWarning, message.c_str(), 2) != 0) throw py::error_already_set();
}

}  // namespace

void RunWatched(ProgressBar& bar, std::int64_t total, const py::object& report,
                const std::function<void()>& work) {
  TakeThreadShortfall();  // a record left by an earlier call that was stopped
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  const auto body = [&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    done = true;
    ended.notify_all();
  };

  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // The stack the engine's own threads get: where no worker can be made, this one does the runs.
  platform::SizedThread worker;
  {
    py::gil_scoped_release released;
    try {
      worker = platform::SizedThread(kWorkerStackBytes, body);
    } catch (const std::system_error&) {
      body();
    }
  }
  // Stops the work and waits for every thread of it, the GIL let go meanwhile.
  const auto stop = [&] {
    bar.Stop();
    py::gil_scoped_release released;
    if (worker.joinable()) worker.join();
  };
  for (;;) {
    bool finished = false;
    {
      py::gil_scoped_release released;
      std::unique_lock lock(mutex);
      finished = ended.wait_for(lock, kProgressInterval, [&] { return done; });
    }
    if (finished) break;
    if (PyErr_CheckSignals() != 0) {
      py::error_already_set interrupted;
      stop();
      throw interrupted;
    }
    if (!report.is_none()) {
      try {
        report(bar.Done(), total, seconds(), false);
      } catch (...) {
        stop();
        throw;
      }
    }
  }
  if (worker.joinable()) {
    py::gil_scoped_release released;
    worker.join();
  }
  if (failure) std::rethrow_exception(failure);
  WarnOfShortfall();
  if (!report.is_none()) report(bar.Done(), total, seconds(), true);
}
