// The "edit" class: one line of text with a blinking caret, a selection, the editing keys, mouse
// placement, double clicks, the clipboard, X11's primary selection and one level of undo (the text
// model is line_edit.h). Without ES_AUTOHSCROLL it refuses a character or a paste that would not
// fit its width; with it, the text scrolls to keep the caret in view.
#include <algorithm>
#include <string>

#include "platform/api/lines.h"
#include "platform/api/message.h"
#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/api/window.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_window.h"
#include "platform/controls/line_edit.h"
#include "platform/controls/measure.h"
#include "platform/display/display.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/window_system.h"

namespace platform::controls {
namespace {

// EditProc finds the window's Edit record by handle and passes the work to helpers. Keys, clicks
// and pastes go through the LineEdit, and Changed then lights the caret, corrects the scroll and
// invalidates the client area, so that Paint redraws from the record. Hit testing, the caret and
// the drawn text all take their positions from TextWidth and the scroll, which keeps them in step.
// The record exists from WM_CREATE to WM_DESTROY; outside that span messages go to DefWindowProc.
constexpr std::int16_t kMargin = 2;
constexpr UINT kBlinkTimer = 0xB11C;
constexpr UINT kBlinkMs = 530;

// State kept per window. The caret is drawn when focused and caretOn are both true, caretOn being
// the blink phase. A left press sets dragging, and the release or a loss of focus clears it.
struct Edit {
  LineEdit line;
  std::int16_t scroll = 0;  // pixels of text scrolled off to the left
  bool focused = false;
  bool caretOn = false;
  bool dragging = false;
};

using Edits = ControlRecords<Edit>;

// The width left for text between the two side margins: a client 100 pixels wide leaves 100 - 2 *
// 2 = 96.
std::int16_t Room(HWND hwnd) { return static_cast<std::int16_t>(ClientRect(hwnd).right - 2 * kMargin); }

bool AutoScroll(HWND hwnd) { return (WindowStyle(hwnd) & ES_AUTOHSCROLL) != 0; }

// Without ES_AUTOHSCROLL the whole text must fit the box.
LineEdit::Fits FitsBox(HWND hwnd) {
  // An empty Fits makes Splice skip the width test, so a scrolling edit is limited by kMaxText
  // alone.
  if (AutoScroll(hwnd)) return nullptr;
  // Splice passes the whole candidate text, not just the inserted piece. A text exactly as wide as
  // the room is accepted.
  return [hwnd](const std::string& text) { return TextWidth(text, text.size()) <= Room(hwnd); };
}

std::int16_t TextTop(HWND hwnd) {
  return static_cast<std::int16_t>(std::max(0, (ClientRect(hwnd).bottom - LineHeight()) / 2));
}

// The caret's x in client coordinates.
std::int16_t CaretX(const Edit& e) {
  // With 50 pixels of text before the caret and 20 scrolled off, the caret stands at 2 + 50 - 20 =
  // 32.
  return static_cast<std::int16_t>(kMargin + TextWidth(e.line.Text(), e.line.Caret()) - e.scroll);
}

void KeepCaretInView(HWND hwnd, Edit& e) {
  const std::int16_t x = TextWidth(e.line.Text(), e.line.Caret());
  const std::int16_t room = Room(hwnd);
  // Here x counts from the start of the text, not of the client. With a room of 96 and no scroll,
  // a caret at 120 sets the scroll to 24, which puts it at the right end of the room. A caret left
  // of the visible part pulls the scroll back to its own x.
  if (x - e.scroll > room) e.scroll = static_cast<std::int16_t>(x - room);
  if (x < e.scroll) e.scroll = x;
  // Reset has no width test, so a text set by the program can be wider than the box; without
  // ES_AUTOHSCROLL it is still shown from its start.
  if (!AutoScroll(hwnd)) e.scroll = 0;
}

void Changed(HWND hwnd, Edit& e) {
  // Lights the caret at once after an edit or a move, whatever the blink phase was; without the
  // focus it stays off.
  e.caretOn = e.focused;
  KeepCaretInView(hwnd, e);
  InvalidateRect(hwnd, nullptr, FALSE);
}

std::int16_t ClientX(LPARAM lParam) { return MousePoint(lParam).x; }

// The character boundary nearest to client x.
std::size_t IndexAt(const Edit& e, std::int16_t x) {
  const std::string& text = e.line.Text();
  const int target = x - kMargin + e.scroll;
  int previous = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const int w = TextWidth(text, i);
    // Each character is split at its middle. One that spans 10 to 18 gives (10 + 18 + 1) / 2 = 14,
    // so a target of 13 picks the boundary before it and 14 goes on to the next. A target left of
    // the text gives 0.
    if (target < (previous + w + 1) / 2) return i - 1;
    previous = w;
  }
  return text.size();
}

// The character under client x: the last one when x lies past the text.
std::size_t CharAt(const Edit& e, std::int16_t x) {
  const std::string& text = e.line.Text();
  const int target = x - kMargin + e.scroll;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    // The character's full width counts here, unlike in IndexAt, because SelectWordAt needs a
    // character and not a boundary: a press on the right half of a letter must still pick that
    // letter.
    if (target < TextWidth(text, i)) return i - 1;
  }
  return text.empty() ? 0 : text.size() - 1;
}

