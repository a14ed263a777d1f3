// Runs the program on the headless display for tests and for the README's screenshot.
#include "app/headless_run.h"

#include "app/main_window.h"
#include "experiment/experiment_state.h"
#include "platform/controls/startup.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_system.h"

namespace app {

ProgramRun::ProgramRun(std::int16_t screenWidth, std::int16_t screenHeight)
    : screen_(platform::StartHeadless(screenWidth, screenHeight)) {
  // Each run starts as a fresh process would.
  TheExperiment() = ExperimentState{};
  screen_.OnIdle([this] {
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    // A step that only looks still lets the program go on to the next one.
    if (screen_.ScriptLeft() == 0) screen_.Pause(1);
  });
}

ProgramRun::~ProgramRun() { platform::StopPlatform(); }

int ProgramRun::Run() {
  char commandLine[] = "";
  return WinMain(1, 0, commandLine, SW_SHOWNORMAL);
}

HWND ProgramRun::Main() const { return FindWindow("TarnwickMain", "Tarnwick"); }

void ProgramRun::ClickControl(std::int16_t id) {
  RECT r{};
  GetWindowRect(Control(id), &r);
  screen_.Click(static_cast<std::int16_t>((r.left + r.right) / 2),
                static_cast<std::int16_t>((r.top + r.bottom) / 2));
}

platform::Surface ProgramRun::Capture() const { return platform::CaptureWindow(Main()); }

}  // namespace app
