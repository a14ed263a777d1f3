// The browser backend's C++ half: native windows as records over their surfaces, composed into
// one canvas image; input and waiting through the page's half (web_display_library.js).
#include "platform/display/web/web_display.h"

#include <algorithm>

#include "platform/api/paint.h"
#include "platform/api/process.h"

extern "C" {
// `rgba` holds the part at (x, y) of size w x h of a canvas of width x height.
void tw_present(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
// Fills five fields (kind, x, y, key, character) and returns 0 once no event is left.
int tw_next_event(std::int32_t* fields);
void tw_wait(int ms);
int tw_clipboard(char* buffer, int capacity);
void tw_set_clipboard(const char* text, int length);
}

namespace platform {

WebDisplay::WebDisplay(std::int16_t width, std::int16_t height) : width_(width), height_(height) {}

// The pointer leads into windows_, so use it before a create, destroy or raise changes the list.
WebDisplay::Native* WebDisplay::Find(NativeWindow window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Native& n) { return n.id == window; });
  return it == windows_.end() ? nullptr : &*it;
}

// The order of windows_ is the stacking order, bottom first, so a new window starts on top.
NativeWindow WebDisplay::CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                            const std::string&, bool) {
  Native n;
  n.id = nextId_++;
  n.rect = screenRect;
  n.surface = std::move(surface);
  windows_.push_back(std::move(n));
  return windows_.back().id;
}

void WebDisplay::DestroyNativeWindow(NativeWindow window) {
  std::erase_if(windows_, [&](const Native& n) { return n.id == window; });
  Restack();
}

void WebDisplay::MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                                  std::shared_ptr<Surface> surface) {
  if (Native* n = Find(window)) {
    n->rect = screenRect;
    n->surface = std::move(surface);
    Restack();
  }
}

void WebDisplay::ShowNativeWindow(NativeWindow window, NativeShow show) {
  if (Native* n = Find(window)) {
    // A page has nowhere to minimise to: a minimised window stays on the canvas.
    n->shown = show != NativeShow::Hidden;
    Restack();
  }
}

void WebDisplay::RaiseNativeWindow(NativeWindow window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Native& n) { return n.id == window; });
  if (it == windows_.end()) return;
  // Moves the window to the end and keeps the others in order: raising B in A B C D gives A C D B.
  std::rotate(it, it + 1, windows_.end());
  Restack();
}

void WebDisplay::SetNativeWindowTitle(NativeWindow, const std::string&) {}  // the page keeps its own title

// Only records the damage, moved from window to screen coordinates; Compose draws it at the next
// wait. Damage from (5, 5) in a window at (100, 40) starts at (105, 45).
void WebDisplay::Present(NativeWindow window, const RECT& damage) {
  const Native* n = Find(window);
  if (!n || !n->shown) return;
  RECT onScreen = damage;
  OffsetRect(&onScreen, n->rect.left, n->rect.top);
  UnionRect(&damage_, &damage_, &onScreen);
}

// The lowest shown window with a surface sets the stage, the screen area the canvas stands for;
// windows above it are clipped to that. The early return leaves pending damage for a later call.
void WebDisplay::Compose() {
  auto lowest =
      std::find_if(windows_.begin(), windows_.end(), [](const Native& n) { return n.shown && n.surface; });
  if (lowest == windows_.end()) return;  // nothing shown: the canvas keeps its last picture
  const RECT& stage = lowest->rect;
  // A stage that moved or changed size makes the pixels already on the canvas wrong, so damage
  // alone is not enough.
  if (stage != stage_) {
    wholeStage_ = true;
    stage_ = stage;
  }
  RECT area = stage_;
  if (!wholeStage_) IntersectRect(&area, &damage_, &stage_);
  wholeStage_ = false;
  damage_ = {};
  if (IsRectEmpty(&area)) return;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // Painted from the bottom up, so higher windows overwrite lower ones; pixels no window covers
  // keep alpha 0.
  for (auto it = lowest; it != windows_.end(); ++it) {
    if (!it->shown || !it->surface) continue;
    const Surface& s = *it->surface;
    RECT covered{};
    // The extent comes from the surface, not the window's rectangle, so At is asked only for
    // pixels the surface has.
    const RECT whole{it->rect.left, it->rect.top, static_cast<std::int16_t>(it->rect.left + s.width),
                     static_cast<std::int16_t>(it->rect.top + s.height)};
    if (!IntersectRect(&covered, &whole, &area)) continue;
    for (int y = covered.top; y < covered.bottom; ++y) {
      // rgba_ holds just the area, so offsets count from its corner: in an area 200 wide, row 2,
      // column 5 starts at byte (2 * 200 + 5) * 4 = 1620.
      std::uint8_t* out =
          &rgba_[(static_cast<std::size_t>(y - area.top) * width + (covered.left - area.left)) * 4];
      for (int x = covered.left; x < covered.right; ++x, out += 4) {
        const std::uint32_t p = s.At(x - it->rect.left, y - it->rect.top);
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 0xFF;
      }
    }
  }
  tw_present(rgba_.data(), stage_.right - stage_.left, stage_.bottom - stage_.top, area.left - stage_.left,
             area.top - stage_.top, width, height);
}

void WebDisplay::TakePageEvents() {
  std::int32_t f[5];
  while (tw_next_event(f)) {
    InputEvent e;
    e.kind = static_cast<InputEvent::Kind>(f[0]);
    // The page counts from the canvas corner; adding the stage's origin gives screen coordinates,
    // so x 12 on a stage at 30 becomes 42.
    e.x = static_cast<std::int16_t>(f[1] + stage_.left);
    e.y = static_cast<std::int16_t>(f[2] + stage_.top);
    e.key = static_cast<WPARAM>(f[3]);
    e.ch = static_cast<char>(f[4]);
    ready_.push_back(e);
  }
}

// Input already waiting wins over a deadline that has passed. The idle callback runs before
// Compose, so what it presents is on the canvas before the wait.
WaitResult WebDisplay::WaitInput(std::optional<DWORD> deadlineMs) {
  for (;;) {
    TakePageEvents();
    if (!ready_.empty()) return WaitResult::Input;
    if (deadlineMs && !TickBefore(GetTickCount(), *deadlineMs)) return WaitResult::Timeout;
    if (idle_) idle_();
    Compose();
    // Idle work and composing may outlast the deadline. The unsigned difference then wraps and
    // turns negative as an int (1000 - 1005 gives -5), which is clamped to 0; -1 is kept for
    // waiting without a deadline.
    const int ms = deadlineMs ? static_cast<int>(*deadlineMs - GetTickCount()) : -1;
    tw_wait(deadlineMs ? std::max(ms, 0) : -1);
  }
}

// Never waits: the page is asked only when the queue is empty, and events leave in the order they
// came.
std::optional<InputEvent> WebDisplay::NextInput() {
  if (ready_.empty()) TakePageEvents();
  if (ready_.empty()) return std::nullopt;
  InputEvent e = ready_.front();
  ready_.pop_front();
  return e;
}

std::string WebDisplay::ClipboardText() {
  // The first call, with no buffer, only asks for the length; the second fills a string of that
  // size.
  std::string text(static_cast<std::size_t>(tw_clipboard(nullptr, 0)), '\0');
  tw_clipboard(text.data(), static_cast<int>(text.size()));
  return text;
}

void WebDisplay::SetClipboardText(const std::string& text) {
  tw_set_clipboard(text.data(), static_cast<int>(text.size()));
}

}  // namespace platform
