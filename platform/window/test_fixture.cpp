// The recording procedure and the headless fixture shared by the window and control tests.
#include "platform/window/test_fixture.h"

namespace platform::testing {

// One recorder for the whole run: its log and reaction outlive a test, so SetUp has to replace it.
Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before any handling, so messages sent from within a handler come after the one that
  // caused them.
  Rec().log.push_back({hwnd, message, wParam, lParam, GetTickCount()});
  if (Rec().react) {
    if (auto r = Rec().react(hwnd, message, wParam, lParam)) return *r;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void WindowTest::SetUp() {
  UseVirtualClock(0);
  ResetWindowSystem();
  SetCurrentDisplay(std::make_unique<HeadlessDisplay>(640, 480));
  // Comes after the reset, since windows destroyed there still send messages to RecordingProc.
  Rec() = Recorder{};
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Recorder";
  RegisterClass(&wc);
  wc.lpszClassName = "Painted";
  green_ = CreateSolidBrush(RGB(0, 128, 0));
  wc.hbrBackground = green_;
  RegisterClass(&wc);
}

void WindowTest::TearDown() {
  // Reactions often capture locals of the test body by reference. Those are gone by now, while
  // destroying the windows below still calls RecordingProc.
  Rec().react = nullptr;
  // The windows go while their display still exists, and the brush only after the class that uses
  // it.
  ResetWindowSystem();
  SetCurrentDisplay(nullptr);
  DeleteObject(green_);
  UseRealClock();
}

HWND WindowTest::Top(DWORD style, RECT r) {
  // Turns corners into a size: the default {100, 50, 300, 200} is 200 wide and 150 high.
  return CreateWindow("Recorder", "top", style, r.left, r.top, static_cast<std::int16_t>(r.right - r.left),
                      static_cast<std::int16_t>(r.bottom - r.top), 0, 0, 0, nullptr);
}

HWND WindowTest::Child(HWND parent, std::int16_t id, RECT r, DWORD style, LPCSTR cls, LPCSTR text) {
  return CreateWindow(cls, text, style, r.left, r.top, static_cast<std::int16_t>(r.right - r.left),
                      static_cast<std::int16_t>(r.bottom - r.top), parent, static_cast<HMENU>(id), 0,
                      nullptr);
}

WPARAM WindowTest::RunLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}

}  // namespace platform::testing
