// The graph control's two entry points: a full redraw or one reveal step from the experiment
// state, and the "Please Wait" notice shown while a run computes.
#include "graph/load_graph.h"

#include "experiment/experiment_state.h"
#include "platform/api/platform.h"

void DrawGraph(HWND graphWindow, std::int16_t full) {
  if (graphWindow == 0) return;
  ExperimentState& state = TheExperiment();
  if (full) {
    InvalidateRect(graphWindow, nullptr, TRUE);
    UpdateWindow(graphWindow);
  }
  const HDC dc = GetDC(graphWindow);
  SetMapMode(dc, MM_TEXT);
  Rect client{};
  GetClientRect(graphWindow, &client);

  if (!full) {
    // Only asked for while generations remain; the guard keeps a stray tick inside the series.
    if (state.shownCount >= 0 && state.shownCount < static_cast<std::int16_t>(state.loadSeries.size())) {
      DrawLoadStep(dc, client, kGraphStyle, state.loadSeries, state.shownCount, state.lastPoint);
      ++state.shownCount;
    }
  } else {
    DrawLoadGraph(dc, client, kGraphStyle, state.loadSeries, state.shownCount, state.lastPoint);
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
