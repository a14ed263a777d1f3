// The run-time start-up in a browser page: the page's display, then WinMain as on the desktop.
// Between messages it tells the page about each new run; at the end, that the program has ended
// and with which status (the page shows any message the program printed).
#include <emscripten.h>

#include "app/main_window.h"
#include "app/start_up.h"
#include "app/web/page_mirror.h"
#include "app/web/run_report.h"
#include "experiment/experiment_state.h"
#include "experiment/rate_text.h"
#include "experiment/run_experiment.h"
#include "platform/api/window.h"
#include "platform/controls/startup.h"
#include "platform/display/web/web_display.h"

// The bodies are JavaScript.
// clang-format off
EM_JS(void, tw_page_run,
      (int seed, double rate, int percent, const char* rateText, const char* command, const char* csv,
       int graphX, int graphY, int graphWidth, int graphHeight), {
  if (!Module['onRun']) return;
  Module['onRun']({
    seed: seed, rate: rate, mutationPercent: percent, rateText: UTF8ToString(rateText),
    command: UTF8ToString(command), csv: UTF8ToString(csv),
    graph: {x: graphX, y: graphY, width: graphWidth, height: graphHeight}
  });
});

EM_JS(void, tw_page_mirror,
      (const int* boxes, const char* entryText, const char* boxText, int runCount, int revealed,
       double finalLoad), {
  if (!Module['onMirror']) return;
  var box = function(i) {
    var at = boxes / 4 + i * 4;
    return {x: HEAP32[at], y: HEAP32[at + 1], width: HEAP32[at + 2] - HEAP32[at], height: HEAP32[at + 3] - HEAP32[at + 1]};
  };
  Module['onMirror']({
    rate: box(0), plot: box(1), close: box(2), entryText: UTF8ToString(entryText),
    box: boxText ? {text: UTF8ToString(boxText), ok: box(3)} : null, runCount: runCount, revealed: !!revealed,
    finalLoad: finalLoad
  });
});

EM_JS(void, tw_page_ended, (int status), {
  if (Module['onEnded']) Module['onEnded'](status);
});
// clang-format on

namespace {

constexpr HINSTANCE kInstance = 1;

void ReportNewRun(const platform::WebDisplay& display) {
  static std::uint32_t reported = 0;
  const ExperimentRunRecord& run = LastExperimentRun();
  if (run.count == reported || !hwndMain) return;
  reported = run.count;
  const RunReport r = MakeRunReport(run.seed, TheExperiment().rate, TheExperiment().loadSeries);
  RECT graph{};
  GetWindowRect(GetDlgItem(hwndMain, IDC_GRAPH), &graph);
  const POINT origin = display.StageOrigin();
  tw_page_run(r.seed, r.rate, r.mutationPercent, r.rateText.c_str(), r.command.c_str(), r.csv.c_str(),
              graph.left - origin.x, graph.top - origin.y, graph.right - graph.left,
              graph.bottom - graph.top);
}

// The page's accessible layer follows the window: sent again whenever anything in it changed.
void MirrorToPage(const platform::WebDisplay& display) {
  static std::optional<WindowMirror> sent;
  const std::optional<WindowMirror> now = ReadWindowMirror(display.StageOrigin());
  if (!now || now == sent) return;
  sent = now;
  const RECT rects[] = {now->rate, now->plot, now->close, now->boxOk};
  int boxes[4 * 4];
  for (int i = 0; i < 4; ++i) {
    boxes[4 * i] = rects[i].left;
    boxes[4 * i + 1] = rects[i].top;
    boxes[4 * i + 2] = rects[i].right;
    boxes[4 * i + 3] = rects[i].bottom;
  }
  tw_page_mirror(boxes, now->entryText.c_str(), now->boxUp ? kRangeErrorText : nullptr,
                 static_cast<int>(now->runCount), now->revealed, now->finalLoad);
}

}  // namespace

int main() {
  auto display = std::make_unique<platform::WebDisplay>();
  platform::WebDisplay& page = *display;
  page.OnIdle([&page] {
    ReportNewRun(page);
    MirrorToPage(page);
  });
  platform::StartPlatform(std::move(display));
  char commandLine[] = "";
  const int status = WinMain(kInstance, 0, commandLine, SW_SHOWNORMAL);
  platform::StopPlatform();
  tw_page_ended(status);
  return status;
}
