// MessageBox: a captioned popup centred on its owner's top-level window, the text wrapped, and an
// OK button; Enter, Escape and Space press OK. While it is open its owner is disabled, so the owner
// gets no input, though its timers and paints go on. It returns IDOK and leaves the owner as it
// found it: enabled again, with the focus back where it was.
#include "platform/controls/message_box.h"

#include <algorithm>
#include <string>

#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_window.h"
#include "platform/controls/measure.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/frame.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

// MessageBox lays out and creates the box, then runs a message loop of its own until the Box
// record is marked done. OK and closing reach Finish through MessageBoxProc, while Enter and
// Escape reach it from the loop. Finish just records the result and leaves the window alone, so
// MessageBox can read the record before it forgets it and destroys the box.
constexpr std::int16_t kMargin = 16;
constexpr std::int16_t kMaxTextWidth = 360;
constexpr std::int16_t kMinTextWidth = 120;
constexpr std::int16_t kButtonWidth = 64;
constexpr std::int16_t kButtonHeight = 24;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION;

struct Box {
  std::string text;
  RECT textRect{};
  bool done = false;
  std::int16_t result = 0;
};

using Boxes = controls::ControlRecords<Box>;

// A function-local static, built on first use, so it does not depend on the order in which globals
// are initialised.
std::function<void(HWND, HWND)>& Hook() {
  static std::function<void(HWND, HWND)> hook;
  return hook;
}

// The wrapped text's size, never narrower than a short box looks right with.
RECT MeasureText(const std::string& text) {
  RECT r = controls::WrappedTextSize(text, kMaxTextWidth);
  r.right = std::max(r.right, kMinTextWidth);
  return r;
}

bool InBox(HWND hwnd, HWND box) {
  // Climbs the parents, because keys go to the window with the focus, usually the OK button and
  // not the box.
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (h == box) return true;
  }
  return false;
}

void Finish(HWND box, std::int16_t result) {
  Box* b = Boxes::Find(box);
  // The first result stands; later calls, or calls for a window without a record, are ignored.
  if (!b || b->done) return;
  b->done = true;
  b->result = result;
}

RECT CentredOn(HWND owner, std::int16_t width, std::int16_t height) {
  // Without an owner the whole screen is the area to centre on.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (owner) GetWindowRect(owner, &area);
  std::int16_t x = static_cast<std::int16_t>((area.left + area.right - width) / 2);
  std::int16_t y = static_cast<std::int16_t>((area.top + area.bottom - height) / 2);
  // Keeps the box on the screen: a box 400 wide over an owner from 500 to 700 would start at 400,
  // but a screen 640 wide limits it to 240. The inner max covers a box wider than the screen,
  // since std::clamp needs an upper bound no lower than 0.
  x = std::clamp<std::int16_t>(x, 0, std::max<std::int16_t>(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = std::clamp<std::int16_t>(y, 0, std::max<std::int16_t>(0, GetSystemMetrics(SM_CYSCREEN) - height));
  return {x, y, static_cast<std::int16_t>(x + width), static_cast<std::int16_t>(y + height)};
}

// The top-level window behind `hwnd`.
HWND TopLevel(HWND hwnd) {
  while (hwnd && (WindowStyle(hwnd) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace

void OnMessageBox(std::function<void(HWND, HWND)> hook) { Hook() = std::move(hook); }

namespace controls {

LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      FillColour(dc, ClientRect(hwnd), kFace);
      if (const Box* b = Boxes::Find(hwnd)) {
        SetBkMode(dc, TRANSPARENT);
        RECT r = b->textRect;
        DrawText(dc, b->text.c_str(), -1, &r, DT_WORDBREAK);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      // The button was created with IDOK as its id, which comes back here in wParam.
      if (wParam == static_cast<WPARAM>(IDOK)) Finish(hwnd, IDOK);
      return 0;
    case WM_CLOSE:
      Finish(hwnd, IDOK);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
}  // namespace platform

std::int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace platform;
  (void)type;  // MB_OK is the one style there is: the single OK button, no icon
  // A handle that is no window counts as no owner.
  const HWND ownerTop = TopLevel(IsWindow(owner) ? owner : 0);
  const std::string body = text ? text : "";
  const RECT measured = MeasureText(body);

  // Client: margin, text, margin, button, margin; the frame adds its caption and edges.
  const std::int16_t textW = measured.right;
  const std::int16_t textH = std::max<std::int16_t>(measured.bottom, 16);
  const std::int16_t clientW = static_cast<std::int16_t>(std::max<int>(textW, kButtonWidth) + 2 * kMargin);
  const std::int16_t buttonTop = static_cast<std::int16_t>(kMargin + textH + kMargin);
  // With text 16 high the button starts at 16 + 16 + 16 = 48 and the client is 48 + 24 + 12 = 84
  // high, the bottom margin being three quarters of the others.
  const std::int16_t clientH = static_cast<std::int16_t>(buttonTop + kButtonHeight + kMargin * 3 / 4);
  const win::FrameInsets frame = win::FrameOf(kBoxStyle);
  const auto frameW = static_cast<std::int16_t>(frame.left + frame.right);
  const auto frameH = static_cast<std::int16_t>(frame.top + frame.bottom);
  const RECT at = CentredOn(ownerTop, static_cast<std::int16_t>(clientW + frameW),
                            static_cast<std::int16_t>(clientH + frameH));

  const HWND box = CreateWindow(controls::kMessageBoxClass, caption ? caption : "", kBoxStyle, at.left,
                                at.top, static_cast<std::int16_t>(at.right - at.left),
                                static_cast<std::int16_t>(at.bottom - at.top), ownerTop, 0, 0, nullptr);
  if (!box) return 0;
  Box& state = Boxes::Make(box);
  // Filled in before the box is shown, so that its first paint finds the text.
  state.text = body;
  state.textRect = {static_cast<std::int16_t>((clientW - textW) / 2), kMargin,
                    static_cast<std::int16_t>((clientW - textW) / 2 + textW),
                    static_cast<std::int16_t>(kMargin + textH)};
  const HWND ok = CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                               static_cast<std::int16_t>((clientW - kButtonWidth) / 2), buttonTop,
                               kButtonWidth, kButtonHeight, box, static_cast<HMENU>(IDOK), 0, nullptr);

  // Read before the owner is disabled and the button takes the focus, or the old focus would be
  // lost.
  const HWND previousFocus = GetFocus();
  // An owner that was already disabled, say by an outer box, must stay so when this one closes.
  const bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
  if (disabledOwner) EnableWindow(ownerTop, FALSE);
  ShowWindow(box, SW_SHOW);
  BringWindowToTop(box);
  SetFocus(ok);
  UpdateWindow(box);
  // Runs once the box is visible and before its loop starts; the hook gets the box and the owner's
  // top-level window.
  if (Hook()) Hook()(box, ownerTop);

  MSG msg;
  while (IsWindow(box) && !state.done) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // GetMessage has consumed the quit message, so it is posted again; the result then stays 0
      // unless Finish has run.
      PostQuitMessage(static_cast<std::int16_t>(msg.wParam));  // for the loop outside
      break;
    }
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
        InBox(msg.hwnd, box)) {
      Finish(box, IDOK);
      // The key is used up here and not dispatched to the focused control.
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Copied out first, because state refers to the record that the next line removes.
  const std::int16_t result = state.result;
  Boxes::Forget(box);
  DestroyWindow(box);
  // Comes before the focus is restored, since a disabled window cannot take it. The owner may have
  // been destroyed while the box was open, hence the check.
  if (disabledOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(previousFocus)) SetFocus(previousFocus);
  return result;
}
