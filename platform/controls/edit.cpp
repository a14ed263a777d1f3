// The "edit" class: one line of text with a blinking caret, a selection, the editing keys, mouse
// placement and the clipboard. Without ES_AUTOHSCROLL it refuses a character that would not fit
// its width; with it, the text scrolls to keep the caret in view.
#include <algorithm>
#include <map>
#include <string>

#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/measure.h"
#include "platform/display/display.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/window_system.h"

namespace platform::controls {
namespace {

constexpr std::int16_t kMargin = 2;
constexpr UINT kBlinkTimer = 0xB11C;
constexpr UINT kBlinkMs = 530;
constexpr std::size_t kMaxText = 30000;

struct Edit {
  std::string text;
  std::size_t caret = 0;
  std::size_t anchor = 0;   // the other end of the selection
  std::int16_t scroll = 0;  // pixels of text scrolled off to the left
  bool focused = false;
  bool caretOn = false;
  bool dragging = false;
};

std::map<HWND, Edit>& Edits() {
  static std::map<HWND, Edit> edits;
  return edits;
}

Edit* Find(HWND hwnd) {
  auto it = Edits().find(hwnd);
  return it == Edits().end() ? nullptr : &it->second;
}

std::int16_t Width(HWND, const std::string& s, std::size_t n) { return TextWidth(s, n); }

RECT Client(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

std::int16_t Room(HWND hwnd) { return static_cast<std::int16_t>(Client(hwnd).right - 2 * kMargin); }

bool AutoScroll(HWND hwnd) { return (WindowStyle(hwnd) & ES_AUTOHSCROLL) != 0; }

std::int16_t TextTop(HWND hwnd) {
  return static_cast<std::int16_t>(std::max(0, (Client(hwnd).bottom - LineHeight()) / 2));
}

// The caret's x in client coordinates.
std::int16_t CaretX(HWND hwnd, const Edit& e) {
  return static_cast<std::int16_t>(kMargin + Width(hwnd, e.text, e.caret) - e.scroll);
}

void KeepCaretInView(HWND hwnd, Edit& e) {
  const std::int16_t x = Width(hwnd, e.text, e.caret);
  const std::int16_t room = Room(hwnd);
  if (x - e.scroll > room) e.scroll = static_cast<std::int16_t>(x - room);
  if (x < e.scroll) e.scroll = x;
  if (!AutoScroll(hwnd)) e.scroll = 0;
}

void Changed(HWND hwnd, Edit& e) {
  e.caretOn = e.focused;
  KeepCaretInView(hwnd, e);
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool HasSelection(const Edit& e) { return e.caret != e.anchor; }
std::size_t SelStart(const Edit& e) { return std::min(e.caret, e.anchor); }
std::size_t SelEnd(const Edit& e) { return std::max(e.caret, e.anchor); }

void DeleteSelection(Edit& e) {
  const std::size_t start = SelStart(e);
  e.text.erase(start, SelEnd(e) - start);
  e.caret = e.anchor = start;
}

// Inserts at the caret, character by character, as long as each one fits.
void Insert(HWND hwnd, Edit& e, const std::string& s) {
  if (HasSelection(e)) DeleteSelection(e);
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) break;
    if (e.text.size() >= kMaxText) break;
    std::string candidate = e.text;
    candidate.insert(e.caret, 1, c);
    if (!AutoScroll(hwnd) && Width(hwnd, candidate, candidate.size()) > Room(hwnd)) break;
    e.text = std::move(candidate);
    e.anchor = ++e.caret;
  }
}

// The character boundary nearest to client x.
std::size_t IndexAt(HWND hwnd, const Edit& e, std::int16_t x) {
  const int target = x - kMargin + e.scroll;
  int previous = 0;
  for (std::size_t i = 1; i <= e.text.size(); ++i) {
    const int w = Width(hwnd, e.text, i);
    if (target < (previous + w + 1) / 2) return i - 1;
    previous = w;
  }
  return e.text.size();
}

void Copy(const Edit& e) {
  if (!HasSelection(e)) return;
  if (Display* d = CurrentDisplay())
    d->SetClipboardText(e.text.substr(SelStart(e), SelEnd(e) - SelStart(e)));
}

void OnChar(HWND hwnd, Edit& e, char ch) {
  switch (ch) {
    case '\b':
      if (!HasSelection(e) && e.caret > 0) e.anchor = e.caret - 1;
      DeleteSelection(e);
      break;
    case 1:  // Ctrl+A
      e.anchor = 0;
      e.caret = e.text.size();
      break;
    case 3:  // Ctrl+C
      Copy(e);
      return;
    case 24:  // Ctrl+X
      Copy(e);
      DeleteSelection(e);
      break;
    case 22:  // Ctrl+V
      if (Display* d = CurrentDisplay()) Insert(hwnd, e, d->ClipboardText());
      break;
    default:
      if (static_cast<unsigned char>(ch) < 32) return;  // Enter, Tab, Escape: not ours
      Insert(hwnd, e, std::string(1, ch));
      break;
  }
  Changed(hwnd, e);
}

void OnKeyDown(HWND hwnd, Edit& e, WPARAM key) {
  const bool shift = GetKeyState(static_cast<std::int16_t>(VK_SHIFT)) < 0;
  switch (key) {
    case VK_LEFT:
      if (HasSelection(e) && !shift) {
        e.caret = SelStart(e);
      } else if (e.caret > 0) {
        --e.caret;
      }
      break;
    case VK_RIGHT:
      if (HasSelection(e) && !shift) {
        e.caret = SelEnd(e);
      } else if (e.caret < e.text.size()) {
        ++e.caret;
      }
      break;
    case VK_HOME:
      e.caret = 0;
      break;
    case VK_END:
      e.caret = e.text.size();
      break;
    case VK_DELETE:
      if (!HasSelection(e) && e.caret < e.text.size()) e.anchor = e.caret + 1;
      DeleteSelection(e);
      Changed(hwnd, e);
      return;
    default:
      return;
  }
  if (!shift) e.anchor = e.caret;
  Changed(hwnd, e);
}

void DrawRun(HDC dc, std::int16_t x, std::int16_t y, const std::string& s, bool selected) {
  if (s.empty()) return;
  SetTextColor(dc, selected ? kHighlight : kBlack);
  SetBkColor(dc, selected ? kSelection : kHighlight);
  TextOut(dc, x, y, s.c_str(), static_cast<std::int16_t>(s.size()));
}

void Paint(HWND hwnd, Edit& e) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  const RECT client = Client(hwnd);
  FillColour(dc, client, IsWindowEnabled(hwnd) ? kHighlight : kFace);
  SetBkMode(dc, OPAQUE);
  const std::int16_t y = TextTop(hwnd);
  const std::int16_t x0 = static_cast<std::int16_t>(kMargin - e.scroll);
  // The selection shows only while the edit has the focus.
  const std::size_t a = e.focused ? SelStart(e) : 0;
  const std::size_t b = e.focused ? SelEnd(e) : 0;
  DrawRun(dc, x0, y, e.text.substr(0, a), false);
  DrawRun(dc, static_cast<std::int16_t>(x0 + Width(hwnd, e.text, a)), y, e.text.substr(a, b - a),
          true);
  DrawRun(dc, static_cast<std::int16_t>(x0 + Width(hwnd, e.text, b)), y, e.text.substr(b), false);
  if (e.focused && e.caretOn) {
    const std::int16_t x = CaretX(hwnd, e);
    FillColour(
        dc, {x, y, static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + LineHeight())},
        kBlack);
  }
  EndPaint(hwnd, &ps);
}

