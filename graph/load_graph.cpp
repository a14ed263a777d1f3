// The graph control's two entry points: a full redraw or one reveal step from the experiment
// state, and the "Please Wait" notice shown while a run computes.
#include "graph/load_graph.h"

#include "experiment/experiment_state.h"
#include "platform/api/platform.h"
#include "sim/model_sizes.h"

namespace {

// The axis description of this program's graph.
constexpr std::int16_t kMargin = 35;
constexpr std::int16_t kDivisions = 5;
constexpr float kGenerations = generationCount;
constexpr float kMaxLoad = 1.0f;

Rect PlotRect(HWND graphWindow) {
  Rect client{};
  GetClientRect(graphWindow, &client);
  return PlotRectIn(client);
}

void PlotGeneration(HDC dc, ExperimentState& state, Rect plotRect, std::int16_t generation) {
  PlotPoint(dc, state.lastPoint, plotRect, static_cast<float>(generation),
            state.loadSeries[static_cast<std::size_t>(generation)], kGenerations, kMaxLoad);
}

}  // namespace

Rect PlotRectIn(Rect client) {
  return Rect{static_cast<std::int16_t>(client.left + 37), static_cast<std::int16_t>(client.top + 20),
              static_cast<std::int16_t>(client.right - 28), static_cast<std::int16_t>(client.bottom - 35)};
}

void DrawGraph(HWND graphWindow, std::int16_t full) {
  if (graphWindow == 0) return;
  ExperimentState& state = TheExperiment();
  if (full) {
    InvalidateRect(graphWindow, nullptr, TRUE);
    UpdateWindow(graphWindow);
  }
  const HDC dc = GetDC(graphWindow);
  SetMapMode(dc, MM_TEXT);
  const Rect plotRect = PlotRect(graphWindow);

  if (!full) {
    // Only asked for while generations remain; the guard keeps a stray tick inside the series.
    if (state.shownCount >= 0 && state.shownCount < static_cast<std::int16_t>(state.loadSeries.size())) {
      PlotGeneration(dc, state, plotRect, state.shownCount);
      ++state.shownCount;
    }
  } else if (state.shownCount > 0) {
    DrawAxes(dc, kMargin, plotRect, kDivisions, kGenerations, "%1.0f", "Generation", kDivisions, kMaxLoad,
             "%1.1f", "Load");
    for (std::int16_t g = 0; g < state.shownCount; ++g) PlotGeneration(dc, state, plotRect, g);
  }
  ReleaseDC(graphWindow, dc);
}

void ShowPleaseWait(HWND graphWindow) {
  if (graphWindow == 0) return;
  InvalidateRect(graphWindow, nullptr, TRUE);
  UpdateWindow(graphWindow);
  const HDC dc = GetDC(graphWindow);
  RECT client{};
  GetClientRect(graphWindow, &client);
  DrawText(dc, "Please Wait", -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  ReleaseDC(graphWindow, dc);
}
