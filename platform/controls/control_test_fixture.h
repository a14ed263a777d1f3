// The small dialog the control and message box tests drive: an edit, a default and a plain
// button and a white static on a popup, over the recording fixture. A dialog of the controls' own,
// not any program's window.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/window/test_fixture.h"

namespace platform::testing {

// A small dialog: an edit, a default and a plain button, and a white static, on a popup at
// (100, 100) whose client area starts there.
class ControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterControlClasses();
    dialog = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 350});
    edit = Child(dialog, 1000, {20, 20, 100, 45}, WS_CHILD | WS_VISIBLE | WS_BORDER, "edit", "");
    ok = Child(dialog, IDOK, {20, 70, 100, 95}, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, "button", "OK");
    cancel = Child(dialog, IDCANCEL, {120, 70, 200, 95}, WS_CHILD | WS_VISIBLE, "button", "Cancel");
    white = Child(dialog, 1002, {220, 20, 280, 120}, WS_CHILD | WS_VISIBLE | SS_WHITERECT, "static", "");
    SetFocus(edit);
    UpdateWindow(dialog);
  }

  std::string Text(HWND h) {
    char buffer[128];
    GetWindowText(h, buffer, sizeof buffer);
    return buffer;
  }

  std::vector<Logged> Commands() {
    std::vector<Logged> out;
    for (const Logged& l : Rec().log) {
      if (l.hwnd == dialog && l.message == WM_COMMAND) out.push_back(l);
    }
    return out;
  }

  // Screen point of a child's client (x, y): the dialog's client origin is its window origin.
  static std::int16_t At(std::int16_t v) { return static_cast<std::int16_t>(100 + v); }

  std::int16_t Extent(const std::string& s) {
    const HDC dc = GetDC(edit);
    const DWORD e = GetTextExtent(dc, s.c_str(), static_cast<std::int16_t>(s.size()));
    ReleaseDC(edit, dc);
    return static_cast<std::int16_t>(LOWORD(e));
  }

  HWND dialog = 0, edit = 0, ok = 0, cancel = 0, white = 0;
};

}  // namespace platform::testing
