// The browser backend: every top-level window is drawn on one canvas of the page, which shows the
// screen's area under the lowest shown window (the main window) at that window's size; windows
// above it (a message box) are composed over it where the window system puts them. Input comes
// from the page's keyboard, text, paste and pointer events; waiting yields to the browser
// (Asyncify) until an event arrives or the deadline passes on the browser's clock. The page's
// side is web_display_library.js.
// Provides: present, input, waking and the clipboard (through the page's paste events and the
// browser's clipboard). Lacks: window titles, icons and owners (the page keeps its own title),
// "keep above" (the page holds one stack), the primary selection, and raise requests from other
// copies (a page is its own copy).
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/display/display.h"

namespace platform {

class WebDisplay final : public Display {
 public:
  // The screen the window system centres its windows on: the classic 640 x 480.
  WebDisplay(std::int16_t width = 640, std::int16_t height = 480);

  // Runs each time the program has handled everything and is about to wait.
  void OnIdle(std::function<void()> hook) { idle_ = std::move(hook); }
  // The screen position of the canvas's top-left pixel.
  POINT StageOrigin() const {
    return {static_cast<std::int16_t>(stage_.left), static_cast<std::int16_t>(stage_.top)};
  }

  std::int16_t ScreenWidth() const override { return width_; }
  std::int16_t ScreenHeight() const override { return height_; }
  NativeWindow CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                  const std::string& title, bool popup) override;
  void DestroyNativeWindow(NativeWindow window) override;
  void MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                        std::shared_ptr<Surface> surface) override;
  void ShowNativeWindow(NativeWindow window, NativeShow show) override;
  void RaiseNativeWindow(NativeWindow window) override;
  void KeepNativeWindowAbove(NativeWindow, bool) override {}  // the page holds only our windows
  void SetNativeWindowTitle(NativeWindow window, const std::string& title) override;
  void Present(NativeWindow window, const RECT& damage) override;
  WaitResult WaitInput(std::optional<DWORD> deadlineMs) override;
  std::optional<InputEvent> NextInput() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;

 private:
  struct Native {
    NativeWindow id = 0;
    RECT rect{};
    std::shared_ptr<Surface> surface;
    bool shown = false;
  };
  Native* Find(NativeWindow window);
  // Something other than pixels changed (a window shown, moved, raised, gone): the whole canvas
  // is composed again.
  void Restack() { wholeStage_ = true; }
  // Composes the shown windows over what needs it and hands that part of the canvas to the page;
  // the rest of the canvas keeps its pixels.
  void Compose();
  void TakePageEvents();

  std::int16_t width_;
  std::int16_t height_;
  std::vector<Native> windows_;  // bottom to top
  NativeWindow nextId_ = 1;
  RECT stage_{};
  // What needs composing at the next wait: the whole stage, or the union of the damage presented
  // since the last time (screen coordinates).
  bool wholeStage_ = false;
  RECT damage_{};
  std::vector<std::uint8_t> rgba_;  // the part being handed to the page, 4 bytes a pixel
  std::deque<InputEvent> ready_;
  std::function<void()> idle_;
  std::string clipboard_;
};

}  // namespace platform