void Copy(const Edit& e) {
  // Without a selection the clipboard keeps what it holds.
  if (!e.line.HasSelection()) return;
  if (Display* d = CurrentDisplay()) d->SetClipboardText(e.line.Selected());
}

void Cut(Edit& e) {
  if (!e.line.HasSelection()) return;
  // Copying comes first because it reads the selected text that the next line removes. Run::None
  // then makes the cut an undo step of its own, even straight after other deletions.
  Copy(e);
  e.line.ReplaceSelection("", nullptr, LineEdit::Run::None);
}

void Paste(HWND hwnd, Edit& e) {
  if (Display* d = CurrentDisplay()) {
    // FirstLine returns a view into the clipboard text, so it is used within the same expression
    // and not stored.
    e.line.ReplaceSelection(LineEdit::FirstLine(d->ClipboardText()), FitsBox(hwnd), LineEdit::Run::None);
  }
}

// On X11 whatever the user selects becomes the desktop's primary selection.
void OfferPrimary(const Edit& e) {
  if (!e.line.HasSelection()) return;
  if (Display* d = CurrentDisplay()) d->SetPrimarySelectionText(e.line.Selected());
}

// A middle click pastes the primary selection where it lands, leaving any selection's text be.
void PastePrimaryAt(HWND hwnd, Edit& e, std::int16_t x) {
  Display* d = CurrentDisplay();
  if (!d) return;
  // Kept in a local because the view that FirstLine takes into it must stay valid until Splice
  // returns.
  const std::string primary = d->PrimarySelectionText();
  const std::size_t at = IndexAt(e, x);
  // Equal ends make this a pure insertion. Splice leaves the caret after the pasted text; when it
  // refuses, the caret stays where it was.
  e.line.Splice(at, at, LineEdit::FirstLine(primary), FitsBox(hwnd), LineEdit::Run::None);
}

bool AltDown() { return GetKeyState(static_cast<std::int16_t>(VK_MENU)) < 0; }

void Erase(Edit& e, bool forward) {
  LineEdit& line = e.line;
  if (line.HasSelection()) {
    line.ReplaceSelection("", nullptr, LineEdit::Run::Deleting);
  } else if (forward) {
    // At the end of the text Splice clamps both ends to the same place and does nothing, so no
    // check is needed here. The backward case does need one, since 0 - 1 would wrap around.
    line.Splice(line.Caret(), line.Caret() + 1, "", nullptr, LineEdit::Run::Deleting);
  } else if (line.Caret() > 0) {
    line.Splice(line.Caret() - 1, line.Caret(), "", nullptr, LineEdit::Run::Deleting);
  }
}

