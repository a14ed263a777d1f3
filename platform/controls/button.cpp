// The "button" class, push buttons only: the raised 3D face, a thicker frame for
// BS_DEFPUSHBUTTON, the pressed look while the mouse holds it, a focus rectangle, and one
// WM_COMMAND (BN_CLICKED) to the parent for a press released inside it or for Space.
#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_window.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/window_system.h"

namespace platform::controls {
namespace {

struct Button {
  bool pressed = false;   // drawn pushed in
  bool tracking = false;  // the mouse went down on it and has not come up
  bool spaceDown = false;
  bool focused = false;
};

using Buttons = ControlRecords<Button>;

bool IsDefault(HWND hwnd) { return (WindowStyle(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

void Look(HWND hwnd, Button& b, bool pressed) {
  if (b.pressed == pressed) return;
  b.pressed = pressed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Shows the released face before the parent hears of the click: a long command (a whole
// simulation run) must not leave the button drawn pressed.
void Click(HWND hwnd) {
  UpdateWindow(hwnd);
  const HWND parent = GetParent(hwnd);
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, BN_CLICKED));
}

void Paint(HWND hwnd, const Button& b) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT r = ClientRect(hwnd);
  // Outer black frame with its corners left out, as the classic buttons had them rounded.
  const auto px = [](int v) { return static_cast<std::int16_t>(v); };
  FillColour(dc, {px(r.left + 1), r.top, px(r.right - 1), px(r.top + 1)}, kBlack);
  FillColour(dc, {px(r.left + 1), px(r.bottom - 1), px(r.right - 1), r.bottom}, kBlack);
  FillColour(dc, {r.left, px(r.top + 1), px(r.left + 1), px(r.bottom - 1)}, kBlack);
  FillColour(dc, {px(r.right - 1), px(r.top + 1), r.right, px(r.bottom - 1)}, kBlack);
  r = Inset(r, 1);
  if (IsDefault(hwnd)) {
    Edge(dc, r, kBlack, kBlack);
    r = Inset(r, 1);
  }
  FillColour(dc, r, kFace);
  if (b.pressed) {
    Edge(dc, r, kShadow, kFace);
  } else {
    Edge(dc, r, kHighlight, kShadow);
    Edge(dc, Inset(r, 1), kHighlight, kShadow);
    // The shadow is two pixels deep on the bottom and right, one on the light side.
    FillColour(dc, {px(r.left + 1), px(r.top + 1), px(r.left + 2), px(r.bottom - 2)}, kFace);
    FillColour(dc, {px(r.left + 2), px(r.top + 1), px(r.right - 2), px(r.top + 2)}, kFace);
  }
  const std::string text = WindowText(hwnd);
  RECT label = r;
  if (b.pressed) OffsetRect(&label, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? kBlack : kShadow);
  DrawText(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (b.focused && !text.empty()) {
    const DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<std::int16_t>(text.size()));
    const int w = LOWORD(extent);
    const int h = HIWORD(extent);
    const int cx = (label.left + label.right) / 2;
    const int cy = (label.top + label.bottom) / 2;
    RECT focus{px(cx - w / 2 - 3), px(cy - h / 2 - 1), px(cx - w / 2 + w + 3), px(cy - h / 2 + h + 1)};
    IntersectRect(&focus, &focus, &r);
    DrawFocusRect(dc, &focus);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Buttons::Make(hwnd);
    return 0;
  }
  Button* b = Buttons::Find(hwnd);
  if (!b) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      Buttons::Forget(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_SETFOCUS:
      b->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      b->spaceDown = false;
      if (!b->tracking) b->pressed = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!(b = Buttons::Find(hwnd))) return 0;
      b->tracking = true;
      SetCapture(hwnd);
      Look(hwnd, *b, true);
      return 0;
    case WM_MOUSEMOVE: {
      if (!b->tracking) return 0;
      const RECT client = ClientRect(hwnd);
      Look(hwnd, *b, PtInRect(&client, MousePoint(lParam)) != 0);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!b->tracking) return 0;
      b->tracking = false;
      ReleaseCapture();
      const RECT client = ClientRect(hwnd);
      Look(hwnd, *b, false);
      if (PtInRect(&client, MousePoint(lParam))) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !b->spaceDown && !b->tracking) {
        b->spaceDown = true;
        Look(hwnd, *b, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        Look(hwnd, *b, false);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETTEXT:
      return SetTextAndRepaint(hwnd, wParam, lParam, false);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
