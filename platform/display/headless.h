// The headless backend: windows live in memory, input comes from a script, time from the virtual
// clock. It presents nothing but keeps every surface, so tests read exact pixels or compose the
// screen. Writing PNG files is left to platform/window/screenshot.h.
// Provides: every Display call, the clipboard and the primary selection as plain strings, raise
// requests run on the next wait. Lacks: a real screen, a window manager (titles, icons, owners and
// "keep above" are only recorded), real time (the clock is virtual) and real input.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raise_queue.h"

namespace platform {

// Script: each call appends input at the script's cursor time; Pause moves the cursor on. While
// the program waits, the backend advances the virtual clock to the next scripted event or to the
// program's deadline (its next timer), whichever is first, so timers fire exactly on time and a
// test never sleeps. When the script has run out the idle hook may add more; if it adds none the
// backend reports Starved (the window system then ends the message loop).
class HeadlessDisplay final : public Display {
 public:
  struct Native {
    RECT rect{};
    std::shared_ptr<Surface> surface;
    std::string title;
    bool popup = false;
    NativeShow show = NativeShow::Hidden;
    int presents = 0;
    RECT lastDamage{};  // what the last Present said had changed, in surface coordinates
    bool keptAbove = false;
    Icon icon{};  // not Valid until the window system sets one
    NativeWindow owner = 0;
  };

  HeadlessDisplay(std::int16_t width, std::int16_t height);

  // --- script ---
  void MouseMove(std::int16_t x, std::int16_t y);
  void MouseDown(std::int16_t x, std::int16_t y, MouseButton button = MouseButton::Left);
  void MouseUp(std::int16_t x, std::int16_t y, MouseButton button = MouseButton::Left);
  // Move, press and release at one point.
  void Click(std::int16_t x, std::int16_t y, MouseButton button = MouseButton::Left);
  void KeyDown(WPARAM key, char ch = 0);
  void KeyUp(WPARAM key);
  // Press and release; with shift, control or alt held around it when asked.
  void Key(WPARAM key, bool shift = false, bool control = false, bool alt = false);
  // Each character as the key that types it (US layout), with Shift where it needs one.
  void Type(const std::string& text);
  void CloseRequest(NativeWindow window);
  // The desktop moves `window`'s top-left corner to (x, y), as a window manager's drag does.
  void DesktopMove(NativeWindow window, std::int16_t x, std::int16_t y);
  // Lets `ms` of virtual time pass before the next scripted event (timers fire meanwhile).
  void Pause(DWORD ms);
  void OnIdle(std::function<void()> hook);
  std::size_t ScriptLeft() const { return script_.size() + ready_.size(); }
  bool Starved() const { return starved_; }

  // --- inspection ---
  void SetScreenSize(std::int16_t width, std::int16_t height);
  const Native* Find(NativeWindow window) const;
  // Visible native windows, bottom to top.
  std::vector<NativeWindow> ZOrder() const;
  // The screen: a teal desktop with every shown window on it in z-order.
  Surface ComposeScreen() const;
  // Raise requests carried out so far (PostRaiseRequest).
  int RaisesDone() const { return raisesDone_; }

  // --- Display ---
  std::int16_t ScreenWidth() const override { return width_; }
  std::int16_t ScreenHeight() const override { return height_; }
  NativeWindow CreateNativeWindow(const RECT& screenRect, std::shared_ptr<Surface> surface,
                                  const std::string& title, bool popup) override;
  void DestroyNativeWindow(NativeWindow window) override;
  void MoveNativeWindow(NativeWindow window, const RECT& screenRect,
                        std::shared_ptr<Surface> surface) override;
  void ShowNativeWindow(NativeWindow window, NativeShow show) override;
  void RaiseNativeWindow(NativeWindow window) override;
  void KeepNativeWindowAbove(NativeWindow window, bool above) override;
  void SetNativeWindowTitle(NativeWindow window, const std::string& title) override;
  void SetNativeWindowIcon(NativeWindow window, const Icon& icon) override;
  void SetNativeWindowOwner(NativeWindow window, NativeWindow owner) override;
  void Present(NativeWindow window, const RECT& damage) override;
  WaitResult WaitInput(std::optional<DWORD> deadlineMs) override;
  std::optional<InputEvent> NextInput() override;
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string PrimarySelectionText() override { return primary_; }
  void SetPrimarySelectionText(const std::string& text) override { primary_ = text; }
  // Carried out at the next WaitInput: minimised windows shown again, every visible one raised
  // above the hidden ones in its order, then `done`.
  void PostRaiseRequest(std::function<void()> done) override;

 private:
  struct Step {
    DWORD due = 0;
    bool pause = false;  // only moves time on
    InputEvent event{};
  };
  void Append(const InputEvent& event);
  Native* FindMutable(NativeWindow window);
  void CarryOutRaises();

  std::int16_t width_;
  std::int16_t height_;
  std::vector<std::pair<NativeWindow, Native>> windows_;  // bottom to top
  NativeWindow nextId_ = 1;
  std::deque<Step> script_;
  std::deque<InputEvent> ready_;
  DWORD cursor_ = 0;
  bool cursorSet_ = false;
  std::function<void()> idle_;
  bool inIdle_ = false;
  bool starved_ = false;
  std::string clipboard_;
  std::string primary_;
  RaiseQueue raises_;  // PostRaiseRequest may come from any thread
  int raisesDone_ = 0;
};

// The current display when it is the headless one, else null.
HeadlessDisplay* Headless();

}  // namespace platform
