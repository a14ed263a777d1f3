// What makes the program work: painting, Plot and Close, and the ticks that reveal the curve one
// generation at a time.
#include "app/layout_rect.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "experiment/experiment_state.h"
#include "experiment/parse_rate.h"
#include "experiment/run_experiment.h"
#include "graph/load_graph.h"
#include "picture/dib.h"
#include "platform/api/platform.h"
#include "sim/model_sizes.h"

namespace {

constexpr UINT kRevealIntervalMs = 60;
// The reveal stops once every generation is shown.
constexpr std::int16_t kRevealLimit = generationCount;

void PlotCommand(HWND hwnd) {
  ExperimentState& state = TheExperiment();
  if (!ParseRate(GetDlgItem(hwnd, IDC_RATE), &state.rate)) {
    ShowRangeError(hwnd);
    return;
  }
  ShowPleaseWait(GetDlgItem(hwnd, IDC_GRAPH));
  RunExperiment(state.rate);
  state.shownCount = 1;
  DrawGraph(GetDlgItem(hwnd, IDC_GRAPH), 1);
  // Restarts a reveal that is still running rather than adding a second timer.
  SetTimer(hwnd, IDT_REVEAL, kRevealIntervalMs, nullptr);
}

void RevealTick(HWND hwnd) {
  if (TheExperiment().shownCount >= kRevealLimit) {
    KillTimer(hwnd, IDT_REVEAL);
    return;
  }
  DrawGraph(GetDlgItem(hwnd, IDC_GRAPH), 0);
}

}  // namespace

std::int16_t MAINDLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_PAINT:
      PaintMainWindow(hwnd);
      DrawGraph(GetDlgItem(hwnd, IDC_GRAPH), 1);
      return 1;
    case WM_COMMAND:
      // Told by wParam alone; the notification in lParam is not looked at.
      if (wParam == IDC_PLOT) {
        PlotCommand(hwnd);
        return 1;
      }
      if (wParam == IDC_CLOSE) {
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 1;
      }
      return 0;
    case WM_TIMER:
      RevealTick(hwnd);
      return 1;
    default:
      return 0;
  }
}

void PaintMainWindow(HWND hwnd) {
  PAINTSTRUCT ps{};
  const HDC dc = BeginPaint(hwnd, &ps);
  backgroundDib.Paint(dc, nullptr, nullptr, backgroundPalette);
  SetBkMode(dc, TRANSPARENT);
  Rect rect = layout::RectOf(layout::kFirstPrompt);
  DrawText(dc, "Type the allelic rate of mutation and click the Plot button.", -1, &rect, DT_WORDBREAK);
  rect = layout::RectOf(layout::kSecondPrompt);
  DrawText(dc, "This should be a number between 0.00 and 1.00.", -1, &rect, DT_WORDBREAK);
  EndPaint(hwnd, &ps);
}
