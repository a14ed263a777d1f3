// Long work from Python: it runs on threads of the program's own while the Python thread that
// asked for it waits with the GIL released, waking about ten times a second to see whether the
// user pressed Ctrl-C and to report progress.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>

class ProgressBar;

// Runs `work`, whose runs advance `bar` (of `total` runs), to its end. Between waits it checks for
// signals and calls `report(done, total, seconds, finished)` unless `report` is None, and once more
// with finished true at the end. A signal's exception (KeyboardInterrupt), or one that `report`
// raises, stops the work through `bar` and is raised here once every thread of the work has
// ended; so is whatever `work` threw. A shortfall of threads is told as a RuntimeWarning.
void RunWatched(ProgressBar& bar, std::int64_t total, const pybind11::object& report,
                const std::function<void()>& work);