void Blink(HWND hwnd, Edit& e, bool restart) {
  if (restart) SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
  const std::int16_t x = CaretX(hwnd, e);
  const RECT column{x, 0, static_cast<std::int16_t>(x + 1), Client(hwnd).bottom};
  InvalidateRect(hwnd, &column, FALSE);
}

LRESULT OnText(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(e.text.size());
  if (message == WM_GETTEXT) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || wParam == 0) return 0;
    const std::size_t n = std::min<std::size_t>(e.text.size(), wParam - 1u);
    e.text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
  }
  const char* text = reinterpret_cast<const char*>(lParam);
  e.text = text ? std::string(text).substr(0, kMaxText) : std::string();
  e.caret = e.anchor = 0;
  e.scroll = 0;
  Changed(hwnd, e);
  return TRUE;
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    Edits()[hwnd] = Edit{cs && cs->lpszName ? cs->lpszName : ""};
    return 0;
  }
  Edit* e = Find(hwnd);
  if (!e) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      KillTimer(hwnd, kBlinkTimer);
      Edits().erase(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *e);
      return 0;
    case WM_SETFOCUS:
      e->focused = e->caretOn = true;
      SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      e->focused = e->caretOn = false;
      e->dragging = false;
      KillTimer(hwnd, kBlinkTimer);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wParam != kBlinkTimer) break;
      e->caretOn = !e->caretOn;
      Blink(hwnd, *e, false);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      e = Find(hwnd);
      if (!e) return 0;
      e->caret = IndexAt(hwnd, *e, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      if (!(wParam & MK_SHIFT)) e->anchor = e->caret;
      e->dragging = true;
      SetCapture(hwnd);
      Changed(hwnd, *e);
      Blink(hwnd, *e, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!e->dragging) return 0;
      e->caret = IndexAt(hwnd, *e, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      Changed(hwnd, *e);
      return 0;
    case WM_LBUTTONUP:
      if (e->dragging) ReleaseCapture();
      e->dragging = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, *e, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, *e, static_cast<char>(wParam));
      return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT:
      return OnText(hwnd, *e, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
