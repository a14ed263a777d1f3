// What the reveal costs on screen: a full redraw of the graph control (clear, axes, the whole
// curve) and one reveal step (one segment), on the headless display.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/main_layout.h"
#include "experiment/experiment_state.h"
#include "graph/load_graph.h"
#include "platform/api/platform.h"
#include "platform/controls/startup.h"

namespace {

struct GraphControl {
  GraphControl() {
    platform::StartHeadless(1024, 768);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "BenchHost";
    RegisterClass(&wc);
    // The main window's graph, where the layout puts it.
    host = CreateWindow("BenchHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, layout::kWindowWidth,
                        layout::kWindowHeight, 0, 0, 0, nullptr);
    graph = CreateWindow(
        "static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, static_cast<std::int16_t>(layout::kGraph.left),
        static_cast<std::int16_t>(layout::kGraph.top), kGraphWidth, kGraphHeight, host, 1002, 0, nullptr);
    for (int g = 0; g < 100; ++g)
      TheExperiment().loadSeries[g] =
          static_cast<float>(0.2 * (1.0 - std::exp(-g / 8.0)) + 0.02 * std::sin(g));
  }
  ~GraphControl() { platform::StopPlatform(); }
  HWND host = 0;
  HWND graph = 0;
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
