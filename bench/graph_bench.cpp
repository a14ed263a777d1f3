// What the reveal costs on screen: a full redraw of the graph control (clear, axes, the whole
// curve) and one reveal step (one segment), on the headless display.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/graph_control_host.h"
#include "experiment/experiment_state.h"
#include "graph/load_graph.h"

namespace {

// The main window's graph, where the layout puts it, with a smooth rising curve to draw.
struct GraphControl {
  GraphControl() {
    for (int g = 0; g < 100; ++g)
      TheExperiment().loadSeries[g] =
          static_cast<float>(0.2 * (1.0 - std::exp(-g / 8.0)) + 0.02 * std::sin(g));
  }
  app::GraphControlHost host;
  HWND graph = host.Graph();
};

void BM_FullRedraw(benchmark::State& state) {
  GraphControl control;
  TheExperiment().shownCount = 100;
  for (auto _ : state) DrawGraph(control.graph, 1);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

void BM_RevealTick(benchmark::State& state) {
  GraphControl control;
  TheExperiment().shownCount = 50;
  DrawGraph(control.graph, 1);
  for (auto _ : state) {
    // The same step again and again: generation 50 drawn from generation 49's pixel.
    TheExperiment().shownCount = 50;
    TheExperiment().lastPoint = Point{130, 150};
    DrawGraph(control.graph, 0);
  }
}
BENCHMARK(BM_RevealTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
