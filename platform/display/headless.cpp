// The headless backend: native windows as records over their surfaces, and input from a script
// timed on the virtual clock.
#include "platform/display/headless.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "platform/api/message.h"
#include "platform/api/process.h"

namespace platform {
namespace {

// The background of ComposeScreen, left visible wherever no shown window covers it.
constexpr std::uint32_t kDesktop = Pixel(0, 128, 128);

// Does nothing once `when` is reached, so the clock is not turned back. That check must come
// first: the difference is unsigned, and a moment already past would become a huge step.
void AdvanceTo(DWORD when) {
  const DWORD now = GetTickCount();
  if (!TickBefore(now, when)) return;
  if (UsingVirtualClock()) {
    AdvanceVirtualClock(when - now);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(when - now));
  }
}

// The US-layout key that types `c`, and whether it needs Shift; key 0 when none does.
std::pair<WPARAM, bool> KeyFor(char c) {
  // A letter's virtual key is its upper-case code, so 'q' and 'Q' both give 'Q' and differ only in
  // Shift.
  if (c >= 'a' && c <= 'z') return {static_cast<WPARAM>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {static_cast<WPARAM>(c), true};
  if (c >= '0' && c <= '9') return {static_cast<WPARAM>(c), false};
  switch (c) {
    case ' ':
      return {VK_SPACE, false};
    case '.':
      return {VK_OEM_PERIOD, false};
    case ',':
      return {VK_OEM_COMMA, false};
    case '-':
      return {VK_OEM_MINUS, false};
    case '+':
      return {VK_OEM_PLUS, true};
    default:
      return {0, false};
  }
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(std::int16_t width, std::int16_t height) : width_(width), height_(height) {}

// The cursor is the time the next step falls due. It is pulled up to now when it lags and stays
// ahead after a Pause, so due times never decrease and the front of the script is the earliest
// step.
void HeadlessDisplay::Append(const InputEvent& event) {
  const DWORD now = GetTickCount();
  if (!cursorSet_ || TickBefore(cursor_, now)) cursor_ = now;
  cursorSet_ = true;
  script_.push_back(Step{cursor_, false, event});
}

void HeadlessDisplay::MouseMove(std::int16_t x, std::int16_t y) {
  Append({InputEvent::Kind::MouseMove, 0, x, y});
}
void HeadlessDisplay::MouseDown(std::int16_t x, std::int16_t y, MouseButton button) {
  Append({InputEvent::Kind::MouseDown, 0, x, y, 0, 0, button});
}
void HeadlessDisplay::MouseUp(std::int16_t x, std::int16_t y, MouseButton button) {
  Append({InputEvent::Kind::MouseUp, 0, x, y, 0, 0, button});
}
void HeadlessDisplay::Click(std::int16_t x, std::int16_t y, MouseButton button) {
  MouseMove(x, y);
  MouseDown(x, y, button);
  MouseUp(x, y, button);
}

void HeadlessDisplay::KeyDown(WPARAM key, char ch) {
  InputEvent e{InputEvent::Kind::KeyDown};
  e.key = key;
  e.ch = ch;
  Append(e);
}
void HeadlessDisplay::KeyUp(WPARAM key) {
  InputEvent e{InputEvent::Kind::KeyUp};
  e.key = key;
  Append(e);
}

// Modifiers are released in the reverse order of pressing: with shift and control the script holds
// Control down, Shift down, the key down and up, Shift up, Control up.
void HeadlessDisplay::Key(WPARAM key, bool shift, bool control, bool alt) {
  if (alt) KeyDown(VK_MENU);
  if (control) KeyDown(VK_CONTROL);
  if (shift) KeyDown(VK_SHIFT);
  KeyDown(key);
  KeyUp(key);
  if (shift) KeyUp(VK_SHIFT);
  if (control) KeyUp(VK_CONTROL);
  if (alt) KeyUp(VK_MENU);
}

// 'A' becomes Shift down, key 'A' carrying the character, key up, Shift up. A character KeyFor has
// no key for, such as '!', becomes a single Char event.
void HeadlessDisplay::Type(const std::string& text) {
  for (char c : text) {
    const auto [key, shift] = KeyFor(c);
    if (key == 0) {
      InputEvent e{InputEvent::Kind::Char};
      e.ch = c;
      Append(e);
      continue;
    }
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(key, c);
    KeyUp(key);
    if (shift) KeyUp(VK_SHIFT);
  }
}

void HeadlessDisplay::CloseRequest(NativeWindow window) {
  InputEvent e{InputEvent::Kind::Close};
  e.window = window;
  Append(e);
}

// Only queues the move; the window's record changes when NextInput hands the event out.
void HeadlessDisplay::DesktopMove(NativeWindow window, std::int16_t x, std::int16_t y) {
  InputEvent e{InputEvent::Kind::Moved};
  e.window = window;
  e.x = x;
  e.y = y;
  Append(e);
}

// The pause is a step of its own, so time passes even if no event follows. After Pause(200) at
// time 0, a 60 ms timer's deadlines at 60, 120 and 180 all come before the next key.
void HeadlessDisplay::Pause(DWORD ms) {
  const DWORD now = GetTickCount();
  if (!cursorSet_ || TickBefore(cursor_, now)) cursor_ = now;
  cursorSet_ = true;
  cursor_ += ms;
  script_.push_back(Step{cursor_, true, {}});
}

void HeadlessDisplay::OnIdle(std::function<void()> hook) { idle_ = std::move(hook); }

void HeadlessDisplay::PostRaiseRequest(std::function<void()> done) { raises_.Add(std::move(done)); }

void HeadlessDisplay::CarryOutRaises() {
  // The batch is taken out first, so a callback that posts another raise does not change the list
  // being walked.
  const std::vector<std::function<void()>> done = raises_.Take();
  if (done.empty()) return;
  for (auto& entry : windows_) {
    if (entry.second.show == NativeShow::Minimized) entry.second.show = NativeShow::Shown;
  }
  // The end of the list is the top. Shown windows move there in their old order: A shown, B
  // hidden, C shown becomes B, A, C.
  std::stable_partition(windows_.begin(), windows_.end(),
                        [](const auto& entry) { return entry.second.show == NativeShow::Hidden; });
  for (const auto& callback : done) {
    ++raisesDone_;
    callback();
  }
}

// Raises come first, then events already ready, then the script. Each pass either returns or uses
// up a step, or lets the idle hook add some.
WaitResult HeadlessDisplay::WaitInput(std::optional<DWORD> deadlineMs) {
  for (;;) {
    CarryOutRaises();
    if (!ready_.empty()) return WaitResult::Input;
    if (script_.empty()) {
      // A poll never counts as starving: the program only wants to know what is there now.
      if (deadlineMs && !TickBefore(GetTickCount(), *deadlineMs)) return WaitResult::Timeout;
      // The flag keeps a hook that itself waits for input from being called again inside itself;
      // that inner wait ends as Starved. If the hook leaves the script empty, so does this one.
      if (idle_ && !inIdle_) {
        inIdle_ = true;
        idle_();
        inIdle_ = false;
        if (!script_.empty()) continue;
      }
      starved_ = true;
      return WaitResult::Starved;
    }
    const Step step = script_.front();
    // The comparison is strict: with a deadline of 60, a step due at 60 is still delivered, while
    // one due at 61 stays queued and the clock stops at 60.
    if (deadlineMs && TickBefore(*deadlineMs, step.due)) {
      AdvanceTo(*deadlineMs);
      return WaitResult::Timeout;
    }
    AdvanceTo(step.due);
    script_.pop_front();
    // A pause has done its work by moving the clock, so the loop looks for raises and the next
    // step.
    if (step.pause) continue;
    ready_.push_back(step.event);
    // Everything scripted for the same moment is ready together.
    while (!script_.empty() && !TickBefore(GetTickCount(), script_.front().due)) {
      if (!script_.front().pause) ready_.push_back(script_.front().event);
      script_.pop_front();
    }
  }
}

std::optional<InputEvent> HeadlessDisplay::NextInput() {
  if (ready_.empty()) return std::nullopt;
  InputEvent e = ready_.front();
  ready_.pop_front();
  // The record follows the desktop's move just as the window system learns of it. The size is
  // kept: (100, 100, 500, 350) moved to (220, 200) becomes (220, 200, 620, 450).
  if (e.kind == InputEvent::Kind::Moved) {
    if (Native* n = FindMutable(e.window)) {
      n->rect = {e.x, e.y, static_cast<std::int16_t>(e.x + n->rect.right - n->rect.left),
                 static_cast<std::int16_t>(e.y + n->rect.bottom - n->rect.top)};
    }
  }
  return e;
}

NativeWindow HeadlessDisplay::CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                                 const std::string& title, bool popup) {
  // Ids count up and are not reused, so a destroyed window's id finds no record. The new entry
  // goes on top.
  const NativeWindow id = nextId_++;
  windows_.emplace_back(id, Native{screenRect, std::move(surface), title, popup});
  return id;
}

// Null for an unknown id, which the callers ignore. Don't keep the pointer across a create,
// destroy or raise: those shift the entries.
HeadlessDisplay::Native* HeadlessDisplay::FindMutable(NativeWindow window) {
  for (auto& [id, native] : windows_) {
    if (id == window) return &native;
  }
  return nullptr;
}

const HeadlessDisplay::Native* HeadlessDisplay::Find(NativeWindow window) const {
  return const_cast<HeadlessDisplay*>(this)->FindMutable(window);
}

void HeadlessDisplay::DestroyNativeWindow(NativeWindow window) {
  std::erase_if(windows_, [window](const auto& entry) { return entry.first == window; });
}

void HeadlessDisplay::MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                                       std::shared_ptr<Surface> surface) {
  if (Native* n = FindMutable(window)) {
    n->rect = screenRect;
    n->surface = std::move(surface);
  }
}

void HeadlessDisplay::ShowNativeWindow(NativeWindow window, NativeShow show) {
  if (Native* n = FindMutable(window)) n->show = show;
}

void HeadlessDisplay::RaiseNativeWindow(NativeWindow window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [window](const auto& entry) { return entry.first == window; });
  // Raising A in A, B, C gives B, C, A; the others keep their order.
  if (it != windows_.end()) std::rotate(it, it + 1, windows_.end());
}

