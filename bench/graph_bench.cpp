// The drawing the program does while it runs, on the headless display: a full redraw of the graph
// (what every paint of the main window ends with) and one reveal tick (one segment every 60 ms).
// Presenting on a real screen is measured apart, by bench/measure_program.sh.
#include <benchmark/benchmark.h>

#include "experiment/experiment_state.h"
#include "experiment/run_experiment.h"
#include "graph/load_graph.h"
#include "platform/api/platform.h"
#include "platform/controls/startup.h"

namespace {

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The main window's graph control over a run of the model at rate 0.1.
class GraphScene {
 public:
  GraphScene() {
    platform::StartHeadless(1024, 768);
    WNDCLASS wc{};
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = "BenchHost";
    RegisterClass(&wc);
    host_ =
        CreateWindow("BenchHost", "Tarnwick", WS_POPUP | WS_VISIBLE, 202, 228, 622, 321, 0, 0, 1, nullptr);
    graph_ = CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 336, 50, 256, 220, host_, 1002,
                          1, nullptr);
    TheExperiment() = ExperimentState{};
    RunExperiment(0.1F);
  }
  ~GraphScene() {
    TheExperiment() = ExperimentState{};
    platform::StopPlatform();
  }
  HWND graph() const { return graph_; }

 private:
  HWND host_ = 0;
  HWND graph_ = 0;
};

void BM_FullRedrawRevealed(benchmark::State& state) {
  GraphScene scene;
  TheExperiment().shownCount = 100;
  for (auto _ : state) DrawGraph(scene.graph(), 1);
}
BENCHMARK(BM_FullRedrawRevealed);

void BM_RevealTick(benchmark::State& state) {
  GraphScene scene;
  TheExperiment().shownCount = 1;
  DrawGraph(scene.graph(), 1);
  for (auto _ : state) {
    if (TheExperiment().shownCount >= 100) {
      // A new reveal from generation 1, as after the next Plot; not part of a tick.
      state.PauseTiming();
      TheExperiment().shownCount = 1;
      DrawGraph(scene.graph(), 1);
      state.ResumeTiming();
    }
    DrawGraph(scene.graph(), 0);
  }
}
BENCHMARK(BM_RevealTick);

}  // namespace

BENCHMARK_MAIN();
