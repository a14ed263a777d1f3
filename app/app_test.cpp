// The whole program on the headless display: where its window and controls sit, what the first
// paint shows, and a user's road through Plot, the reveal, a refused rate, a second Plot, a
// repaint and Close.
#include <gtest/gtest.h>

#include <string>

#include "app/headless_run.h"
#include "app/layout_rect.h"
#include "app/main_window.h"
#include "experiment/experiment_state.h"
#include "graph/graph_style.h"
#include "picture/dib.h"
#include "platform/controls/message_box.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/test_surface.h"
#include "platform/window/window_system.h"

namespace app::testing {
namespace {

using layout::RectOf;
using platform::testing::kBlack;
using platform::testing::kWhite;
// A captured window starts at the window's own corner, and the window has no frame, so client
// coordinates such as these index a capture directly.
constexpr RECT kGraphArea = RectOf(layout::kGraph);
constexpr std::int16_t kWidth = layout::kWindowWidth;
constexpr std::int16_t kHeight = layout::kWindowHeight;

// Gives the child's place relative to the parent's outer corner, which equals client coordinates
// only because this window has no frame. The casts are needed because subtracting 16-bit values
// yields int, which braces won't narrow.
RECT ClientRectOf(HWND parent, HWND child) {
  RECT outer{};
  RECT inner{};
  GetWindowRect(parent, &outer);
  GetWindowRect(child, &inner);
  return RECT{static_cast<std::int16_t>(inner.left - outer.left),
              static_cast<std::int16_t>(inner.top - outer.top),
              static_cast<std::int16_t>(inner.right - outer.left),
              static_cast<std::int16_t>(inner.bottom - outer.top)};
}

// Right and bottom are exclusive, as in the layout, and each bool from `pick` adds 0 or 1. The
// area must lie within the surface.
int Count(const platform::Surface& s, RECT area, bool (*pick)(std::uint32_t)) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += pick(s.At(x, y));
  return n;
}
// An exact match: a pixel even slightly off the curve's colour is not counted.
bool IsCurve(std::uint32_t p) { return p == platform::testing::PixelOf(kGraphStyle.curve.colour); }
bool IsNotWhite(std::uint32_t p) { return p != kWhite; }
// Sums the three colour channels, so their order doesn't matter: 40, 40, 40 gives 120 and is dark,
// while 60, 60, 60 gives 180 and is not.
bool IsDark(std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 150; }

// The graph's own pixels, out of a capture of the main window.
std::uint32_t GraphPixel(const platform::Surface& s, int x, int y) {
  return s.At(kGraphArea.left + x, kGraphArea.top + y);
}

std::string Text(HWND hwnd) {
  char buffer[64] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

// The reveal timer's period: one more generation each 60 ms.
constexpr DWORD kTickMs = 60;

// The first step of a user's road: type `rate` into the empty field, click Plot, and let `ticks`
// reveal ticks pass.
void Plot(ProgramRun& run, std::string rate, int ticks) {
  // The step runs after this function has returned, so `rate` and `ticks` are copied, while `run`
  // must outlive the step.
  run.Then([&run, rate, ticks] {
    run.Type(rate);
    run.ClickControl(IDC_PLOT);
    // Plot itself leaves shownCount at 1 and each tick adds one until all are shown, so 10 ticks
    // end at 11.
    if (ticks > 0) run.Wait(kTickMs * static_cast<DWORD>(ticks));
  });
}

// Plots another rate the way a user does: select everything in the field, type over it, click Plot.
void Replot(ProgramRun& run, const std::string& rate) {
  // Unlike Plot, this queues no step but sends its input at once, so it belongs inside a step. The
  // click comes first because typing goes to whatever holds the focus.
  run.ClickControl(IDC_RATE);
  run.screen().Key('A', false, true);
  run.Type(rate);
  run.ClickControl(IDC_PLOT);
}

// True when repainting the whole window now draws exactly what it shows.
bool RepaintDrawsWhatIsShown(ProgramRun& run) {
  const platform::Surface shown = run.Capture();
  InvalidateRect(run.Main(), nullptr, TRUE);
  // Paints before returning, so no reveal tick comes between the two captures to change the
  // picture.
  UpdateWindow(run.Main());
  return run.Capture().pixels == shown.pixels;
}

// The program on the usual screen, and the experiment it shows: each test queues a user's steps
// with run.Then, ending with Close, and runs them.
class Program : public ::testing::Test {
 protected:
  ProgramRun run;
  // ProgramRun's constructor resets this same object, so each test starts from a fresh experiment
  // and then sees the program's changes through the reference.
  ExperimentState& state = TheExperiment();
};

struct Screen {
  std::int16_t width;
  std::int16_t height;
  RECT window;
};

TEST(ProgramOnScreens, WindowIsCentredAndControlsTakeTheirPlaces) {
  // The corner is the screen's middle less 310 and 156: for 640 x 480 that is 320 - 310 = 10 and
  // 240 - 156 = 84, and adding 622 x 321 gives 632 and 405.
  const Screen screens[] = {
      {640, 480, {10, 84, 632, 405}}, {800, 600, {90, 144, 712, 465}}, {1024, 768, {202, 228, 824, 549}}};
  for (const Screen& screen : screens) {
    ProgramRun run(screen.width, screen.height);
    run.Then([&] {
      RECT window{};
      GetWindowRect(run.Main(), &window);
      EXPECT_EQ(window, screen.window) << screen.width << " x " << screen.height;
      RECT client{};
      GetClientRect(run.Main(), &client);
      EXPECT_EQ(client, (RECT{0, 0, kWidth, kHeight}));
      EXPECT_EQ(ClientRectOf(run.Main(), run.Control(IDC_RATE)), RectOf(layout::kRateEntry));
      EXPECT_EQ(ClientRectOf(run.Main(), run.Control(IDC_PLOT)), RectOf(layout::kPlotButton));
      EXPECT_EQ(ClientRectOf(run.Main(), run.Control(IDC_CLOSE)), RectOf(layout::kCloseButton));
      EXPECT_EQ(ClientRectOf(run.Main(), run.Control(IDC_GRAPH)), kGraphArea);
      EXPECT_EQ(GetFocus(), run.Control(IDC_RATE));
      const auto* native = run.screen().Find(platform::NativeWindowOf(run.Main()));
      // A failed ASSERT leaves only this step. Close is then never clicked, and the exit status
      // check below fails as well.
      ASSERT_NE(native, nullptr);
      EXPECT_TRUE(native->keptAbove) << "system-modal: above every other window";
      EXPECT_TRUE(native->popup) << "no frame of the desktop's own";
      run.ClickControl(IDC_CLOSE);
    });
    EXPECT_EQ(run.Run(), 0);
  }
}

TEST_F(Program, FirstPaintShowsThePicturePromptsAndAWhiteGraph) {
  run.Then([&] {
    const platform::Surface shown = run.Capture();
    ASSERT_EQ(shown.width, kWidth);
    // The paint handler calls DrawGraph even before any Plot, so this also checks that it draws
    // nothing while shownCount is 0.
    EXPECT_EQ(Count(shown, kGraphArea, IsNotWhite), 0) << "no axes before the first Plot";
    EXPECT_GT(Count(shown, RectOf(layout::kFirstPrompt), IsDark), 100) << "the first prompt";
    EXPECT_GT(Count(shown, RectOf(layout::kSecondPrompt), IsDark), 60) << "the second prompt";

    // Away from the prompts and controls the window is the picture itself.
    auto picture = std::make_shared<platform::Surface>(kWidth, kHeight);
    const HDC dc = platform::CreateSurfaceDC(picture, POINT{0, 0}, RECT{0, 0, kWidth, kHeight});
    backgroundDib.Paint(dc);
    platform::DeleteSurfaceDC(dc);
    // Columns 260 to 329 are clear of everything drawn over the picture: the prompts end at 250,
    // the Close button at 251, and the graph starts at 336.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 260; x < 330; ++x) differing += shown.At(x, y) != picture->At(x, y);
    EXPECT_EQ(differing, 0);
    run.ClickControl(IDC_CLOSE);
  });
  EXPECT_EQ(run.Run(), 0);
}

TEST_F(Program, PlotRevealsOneGenerationATickAndTheLastTickStopsTheTimer) {
  platform::Surface revealed;
  Plot(run, "0.1", 0);
  run.Then([&] {
    EXPECT_FLOAT_EQ(state.rate, 0.1f);
    // One generation is a single point, so there is no segment to draw until the first tick.
    EXPECT_EQ(state.shownCount, 1);
    const platform::Surface shown = run.Capture();
    EXPECT_EQ(GraphPixel(shown, 37, 100), kBlack) << "axes";
    EXPECT_EQ(Count(shown, kGraphArea, IsCurve), 0) << "no curve yet";
    EXPECT_EQ(Text(run.Control(IDC_RATE)), "0.1");
    run.Wait(kTickMs);
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 2);
    EXPECT_GT(Count(run.Capture(), kGraphArea, IsCurve), 0);
    // 2 shown plus 98 ticks makes 100, with the timer still running.
    run.Wait(kTickMs * 98);
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 100);
    // The cast drops the fraction before the subtraction: a load of 0.5 gives 82.5, then 82, so y
    // is 103. A load of 0 sits at 185.
    EXPECT_EQ(state.lastPoint.x, 226);
    EXPECT_EQ(state.lastPoint.y,
              static_cast<std::int16_t>(185 - static_cast<int>(165.0L * state.loadSeries[99])));
    revealed = run.Capture();
    // This tick finds shownCount already at the limit, so it stops the timer and draws nothing.
    run.Wait(kTickMs);  // the hundredth tick
  });
  run.Then([&] {
    // KillTimer returns FALSE when there is no such timer left to stop.
    EXPECT_FALSE(KillTimer(run.Main(), IDT_REVEAL)) << "the hundredth tick stopped the reveal timer";
    // A repaint of the finished graph shows exactly what the reveal drew.
    InvalidateRect(run.Main(), nullptr, TRUE);
    run.Wait(600);
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 100);
    EXPECT_EQ(run.Capture().pixels, revealed.pixels);
    run.ClickControl(IDC_CLOSE);
  });
  EXPECT_EQ(run.Run(), 0);
}