void OnChar(HWND hwnd, Edit& e, char ch) {
  switch (ch) {
    case '\b':
      // Alt+Backspace is the older spelling of Ctrl+Z.
      if (AltDown()) {
        e.line.Undo();
      } else {
        Erase(e, false);
      }
      break;
    case 1:  // Ctrl+A
      e.line.Select(0, e.line.Text().size());
      OfferPrimary(e);
      break;
    case 3:  // Ctrl+C
      Copy(e);
      // Leaves without Changed, since copying alters neither the text nor the caret.
      return;
    case 24:  // Ctrl+X
      Cut(e);
      break;
    case 22:  // Ctrl+V
      Paste(hwnd, e);
      break;
    case 26:  // Ctrl+Z
      e.line.Undo();
      break;
    default:
      // The cast keeps characters from 128 up: where char is signed, 0xE9 is -23 and would pass
      // for a control code, but as unsigned it is 233.
      if (static_cast<unsigned char>(ch) < 32) return;  // Enter, Tab, Escape: not ours
      // Typing replaces a selection if there is one. Run::Typing lets consecutive characters be
      // undone together.
      e.line.ReplaceSelection(std::string_view(&ch, 1), FitsBox(hwnd), LineEdit::Run::Typing);
      break;
  }
  Changed(hwnd, e);
}

void OnKeyDown(HWND hwnd, Edit& e, WPARAM key) {
  // GetKeyState sets the high bit while a key is down, which makes its signed result negative.
  const bool shift = GetKeyState(static_cast<std::int16_t>(VK_SHIFT)) < 0;
  const bool control = GetKeyState(static_cast<std::int16_t>(VK_CONTROL)) < 0;
  LineEdit& line = e.line;
  switch (key) {
    case VK_LEFT:
      // Without Shift, Left only collapses a selection to its left end, and Right below to its
      // right end; neither goes a character further.
      if (line.HasSelection() && !shift) {
        line.MoveCaret(line.SelStart(), false);
      } else if (line.Caret() > 0) {
        // The check above matters because Caret() is unsigned: 0 - 1 would become a huge index,
        // which MoveCaret would clamp to the end of the text.
        line.MoveCaret(line.Caret() - 1, shift);
      }
      break;
    case VK_RIGHT:
      if (line.HasSelection() && !shift) {
        line.MoveCaret(line.SelEnd(), false);
      } else {
        // No check is needed at the end of the text, as MoveCaret clamps to its length.
        line.MoveCaret(line.Caret() + 1, shift);
      }
      break;
    case VK_HOME:
      line.MoveCaret(0, shift);
      break;
    case VK_END:
      line.MoveCaret(line.Text().size(), shift);
      break;
    case VK_DELETE:
      if (shift) {
        Cut(e);
      } else {
        Erase(e, true);
      }
      Changed(hwnd, e);
      // Returns before OfferPrimary: with Delete and Insert, Shift means cut or paste and does not
      // extend a selection.
      return;
    case VK_INSERT:
      if (shift) {
        Paste(hwnd, e);
      } else if (control) {
        Copy(e);
      }
      Changed(hwnd, e);
      return;
    default:
      return;
  }
  // With Shift the move may have extended the selection, so the new one is offered; if it shrank
  // to nothing, OfferPrimary does nothing.
  if (shift) OfferPrimary(e);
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
  const RECT client = ClientRect(hwnd);
  FillColour(dc, client, IsWindowEnabled(hwnd) ? kHighlight : kFace);
  SetBkMode(dc, OPAQUE);
  const std::int16_t y = TextTop(hwnd);
  const std::int16_t x0 = static_cast<std::int16_t>(kMargin - e.scroll);
  // The selection shows only while the edit has the focus.
  const std::string& text = e.line.Text();
  // Without the focus both ends are 0, so the first two runs are empty and the third draws the
  // whole text unselected.
  const std::size_t a = e.focused ? e.line.SelStart() : 0;
  const std::size_t b = e.focused ? e.line.SelEnd() : 0;
  DrawRun(dc, x0, y, text.substr(0, a), false);
  // Runs start at the measured width of everything before them. For "0.25" with 2 to 4 selected,
  // the runs are "0.", "25" and an empty one that DrawRun skips.
  DrawRun(dc, static_cast<std::int16_t>(x0 + TextWidth(text, a)), y, text.substr(a, b - a), true);
  DrawRun(dc, static_cast<std::int16_t>(x0 + TextWidth(text, b)), y, text.substr(b), false);
  if (e.focused && e.caretOn) {
    const std::int16_t x = CaretX(e);
    FillColour(dc, {x, y, static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + LineHeight())},
               kBlack);
  }
  EndPaint(hwnd, &ps);
}

