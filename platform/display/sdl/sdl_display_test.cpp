// The SDL2 backend on a real X server (run under a private Xvfb by tests/e2e/xvfb.sh): pixels on
// the screen read back with ImageMagick's import, input made with xdotool, titles, raising, and
// an idle wait that sleeps.
#include "platform/display/sdl/sdl_display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/message.h"
#include "platform/api/process.h"

namespace {

using platform::Display;
using platform::InputEvent;
using platform::NativeShow;
using platform::Pixel;
using platform::Surface;

// Milliseconds on the GetTickCount clock. PumpUntil returns as soon as its condition holds, so the
// full time is spent only when the condition never does.
constexpr DWORD kPatience = 5000;

// The whole screen as 0x00RRGGBB pixels; empty when import fails.
Surface Screenshot(const Display& d) {
  Surface shot(d.ScreenWidth(), d.ScreenHeight(), 0);
  FILE* pipe = ::popen("import -window root -depth 8 rgb:- 2>/dev/null", "r");
  if (!pipe) return {};
  // Three bytes a pixel, so a 1024 by 768 screen reads 2,359,296 bytes.
  std::vector<unsigned char> rgb(shot.pixels.size() * 3);
  const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
  ::pclose(pipe);
  // A short read means import failed or gave a picture of another size; an empty surface keeps a
  // half-filled one from being compared.
  if (got != rgb.size()) return {};
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = Pixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  return shot;
}

// Standard output of a shell command without its trailing line ends, so callers can compare it
// exactly. A command that cannot be started looks the same as one that prints nothing.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// xdotool, again when the X server turned the connection away (as it does while it resets).
std::string Xdo(const std::string& arguments) {
  // The arguments pass through the shell, so a caller quotes its own patterns and may add a pipe,
  // as the title test does.
  std::string out;
  for (int attempt = 0; attempt < 4; ++attempt) {
    out = Shell("xdotool " + arguments + " 2>&1");
    if (out.find("open display") == std::string::npos) break;
    ::usleep(50000);
  }
  return out;
}

// `surface` appears at (left, top) on the screen, pixel for pixel.
bool OnScreen(const Surface& screen, const Surface& surface, int left, int top) {
  // A failed screenshot counts as not on screen, so a test that waits for the surface to vanish
  // has to rule out an empty one itself.
  if (screen.pixels.empty()) return false;
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      // Contains comes first because At may only be asked for pixels inside the screen; a surface
      // partly off the screen never matches.
      if (!screen.Contains(left + x, top + y) || screen.At(left + x, top + y) != surface.At(x, y)) {
        return false;
      }
    }
  }
  return true;
}

// Opens a display for each test and drops it with the fixture, which lets the next test open its
// own although only one may exist at a time.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    display_ = platform::OpenSdlDisplay(&error);
    ASSERT_TRUE(display_) << "no display under Xvfb: " << error;
  }

  // Lets the backend handle its events until `done` holds; the input it delivered meanwhile is
  // kept in `inputs_`.
  bool PumpUntil(const std::function<bool()>& done) {
    // The signed difference from the end stays right when the tick count wraps: with an end of
    // 0x10 and a clock at 0xFFFFFFF0 it is -32, still before the end.
    const DWORD end = GetTickCount() + kPatience;
    while (!done()) {
      if (static_cast<std::int32_t>(GetTickCount() - end) >= 0) return false;
      // The condition may depend on the screen, which changes without any input event, so each
      // wait is cut to 50 ms and the condition is tried again.
      display_->WaitInput(GetTickCount() + 50);
      while (auto e = display_->NextInput()) inputs_.push_back(*e);
    }
    return true;
  }

  // Takes a fresh screenshot on every round, since drawing reaches the X server some time after
  // the call that asked for it.
  bool ShowsOnScreen(const Surface& surface, int left, int top) {
    return PumpUntil([&] { return OnScreen(Screenshot(*display_), surface, left, top); });
  }

  // The caller keeps its share of the surface, so a test can change the pixels afterwards and call
  // Present.
  platform::NativeWindow Window(RECT rect, const std::shared_ptr<Surface>& surface,
                                const std::string& title = "test", bool popup = true) {
    const platform::NativeWindow w = display_->CreateNativeWindow(rect, surface, title, popup);
    display_->ShowNativeWindow(w, NativeShow::Shown);
    return w;
  }

  std::unique_ptr<Display> display_;
  // Grows over successive PumpUntil calls; a test clears it before looking at a new batch of
  // input.
  std::vector<InputEvent> inputs_;
};