TEST_F(Program, RefusedRateShowsTheBoxAndLeavesTheRevealGoingOn) {
  std::string caption;
  HWND boxOwner = 0;
  // The handler runs while the box is up, and its Enter key dismisses the box so that the refused
  // Plot can return.
  platform::OnMessageBox([&](HWND box, HWND owner) {
    caption = Text(box);
    boxOwner = owner;
    run.screen().Key(VK_RETURN);
  });
  Plot(run, "0.5", 10);
  LoadSeries before{};
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 11);
    before = state.loadSeries;
    Replot(run, "1.5");
  });
  run.Then([&] {
    EXPECT_EQ(caption, "Range Error");
    EXPECT_EQ(boxOwner, run.Main());
    EXPECT_EQ(Text(run.Control(IDC_RATE)), "1.5") << "the field stays as typed";
    // ParseRate is handed the address of state.rate itself, so this checks that a refused entry
    // doesn't overwrite the rate in use.
    EXPECT_FLOAT_EQ(state.rate, 0.5f);
    EXPECT_EQ(state.loadSeries, before);
    // Ticks may pass during the typing and while the box is up, so the later check counts from
    // this value rather than from a fixed number.
    const int shown = state.shownCount;
    EXPECT_GE(shown, 11);
    run.Wait(kTickMs * 5);
    // Queued from within a step, this runs after the wait above. `shown` is copied because it is
    // gone by then.
    run.Then([&, shown] {
      EXPECT_EQ(state.shownCount, shown + 5) << "the reveal goes on";
      run.ClickControl(IDC_CLOSE);
    });
  });
  EXPECT_EQ(run.Run(), 0);
  // The handler refers to this test's locals, so it is removed before they go out of scope.
  platform::OnMessageBox(nullptr);
}