// Only recorded for inspection; the stacking order stays as it is.
void HeadlessDisplay::KeepNativeWindowAbove(NativeWindow window, bool above) {
  if (Native* n = FindMutable(window)) n->keptAbove = above;
}

void HeadlessDisplay::SetNativeWindowTitle(NativeWindow window, const std::string& title) {
  if (Native* n = FindMutable(window)) n->title = title;
}

void HeadlessDisplay::SetNativeWindowIcon(NativeWindow window, const Icon& icon) {
  if (Native* n = FindMutable(window)) n->icon = icon;
}

void HeadlessDisplay::SetNativeWindowOwner(NativeWindow window, NativeWindow owner) {
  if (Native* n = FindMutable(window)) n->owner = owner;
}

// No pixels are copied: the record shares the surface, and ComposeScreen reads it directly.
void HeadlessDisplay::Present(NativeWindow window, const RECT& damage) {
  if (Native* n = FindMutable(window)) {
    ++n->presents;
    n->lastDamage = damage;
  }
}

void HeadlessDisplay::SetScreenSize(std::int16_t width, std::int16_t height) {
  width_ = width;
  height_ = height;
}

// Bottom to top, so back() is the topmost window; hidden and minimized ones are left out.
std::vector<NativeWindow> HeadlessDisplay::ZOrder() const {
  std::vector<NativeWindow> order;
  for (const auto& [id, native] : windows_) {
    if (native.show == NativeShow::Shown) order.push_back(id);
  }
  return order;
}

Surface HeadlessDisplay::ComposeScreen() const {
  Surface screen(width_, height_, kDesktop);
  // Painting from the bottom up lets higher windows cover lower ones.
  for (const auto& [id, n] : windows_) {
    if (n.show != NativeShow::Shown || !n.surface) continue;
    for (int y = 0; y < n.surface->height; ++y) {
      for (int x = 0; x < n.surface->width; ++x) {
        const int sx = n.rect.left + x;
        const int sy = n.rect.top + y;
        // Clips windows that hang over the edge: with left at -10, surface column 10 lands on
        // screen column 0.
        if (screen.Contains(sx, sy)) screen.At(sx, sy) = n.surface->At(x, y);
      }
    }
  }
  return screen;
}

// Null when no display is installed or the current one is another backend.
HeadlessDisplay* Headless() { return dynamic_cast<HeadlessDisplay*>(CurrentDisplay()); }

}  // namespace platform
