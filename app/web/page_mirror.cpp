// Reads the main window and its "Range Error" box for the page's accessible layer.
#include "app/web/page_mirror.h"

#include "app/main_window.h"
#include "app/start_up.h"
#include "experiment/experiment_state.h"
#include "experiment/parse_rate.h"
#include "experiment/run_experiment.h"
#include "platform/api/paint.h"
#include "platform/api/window.h"
#include "sim/simulation.h"

namespace {

// Shifts a window's screen rectangle by minus the origin: with the origin at (100, 50), a left
// edge at 130 becomes 30.
RECT OnStage(HWND hwnd, POINT origin) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  OffsetRect(&r, static_cast<std::int16_t>(-origin.x), static_cast<std::int16_t>(-origin.y));
  return r;
}

}  // namespace

std::optional<WindowMirror> ReadWindowMirror(POINT origin) {
  // Without a live main window there is nothing to mirror, and MirrorToPage then leaves the page
  // as last told.
  if (!hwndMain || !IsWindow(hwndMain)) return std::nullopt;
  WindowMirror m;
  m.rate = OnStage(GetDlgItem(hwndMain, IDC_RATE), origin);
  m.plot = OnStage(GetDlgItem(hwndMain, IDC_PLOT), origin);
  m.close = OnStage(GetDlgItem(hwndMain, IDC_CLOSE), origin);
  char text[64] = {};
  GetWindowText(GetDlgItem(hwndMain, IDC_RATE), text, static_cast<std::int16_t>(sizeof text));
  m.entryText = text;
  // While no box is visible, boxOk keeps its zeros, so two such mirrors still compare equal.
  if (const HWND box = FindWindow(nullptr, kRangeErrorCaption); box && IsWindowVisible(box)) {
    m.boxUp = true;
    m.boxOk = OnStage(GetDlgItem(box, IDOK), origin);
  }
  m.runCount = LastExperimentRun().count;
  const ExperimentState& e = TheExperiment();
  m.revealed = m.runCount > 0 && e.shownCount >= generationCount;
  // Until the reveal ends this stays 0, so the page does not learn the result before the curve
  // shows it.
  if (m.revealed) m.finalLoad = e.loadSeries[generationCount - 1];
  return m;
}
