// One experiment run in WebAssembly, timed on the engine's clock (performance.now() in a browser):
// the browser build's figures beside the native tarnwick_bench_sim. For the fast form (the program's
// run, its SSE2 build as WebAssembly SIMD) at crossover 100 and 37 and for the plain model, prints
// the median over 7 rounds of the time per run, each round from fresh seeds, as
// tarnwick_bench_sim's ManySeeds figures are made. Runs under node and in a page (web_run_chromium.js).
//
// Engines first run a module's functions from a quick baseline compile and replace the busy ones
// with optimised code compiled meanwhile on other threads (V8's Liftoff and TurboFan); with the
// browser on one core those threads wait for this one. So each form first runs untimed rounds, a
// pause after each for the engine's own work, until its rounds stop getting quicker, and the line
// says how long that took and what its first round took.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "sim/random.h"
#include "sim/simulation.h"

namespace {

// Warming up takes `shortestMs` at least and stops once no round of the last `settledMs` was 3 per
// cent quicker than every round before it, or after `longestMs`; `pauseMs` between its rounds.
constexpr double shortestMs = 3000;
constexpr double settledMs = 2000;
constexpr double longestMs = 30000;
constexpr int pauseMs = 10;

struct Form {
  const char* name;
  RunFunction run;
  std::int16_t crossover;
  int runsPerRound;
};
constexpr Form forms[] = {
    {"fast run", &RunSimulation, 100, 400},
    {"fast run", &RunSimulation, 37, 400},
    {"plain run", &RunSimulationPlain, 100, 20},
};

// Where the measurement is: which form, the next run's seed and the runs' checksum.
struct Progress {
  int form = 0;
  int seed = 1;
  float sink = 0;
};
Progress progress;

// The warm-up of one form: its rounds so far, when it began, its first round, its quickest round and
// when that came.
class WarmUp {
 public:
  explicit WarmUp(double startMs) : startMs_(startMs) {}

  // Counts a round that took `perRunMs` and ended at `nowMs`; true once the form has settled.
  bool Settled(double perRunMs, double nowMs) {
    if (rounds_++ == 0) {
      firstMs_ = perRunMs;
    }
    if (rounds_ == 1 || perRunMs < bestMs_ * 0.97) {
      bestMs_ = perRunMs;
      bestAtMs_ = nowMs;
    }
    const double warm = nowMs - startMs_;
    return (warm >= shortestMs && nowMs - bestAtMs_ >= settledMs) || warm >= longestMs;
  }
  int Rounds() const { return rounds_; }
  double StartMs() const { return startMs_; }
  double FirstMs() const { return firstMs_; }

 private:
  double startMs_;
  int rounds_ = 0;
  double firstMs_ = 0;
  double bestMs_ = 0;
  double bestAtMs_ = 0;
};
std::optional<WarmUp> warmUp;

// Milliseconds a run over one round of the form from fresh seeds.
double Round(const Form& form) {
  LoadSeries series{};
  const double start = emscripten_get_now();
  for (int i = 0; i < form.runsPerRound; ++i) {
    SeedRandom(static_cast<std::uint16_t>(progress.seed++));
    form.run(series, 20, 10, form.crossover);
    progress.sink += series[99];
  }
  return (emscripten_get_now() - start) / form.runsPerRound;
}

// The 7 timed rounds, one after another; their seeds start at 1, the warm-up's after theirs.
void Time(const Form& form, const WarmUp& warm) {
  const double warmMs = emscripten_get_now() - warm.StartMs();
  progress.seed = 1;
  progress.sink = 0;
  std::array<double, 7> perRun{};
  for (double& t : perRun) {
    t = Round(form);
  }
  std::sort(perRun.begin(), perRun.end());
  std::printf(
      "%s, crossover %d: median %.1f us a run over 7 rounds of %d (min %.1f, max %.1f; checksum %g), "
      "after %d rounds of warming up in %.1f s, the first %.1f us a run\n",
      form.name, form.crossover, perRun[3] * 1000.0, form.runsPerRound, perRun[0] * 1000.0,
      perRun[6] * 1000.0, static_cast<double>(progress.sink), warm.Rounds(), warmMs / 1000.0,
      warm.FirstMs() * 1000.0);
}

// One round of warming up, or the form's timed rounds once it has settled; then the next step
// after a pause, in which the engine's other threads get this core.
void Step(void*) {
  const Form& form = forms[progress.form];
  if (!warmUp) {
    progress.seed = 7 * form.runsPerRound + 1;
    warmUp.emplace(emscripten_get_now());
  }
  const double t = Round(form);
  if (warmUp->Settled(t, emscripten_get_now())) {
    Time(form, *warmUp);
    warmUp.reset();
    progress = Progress{progress.form + 1};
    if (progress.form == static_cast<int>(std::size(forms))) {
      return;
    }
  }
  emscripten_async_call(Step, nullptr, pauseMs);
}

}  // namespace

// Returns at once; the steps run from the engine's event loop.
int main() {
  emscripten_async_call(Step, nullptr, 0);
  return 0;
}
