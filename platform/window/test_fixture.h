// Test support for the window system and the controls: a headless 640 x 480 screen on the virtual
// clock, and a window procedure that records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/api/platform.h"
#include "platform/display/headless.h"
#include "platform/window/window_system.h"

namespace platform::testing {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
};

// Messages seen by RecordingProc, and what it does with them: `react` when set (its result is
// returned unless it gives std::nullopt), DefWindowProc otherwise.
struct Recorder {
  std::vector<Logged> log;
  std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> react;
  std::vector<UINT> Messages(HWND hwnd) const {
    std::vector<UINT> out;
    for (const Logged& l : log) {
      if (l.hwnd == hwnd) out.push_back(l.message);
    }
    return out;
  }
  std::size_t Count(HWND hwnd, UINT message) const {
    std::size_t n = 0;
    for (const Logged& l : log) n += (l.hwnd == hwnd && l.message == message);
    return n;
  }
};

Recorder& Rec();
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class "Recorder" uses RecordingProc; "Painted" also fills with a class brush.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND Top(DWORD style = WS_POPUP | WS_VISIBLE, RECT r = {100, 50, 300, 200});
  HWND Child(HWND parent, std::int16_t id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE,
             LPCSTR cls = "Recorder", LPCSTR text = "");
  // Runs the loop (GetMessage, TranslateMessage, DispatchMessage) until it returns 0; the exit
  // code.
  WPARAM RunLoop();
  HeadlessDisplay& screen() { return *Headless(); }
  HBRUSH green_ = 0;
};

}  // namespace platform::testing