// Uses no fixture, because a display already open would make OpenSdlDisplay fail for the wrong
// reason.
TEST(SdlDisplayOpen, WithoutADesktopSaysWhy) {
  const char* saved = std::getenv("DISPLAY");
  ASSERT_NE(saved, nullptr) << "run under xvfb-run";
  // A copy, since changing the environment may invalidate the pointer getenv returned.
  const std::string keep = saved;
  ::unsetenv("DISPLAY");
  std::string error;
  EXPECT_EQ(platform::OpenSdlDisplay(&error), nullptr) << "no display, yet one was opened";
  EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;

  // A display named but not there.
  ::setenv("DISPLAY", ":4321", 1);
  error.clear();
  EXPECT_EQ(platform::OpenSdlDisplay(&error), nullptr);
  EXPECT_FALSE(error.empty());
  ::setenv("DISPLAY", keep.c_str(), 1);
}

// The fixture already holds the one display allowed, so this second call has to fail and give a
// reason.
TEST_F(SdlDisplayTest, OnlyOneAtATime) {
  std::string error;
  EXPECT_EQ(platform::OpenSdlDisplay(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(SdlDisplayTest, ScreenIsTheServersScreen) {
  EXPECT_EQ(display_->ScreenWidth(), 1024);
  EXPECT_EQ(display_->ScreenHeight(), 768);
}

TEST_F(SdlDisplayTest, PresentsTheSurfaceExactlyWhereAsked) {
  // Every pixel different, so a shift, a flip or swapped channels all show.
  auto surface = std::make_shared<Surface>(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The largest values are 63 * 4 = 252 and 47 * 5 = 235, and blue stays between 145 and 255,
      // so no channel wraps and no two pixels match.
      surface->At(x, y) = Pixel(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                                static_cast<std::uint8_t>(255 - x - y));
    }
  }
  const platform::NativeWindow w = Window({100, 80, 164, 128}, surface);
  ASSERT_NE(w, 0);
  EXPECT_TRUE(ShowsOnScreen(*surface, 100, 80));

  // New pixels reach the screen on Present.
  for (auto& p : surface->pixels) p = Pixel(10, 200, 30);
  // The rectangle is in the window's own coordinates, not the screen's.
  display_->Present(w, RECT{0, 0, 64, 48});
  EXPECT_TRUE(ShowsOnScreen(*surface, 100, 80));
  // A present of a part updates that part, where it lies on the window, and nothing else.
  Surface expected = *surface;
  // `expected` was copied before this change. Only columns 10 to 29 and rows 5 to 19 take the new
  // colour, as right and bottom are exclusive.
  for (auto& p : surface->pixels) p = Pixel(240, 20, 200);
  for (int y = 5; y < 20; ++y) {
    for (int x = 10; x < 30; ++x) expected.At(x, y) = surface->At(x, y);
  }
  display_->Present(w, RECT{10, 5, 30, 20});
  EXPECT_TRUE(ShowsOnScreen(expected, 100, 80));

  // Moved with a surface of a new size.
  auto bigger = std::make_shared<Surface>(80, 20, Pixel(250, 0, 120));
  // No Present follows: the move itself has to show the new surface.
  display_->MoveNativeWindow(w, {300, 200, 380, 220}, bigger);
  EXPECT_TRUE(ShowsOnScreen(*bigger, 300, 200));
}

TEST_F(SdlDisplayTest, TitleIsTheWindowsTitle) {
  auto surface = std::make_shared<Surface>(120, 40, Pixel(200, 200, 200));
  const platform::NativeWindow w = Window({10, 10, 130, 50}, surface, "Range Error", false);
  ASSERT_TRUE(ShowsOnScreen(*surface, 10, 10));
  // The id is kept because the title is about to change, and a search for the old one would then
  // find nothing.
  const std::string id = Xdo("search --name '^Range Error$' | head -1");
  ASSERT_FALSE(id.empty()) << "no window titled Range Error";
  display_->SetNativeWindowTitle(w, "Tarnwick \xE9t\xE9");  // Latin-1
  // Each Latin-1 byte 0xE9 has to arrive as the two UTF-8 bytes 0xC3 0xA9.
  ASSERT_TRUE(PumpUntil([&] { return Xdo("getwindowname " + id) == "Tarnwick \xC3\xA9t\xC3\xA9"; }))
      << Xdo("getwindowname " + id);
}

TEST_F(SdlDisplayTest, MouseAndKeysBecomeInputEvents) {
  auto surface = std::make_shared<Surface>(100, 60, Pixel(255, 255, 255));
  Window({200, 150, 300, 210}, surface);
  ASSERT_TRUE(ShowsOnScreen(*surface, 200, 150));
  // The point lies 30 across and 20 down inside the window at (200, 150), so window coordinates
  // could not pass for the screen coordinates checked below.
  Xdo("mousemove 230 170 click 1");
  auto has = [&](InputEvent::Kind kind) {
    for (const auto& e : inputs_) {
      if (e.kind == kind) return true;
    }
    return false;
  };
  // The release is the last event of the click, so once it is here the press has been collected
  // too.
  ASSERT_TRUE(PumpUntil([&] { return has(InputEvent::Kind::MouseUp); }));
  std::vector<InputEvent> buttons;
  for (const auto& e : inputs_) {
    // Moves are left out because their number is not fixed.
    if (e.kind != InputEvent::Kind::MouseMove) buttons.push_back(e);
  }
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(buttons[1].kind, InputEvent::Kind::MouseUp);
  for (const auto& b : buttons) {
    EXPECT_EQ(b.x, 230) << "screen coordinates";
    EXPECT_EQ(b.y, 170);
  }

  inputs_.clear();
  Xdo("type --delay 20 '0.1A'");
  auto downs = [&] {
    std::vector<InputEvent> d;
    for (const auto& e : inputs_) {
      if (e.kind == InputEvent::Kind::KeyDown) d.push_back(e);
    }
    return d;
  };
  // Four characters make five key presses, as the capital A needs Shift first.
  ASSERT_TRUE(PumpUntil([&] { return downs().size() >= 5; })) << inputs_.size() << " events";
  const std::vector<InputEvent> d = downs();
  // Each key comes with the character it types; Shift is a key of its own.
  const struct {
    WPARAM key;
    char ch;
  } expected[] = {{'0', '0'}, {VK_OEM_PERIOD, '.'}, {'1', '1'}, {VK_SHIFT, 0}, {'A', 'A'}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(d[i].key, expected[i].key) << i;
    EXPECT_EQ(d[i].ch, expected[i].ch) << i;
  }
  for (const auto& e : inputs_) {
    EXPECT_NE(e.kind, InputEvent::Kind::Char) << "a typed character came twice";
  }
}

TEST_F(SdlDisplayTest, RaiseRequestBringsOurWindowAboveAnother) {
  auto surface = std::make_shared<Surface>(200, 100, Pixel(220, 20, 20));
  Window({50, 50, 250, 150}, surface);
  ASSERT_TRUE(ShowsOnScreen(*surface, 50, 50));
  // Another program's window over ours, started again if the server turned it away.
  pid_t cover = -1;
  bool covered = false;
  for (int attempt = 0; attempt < 3 && !covered; ++attempt) {
    // The cover spans 400 by 300 pixels from the corner, which takes in our whole window at (50,
    // 50) to (250, 150).
    char* argv[] = {const_cast<char*>("xmessage"), const_cast<char*>("-geometry"),
                    const_cast<char*>("400x300+0+0"), const_cast<char*>("cover"), nullptr};
    ASSERT_EQ(::posix_spawnp(&cover, "xmessage", nullptr, nullptr, argv, environ), 0);
    bool ended = false;
    PumpUntil([&] {
      // A successful waitpid also reaps the child, so a cover that ended by itself must not be
      // killed or waited for again.
      ended = ::waitpid(cover, nullptr, WNOHANG) == cover;
      const Surface shot = Screenshot(*display_);
      // The empty check matters: OnScreen is false for a failed screenshot, which would otherwise
      // pass as covered.
      covered = !ended && !shot.pixels.empty() && !OnScreen(shot, *surface, 50, 50);
      return ended || covered;
    });
    // Time ran out with the cover running but not seen; it is ended before another is started.
    if (!ended && !covered) {
      ::kill(cover, SIGTERM);
      ::waitpid(cover, nullptr, 0);
    }
  }
  // Ends the cover however the test ends.
  struct Reaper {
    // Set to -1 when no cover is left to end. The check in the destructor matters, since kill with
    // -1 signals every process it may reach.
    pid_t pid;
    ~Reaper() {
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    }
  } reaper{covered ? cover : -1};
  if (covered) {
    // The program sleeps in WaitInput while the request comes from another thread (the instance
    // channel's): the window must come up before the wait's deadline, not when the wait ends.
    while (display_->WaitInput(GetTickCount()) == platform::WaitResult::Input) display_->NextInput();
    const std::thread::id waiting = std::this_thread::get_id();
    std::atomic<bool> raised = false;
    std::atomic<bool> done = false;
    std::atomic<bool> doneOnWaitingThread = false;
    std::thread watcher([&] {
      display_->PostRaiseRequest([&] {
        // Stored before `done`, so whoever sees `done` set also sees the right thread answer.
        doneOnWaitingThread = std::this_thread::get_id() == waiting;
        done = true;
      });
      // The watcher gives up after 1000 ms while the wait below may last 1500 ms, so a raise that
      // only happens when the wait runs out comes too late to count.
      const DWORD end = GetTickCount() + 1000;
      while (!raised && static_cast<std::int32_t>(GetTickCount() - end) < 0) {
        raised = OnScreen(Screenshot(*display_), *surface, 50, 50);
      }
    });
    const DWORD deadline = GetTickCount() + 1500;
    while (static_cast<std::int32_t>(GetTickCount() - deadline) < 0 && !raised) {
      // Waits for the whole remaining time, not in 50 ms slices as PumpUntil does, so the request
      // has to get through to a sleeping thread.
      display_->WaitInput(deadline);
      display_->NextInput();
    }
    // The watcher uses this block's locals by reference, so it has to finish before they go away.
    watcher.join();
    EXPECT_TRUE(raised) << "still covered 1 s after the raise request";
    EXPECT_TRUE(done) << "the request's callback never ran";
    EXPECT_TRUE(doneOnWaitingThread) << "the callback ran off the waiting thread";
  }
  ASSERT_TRUE(covered) << "the cover window never appeared";
}

TEST_F(SdlDisplayTest, ClipboardKeepsLatin1Text) {
  auto surface = std::make_shared<Surface>(20, 20);
  Window({0, 0, 20, 20}, surface);
  display_->SetClipboardText("0.25 \xE9t\xE9");
  EXPECT_EQ(display_->ClipboardText(), "0.25 \xE9t\xE9");
}

TEST_F(SdlDisplayTest, WaitingIdleUsesNoProcessor) {
  auto surface = std::make_shared<Surface>(50, 50, Pixel(0, 0, 255));
  Window({0, 0, 50, 50}, surface);
  ASSERT_TRUE(ShowsOnScreen(*surface, 0, 0));
  while (display_->WaitInput(GetTickCount()) == platform::WaitResult::Input) display_->NextInput();
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const DWORD deadline = GetTickCount() + 400;
  platform::WaitResult r;
  // A late event may end a wait early, so it is taken and the wait repeated until the deadline
  // itself ends it.
  do {
    r = display_->WaitInput(deadline);
    display_->NextInput();
  } while (r == platform::WaitResult::Input);
  EXPECT_EQ(r, platform::WaitResult::Timeout);
  EXPECT_GE(static_cast<std::int32_t>(GetTickCount() - deadline), 0) << "returned before the deadline";
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  // User and system time together, in milliseconds, for all threads of the process.
  auto ms = [](const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
  };
  // A busy loop would burn the whole 400 ms.
  EXPECT_LT(ms(after) - ms(before), 40.0);
}

}  // namespace