// Invalidates just the caret's one-pixel column, so a blink does not ask for the whole text to be
// redrawn. With restart the timer begins a fresh interval, and a caret just placed by the mouse
// stays lit for a full one.
void Blink(HWND hwnd, Edit& e, bool restart) {
  if (restart) SetTimer(hwnd, kBlinkTimer, kBlinkMs, nullptr);
  const std::int16_t x = CaretX(e);
  const RECT column{x, 0, static_cast<std::int16_t>(x + 1), ClientRect(hwnd).bottom};
  InvalidateRect(hwnd, &column, FALSE);
}

LRESULT OnText(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::string& text = e.line.Text();
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  if (message == WM_GETTEXT) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || wParam == 0) return 0;
    // One place is kept for the terminator: with a buffer of 4, "0.25" yields "0.2" and the result
    // is 3. The zero check above keeps this subtraction from wrapping.
    const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1u);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
  }
  const char* newText = reinterpret_cast<const char*>(lParam);
  // A null pointer counts as empty text. Reset also drops the undo state, so a text set by the
  // program cannot be undone by the user.
  e.line.Reset(newText ? newText : "");
  e.scroll = 0;
  Changed(hwnd, e);
  return TRUE;
}

LRESULT OnSelection(HWND hwnd, Edit& e, UINT message, LPARAM lParam) {
  if (message == EM_GETSEL) {
    // Both ends fit a WORD because kMaxText is 30000. They come back in order, so the caller
    // cannot tell which one is the caret.
    return static_cast<LRESULT>(
        MAKELONG(static_cast<WORD>(e.line.SelStart()), static_cast<WORD>(e.line.SelEnd())));
  }
  const DWORD ends = static_cast<DWORD>(lParam);
  // The low word is the anchor and the high word the caret. Select clamps them, so 0 and 65535
  // select the whole text.
  e.line.Select(LOWORD(ends), HIWORD(ends));
  Changed(hwnd, e);
  return TRUE;
}

// A press that takes the focus first finds the edit's record again: SetFocus may have run code
// that changed the table.
Edit* Focused(HWND hwnd) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  return Edits::Find(hwnd);
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    Edit& e = Edits::Make(hwnd);
    e.line.Reset(cs && cs->lpszName ? cs->lpszName : "");
    return 0;
  }
  Edit* e = Edits::Find(hwnd);
  if (!e) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      KillTimer(hwnd, kBlinkTimer);
      Edits::Forget(hwnd);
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
      // Ends a drag that the loss of focus interrupts; otherwise later mouse moves would go on
      // extending the selection.
      e->dragging = false;
      KillTimer(hwnd, kBlinkTimer);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      // Timers with another id go to DefWindowProc.
      if (wParam != kBlinkTimer) break;
      e->caretOn = !e->caretOn;
      Blink(hwnd, *e, false);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      e = Focused(hwnd);
      if (!e) return 0;
      // Shift keeps the anchor, so the press extends the selection to the new place.
      e->line.MoveCaret(IndexAt(*e, ClientX(lParam)), (wParam & MK_SHIFT) != 0);
      e->dragging = true;
      // With the capture, moves and the release still arrive when the pointer leaves the edit
      // during a drag.
      SetCapture(hwnd);
      Changed(hwnd, *e);
      Blink(hwnd, *e, true);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      e = Focused(hwnd);
      if (!e) return 0;
      e->line.SelectWordAt(CharAt(*e, ClientX(lParam)));
      OfferPrimary(*e);
      Changed(hwnd, *e);
      Blink(hwnd, *e, true);
      return 0;
    case WM_MOUSEMOVE:
      if (!e->dragging) return 0;
      e->line.MoveCaret(IndexAt(*e, ClientX(lParam)), true);
      Changed(hwnd, *e);
      return 0;
    case WM_LBUTTONUP:
      // The flag ensures that only a release ending this edit's own drag gives up the capture. A
      // plain click leaves no selection, so it offers nothing.
      if (e->dragging) {
        ReleaseCapture();
        OfferPrimary(*e);
      }
      e->dragging = false;
      return 0;
    case WM_MBUTTONDOWN:
      e = Focused(hwnd);
      if (!e) return 0;
      PastePrimaryAt(hwnd, *e, ClientX(lParam));
      Changed(hwnd, *e);
      Blink(hwnd, *e, true);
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
    case EM_GETSEL:
    case EM_SETSEL:
      return OnSelection(hwnd, *e, message, lParam);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls
