// The browser backend's C++ half: native windows as records over their surfaces, composed into
// one canvas image; input and waiting through the page's half (web_display_library.js).
#include "platform/display/web/web_display.h"

#include <algorithm>

#include "platform/api/process.h"

extern "C" {
void tw_present(const std::uint8_t* rgba, int width, int height);
int tw_next_event(std::int32_t* fields);
void tw_wait(int ms);
int tw_clipboard(char* buffer, int capacity);
void tw_set_clipboard(const char* text, int length);
}

namespace platform {
namespace {

// Wrapping millisecond comparison: true when `a` comes before `b`.
bool Before(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace

WebDisplay::WebDisplay(std::int16_t width, std::int16_t height) : width_(width), height_(height) {}

WebDisplay::Native* WebDisplay::Find(NativeWindow window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Native& n) { return n.id == window; });
  return it == windows_.end() ? nullptr : &*it;
}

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
  dirty_ = true;
}

void WebDisplay::MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                                  std::shared_ptr<Surface> surface) {
  if (Native* n = Find(window)) {
    n->rect = screenRect;
    n->surface = std::move(surface);
    dirty_ = true;
  }
}

void WebDisplay::ShowNativeWindow(NativeWindow window, NativeShow show) {
  if (Native* n = Find(window)) {
    // A page has nowhere to minimise to: a minimised window stays on the canvas.
    n->shown = show != NativeShow::Hidden;
    dirty_ = true;
  }
}

void WebDisplay::RaiseNativeWindow(NativeWindow window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Native& n) { return n.id == window; });
  if (it == windows_.end()) return;
  std::rotate(it, it + 1, windows_.end());
  dirty_ = true;
}

void WebDisplay::SetNativeWindowTitle(NativeWindow, const std::string&) {}  // the page keeps its own title

void WebDisplay::Present(NativeWindow) { dirty_ = true; }

void WebDisplay::Compose() {
  dirty_ = false;
  auto lowest =
      std::find_if(windows_.begin(), windows_.end(), [](const Native& n) { return n.shown && n.surface; });
  if (lowest == windows_.end()) return;  // nothing shown: the canvas keeps its last picture
  stage_ = lowest->rect;
  const int width = stage_.right - stage_.left;
  const int height = stage_.bottom - stage_.top;
  if (width <= 0 || height <= 0) return;
  rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (auto it = lowest; it != windows_.end(); ++it) {
    if (!it->shown || !it->surface) continue;
    const Surface& s = *it->surface;
    for (int y = 0; y < s.height; ++y) {
      const int cy = it->rect.top + y - stage_.top;
      if (cy < 0 || cy >= height) continue;
      for (int x = 0; x < s.width; ++x) {
        const int cx = it->rect.left + x - stage_.left;
        if (cx < 0 || cx >= width) continue;
        const std::uint32_t p = s.At(x, y);
        std::uint8_t* out = &rgba_[(static_cast<std::size_t>(cy) * width + cx) * 4];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 0xFF;
      }
    }
  }
  tw_present(rgba_.data(), width, height);
}

void WebDisplay::TakePageEvents() {
  std::int32_t f[5];
  while (tw_next_event(f)) {
    InputEvent e;
    e.kind = static_cast<InputEvent::Kind>(f[0]);
    e.x = static_cast<std::int16_t>(f[1] + stage_.left);
    e.y = static_cast<std::int16_t>(f[2] + stage_.top);
    e.key = static_cast<WPARAM>(f[3]);
    e.ch = static_cast<char>(f[4]);
    ready_.push_back(e);
  }
}

WaitResult WebDisplay::WaitInput(std::optional<DWORD> deadlineMs) {
  for (;;) {
    TakePageEvents();
    if (!ready_.empty()) return WaitResult::Input;
    if (deadlineMs && !Before(GetTickCount(), *deadlineMs)) return WaitResult::Timeout;
    if (idle_) idle_();
    if (dirty_) Compose();
    const int ms = deadlineMs ? static_cast<int>(*deadlineMs - GetTickCount()) : -1;
    tw_wait(deadlineMs ? std::max(ms, 0) : -1);
  }
}

std::optional<InputEvent> WebDisplay::NextInput() {
  if (ready_.empty()) TakePageEvents();
  if (ready_.empty()) return std::nullopt;
  InputEvent e = ready_.front();
  ready_.pop_front();
  return e;
}

std::string WebDisplay::ClipboardText() {
  std::string text(static_cast<std::size_t>(tw_clipboard(nullptr, 0)), '\0');
  tw_clipboard(text.data(), static_cast<int>(text.size()));
  return text;
}

void WebDisplay::SetClipboardText(const std::string& text) {
  tw_set_clipboard(text.data(), static_cast<int>(text.size()));
}

}  // namespace platform