TEST_F(Program, SecondPlotRestartsTheRevealWithOneTimer) {
  LoadSeries first{};
  Plot(run, "0.1", 30);
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 31);
    first = state.loadSeries;
    Replot(run, "0.9");
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 1);
    EXPECT_NE(state.loadSeries, first);
    EXPECT_EQ(Count(run.Capture(), kGraphArea, IsCurve), 0) << "the old curve is gone";
    // One timer takes the count from 1 to 4 in three periods; a second one running beside it would
    // take it to 7.
    run.Wait(kTickMs * 3);
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 4) << "one tick each 60 ms, not two";
    run.ClickControl(IDC_CLOSE);
  });
  EXPECT_EQ(run.Run(), 0);
}

TEST_F(Program, RepaintMidRevealNeitherLosesNorRepeatsASegment) {
  Plot(run, "0.3", 40);
  run.Then([&] {
    EXPECT_TRUE(RepaintDrawsWhatIsShown(run));
    // The repaint redraws what is shown without advancing the reveal: 1 from Plot plus 40 ticks is
    // still 41.
    EXPECT_EQ(state.shownCount, 41);
    run.Wait(kTickMs * 59);
  });
  run.Then([&] {
    EXPECT_EQ(state.shownCount, 100);
    // The window now holds segments drawn tick by tick on top of a repaint, so a lost or misplaced
    // one would differ from this full redraw.
    EXPECT_TRUE(RepaintDrawsWhatIsShown(run));
    run.ClickControl(IDC_CLOSE);
  });
  EXPECT_EQ(run.Run(), 0);
}

TEST_F(Program, EnterDoesNotPlotAndTabDoesNotMoveTheFocus) {
  run.Then([&] {
    run.Type("0.5");
    run.screen().Key(VK_RETURN);
    run.screen().Key(VK_TAB);
  });
  run.Then([&] {
    // A Plot would have set this to 1, even though the Plot button has the default button's style.
    EXPECT_EQ(state.shownCount, 0);
    EXPECT_EQ(GetFocus(), run.Control(IDC_RATE));
    EXPECT_EQ(Text(run.Control(IDC_RATE)), "0.5");
    run.ClickControl(IDC_CLOSE);
  });
  EXPECT_EQ(run.Run(), 0);
}

}  // namespace
}  // namespace app::testing
