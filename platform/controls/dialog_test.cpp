// A whole small dialog through the program's own calls, from start-up to quit: a captioned window
// with an edit, a default and a plain button and a white static, driven by scripted input on the
// headless screen, with its pixels checked and PNGs written to look at.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/platform.h"
#include "platform/controls/message_box.h"
#include "platform/controls/startup.h"
#include "platform/gdi/test_surface.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

using testing::kWhite;
constexpr std::uint32_t kFacePixel = Pixel(192, 192, 192);
constexpr std::uint32_t kNavy = Pixel(0, 0, 128);

std::vector<WPARAM>& Commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const HINSTANCE instance = reinterpret_cast<const CREATESTRUCT*>(lParam)->hInstance;
      const HWND edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 16, 40, 80, 25, hwnd,
                                     static_cast<HMENU>(1000), instance, nullptr);
      SetFocus(edit);
      CreateWindow("button", "Plot", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 16, 90, 80, 25, hwnd,
                   static_cast<HMENU>(1), instance, nullptr);
      CreateWindow("button", "Close", WS_CHILD | WS_VISIBLE, 110, 90, 80, 25, hwnd, static_cast<HMENU>(2),
                   instance, nullptr);
      CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 210, 16, 90, 100, hwnd,
                   static_cast<HMENU>(1002), instance, nullptr);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      SetBkMode(dc, TRANSPARENT);
      RECT prompt{16, 12, 200, 36};
      DrawText(dc, "Rate of mutation:", -1, &prompt, DT_WORDBREAK);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      Commands().push_back(wParam);
      if (wParam == 2) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

std::string Artefact(const char* name) {
  std::string path = TARNWICK_ARTEFACT_DIR;
  return path.append("/").append(name);
}

int CountDark(const Surface& s, RECT r) {
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) dark += (s.At(x, y) & 0xFF) < 96;
  }
  return dark;
}

TEST(Dialog, BuiltDrivenPaintedAndClosed) {
  HeadlessDisplay& screen = StartHeadless(640, 480);
  Commands().clear();
  WNDCLASS wc;
  wc.lpfnWndProc = DialogProc;
  wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "TestDialog";
  ASSERT_TRUE(RegisterClass(&wc));
  // Captioned: 4 pixels of frame each side and an 18-pixel caption above the client area.
  const std::int16_t x = static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN) / 2 - 162);
  const std::int16_t y = static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN) / 2 - 80);
  const HWND dialog = CreateWindow("TestDialog", "Tarnwick", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, 324,
                                   160, 0, 0, 1, nullptr);
  ASSERT_NE(dialog, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  UpdateWindow(dialog);
  const HWND edit = GetDlgItem(dialog, 1000);
  EXPECT_EQ(GetFocus(), edit);

  screen.Type("0.25");
  screen.Pause(100);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  char text[16];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "0.25");

  const Surface window = CaptureWindow(dialog);
  ASSERT_EQ(window.width, 324);
  // The client area starts at (4, 22) of the window.
  const int cx = 4;
  const int cy = 22;
  EXPECT_EQ(window.At(160, 10), kNavy);                                     // caption bar
  EXPECT_EQ(window.At(cx + 250, cy + 60), kWhite);                          // the white static
  EXPECT_EQ(window.At(cx + 205, cy + 60), kFacePixel);                      // dialog background beside it
  EXPECT_EQ(window.At(cx + 22, cy + 102), kFacePixel);                      // Plot's face
  EXPECT_GT(CountDark(window, {cx + 17, cy + 41, cx + 95, cy + 64}), 10);   // "0.25" in the edit
  EXPECT_GT(CountDark(window, {cx + 20, cy + 93, cx + 92, cy + 112}), 10);  // "Plot"
  EXPECT_GT(CountDark(window, {cx + 16, cy + 12, cx + 200, cy + 36}), 20);  // the prompt
  int white = 0;
  for (int j = 4; j < 22; ++j) {
    for (int i = 4; i < window.width - 4; ++i) white += window.At(i, j) == kWhite;
  }
  EXPECT_GT(white, 40);  // the caption's title in white

  EXPECT_TRUE(SaveWindowPng(dialog, Artefact("dialog.png").c_str()));
  EXPECT_TRUE(SaveScreenPng(Artefact("dialog-screen.png").c_str()));
  const Surface composed = CaptureScreen();
  EXPECT_EQ(composed.At(x + 160, y + 10), kNavy);
  EXPECT_EQ(composed.At(5, 5), Pixel(0, 128, 128));

  // The range message over it, answered with Enter once it is up.
  OnMessageBox([&](HWND box, HWND owner) {
    EXPECT_EQ(owner, dialog);
    EXPECT_TRUE(SaveScreenPng(Artefact("message-box-screen.png").c_str()));
    const Surface shown = CaptureWindow(box);
    EXPECT_EQ(shown.At(shown.width / 2, 6), kNavy);
    EXPECT_GT(CountDark(shown, {4, 22, static_cast<std::int16_t>(shown.width - 4), 60}),
              50);  // the text
    screen.Key(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(dialog, "Please enter a value between 0.00 and 1.00", "Range Error", MB_OK), IDOK);
  OnMessageBox(nullptr);
  EXPECT_EQ(GetFocus(), edit);

  // Close: one command, the default handling destroys the dialog, the loop ends with 0.
  RECT close;
  GetWindowRect(GetDlgItem(dialog, 2), &close);
  screen.Click(static_cast<std::int16_t>(close.left + 10), static_cast<std::int16_t>(close.top + 10));
  WPARAM code = 1;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  code = msg.wParam;
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(InputStarved());
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{2}));
  StopPlatform();
}

TEST(Dialog, StartPlatformRefusesNoDisplay) {
  EXPECT_FALSE(StartPlatform(nullptr));
  EXPECT_EQ(CurrentDisplay(), nullptr);
}

}  // namespace
}  // namespace platform
