// Runs the whole program on the headless display, from WinMain to its exit status, with a list of
// steps that act when the program waits for input: look at the window, type, click, let time pass.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/api/platform.h"
#include "platform/display/headless.h"

namespace app {

class ProgramRun {
 public:
  explicit ProgramRun(std::int16_t screenWidth = 1024, std::int16_t screenHeight = 768);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Each step runs once the program has handled everything before it and waits for input.
  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  // Starts the program; returns its exit status once the main window is gone. When the steps run
  // out while the program still waits, the loop ends with the platform's starvation code instead.
  int Run();

  platform::HeadlessDisplay& screen() { return screen_; }
  HWND Main() const;
  HWND Control(std::int16_t id) const { return GetDlgItem(Main(), id); }
  // Clicks the middle of a control; types into whatever holds the focus; lets time pass.
  void ClickControl(std::int16_t id);
  void Type(const std::string& text) { screen_.Type(text); }
  void Wait(DWORD ms) { screen_.Pause(ms); }
  // The main window's pixels, frame and all (it has none: the client area is the window).
  platform::Surface Capture() const;

 private:
  platform::HeadlessDisplay& screen_;
  std::deque<std::function<void()>> steps_;
};

}  // namespace app
