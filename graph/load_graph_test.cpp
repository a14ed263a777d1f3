// The graph control as the program drives it: full redraws and reveal steps from the experiment
// state, "Please Wait", and nothing left behind, checked on the pixels of a headless window.
#include "graph/load_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "experiment/experiment_state.h"
#include "graph/graph_test_support.h"
#include "platform/api/platform.h"
#include "platform/display/headless.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_system.h"
#include "sim/model_sizes.h"

namespace graph::testing {
namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A series that climbs from 0 to about 0.6 and wobbles, so segments go up, down and level.
LoadSeries WobblySeries() {
  LoadSeries series{};
  for (int g = 0; g < generationCount; ++g)
    series[g] = static_cast<float>(0.6 * (1.0 - std::exp(-g / 15.0)) + 0.05 * std::sin(g));
  series[0] = 1.52587890625e-05f;
  return series;
}

class GraphControl : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock(0);
    platform::ResetWindowSystem();
    platform::SetCurrentDisplay(std::make_unique<platform::HeadlessDisplay>(800, 600));
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "GraphHost";
    RegisterClass(&wc);
    // Stands in for the white-rectangle control: a class whose background is white.
    wc.lpszClassName = "GraphArea";
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    RegisterClass(&wc);
    // A host of the tests' own, the graph set in from its corner: where the program puts the
    // control is the main window's business.
    host = CreateWindow("GraphHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, kGraphWidth + 60, kGraphHeight + 40,
                        0, 0, 0, nullptr);
    graph = CreateWindow("GraphArea", "", WS_CHILD | WS_VISIBLE, 30, 20, kGraphWidth, kGraphHeight, host,
                         1002, 0, nullptr);
    TheExperiment() = ExperimentState{};
    TheExperiment().loadSeries = WobblySeries();
  }
  void TearDown() override {
    platform::ResetWindowSystem();
    platform::SetCurrentDisplay(nullptr);
    platform::UseRealClock();
    TheExperiment() = ExperimentState{};
  }

  // The graph control's pixels.
  // The control has no frame: its window is its client area.
  platform::Surface Picture() const { return platform::CaptureWindow(graph); }
  int RedPixels() const { return CountPixels(Picture(), Rect{0, 0, kGraphWidth, kGraphHeight}, kCurve); }
  // Red pixels right of column x.
  int RedPixelsFrom(int x) const {
    return CountPixels(Picture(), Rect{static_cast<std::int16_t>(x), 0, kGraphWidth, kGraphHeight}, kCurve);
  }

  HWND host = 0;
  HWND graph = 0;
};

TEST_F(GraphControl, NothingRevealedLeavesItWhite) {
  // Scribble first, so the full redraw has something to clear.
  const HDC dc = GetDC(graph);
  RECT all{0, 0, kGraphWidth, kGraphHeight};
  FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
  ReleaseDC(graph, dc);

  DrawGraph(graph, 1);
  EXPECT_EQ(InkBounds(Picture(), Rect{0, 0, kGraphWidth, kGraphHeight}), Rect{});
  EXPECT_EQ(TheExperiment().shownCount, 0);
}

TEST_F(GraphControl, OneGenerationShowsTheAxesAndNoCurve) {
  TheExperiment().shownCount = 1;
  DrawGraph(graph, 1);
  const platform::Surface picture = Picture();
  EXPECT_EQ(picture.At(37, 100), kBlack);
  EXPECT_EQ(picture.At(150, 185), kBlack);
  EXPECT_EQ(RedPixels(), 0);
  EXPECT_EQ(TheExperiment().lastPoint, (Point{37, 185}));
  EXPECT_EQ(TheExperiment().shownCount, 1);
}

TEST_F(GraphControl, FullRedrawDrawsExactlyTheRevealedGenerations) {
  TheExperiment().shownCount = 51;  // generations 0 to 50
  DrawGraph(graph, 1);
  EXPECT_GT(RedPixels(), 100);
  EXPECT_EQ(RedPixelsFrom(134), 0) << "nothing right of generation 50 at x = 132";
  const LoadSeries& series = TheExperiment().loadSeries;
  EXPECT_EQ(TheExperiment().lastPoint,
            (Point{132, static_cast<std::int16_t>(185 - static_cast<int>(165.0L * series[50]))}));
  EXPECT_EQ(TheExperiment().shownCount, 51);
}

TEST_F(GraphControl, EachStepAddsOneSegmentAndAdvances) {
  TheExperiment().shownCount = 1;
  DrawGraph(graph, 1);
  DrawGraph(graph, 0);
  EXPECT_EQ(TheExperiment().shownCount, 2);
  EXPECT_GT(RedPixels(), 0);
  EXPECT_EQ(RedPixelsFrom(40), 0) << "only the segment to generation 1 at x = 38";
  DrawGraph(graph, 0);
  EXPECT_EQ(TheExperiment().shownCount, 3);
  EXPECT_EQ(RedPixelsFrom(42), 0) << "then the one to generation 2 at x = 40";
  EXPECT_GT(RedPixelsFrom(39), 0);
}

TEST_F(GraphControl, ARevealStepByStepEqualsOneFullRedrawAndLeavesNoObjects) {
  TheExperiment().shownCount = 1;
  DrawGraph(graph, 1);
  const int objects = LivePensAndFonts();
  for (int tick = 1; tick < generationCount; ++tick) DrawGraph(graph, 0);
  EXPECT_EQ(TheExperiment().shownCount, generationCount);
  EXPECT_EQ(LivePensAndFonts(), objects);
  const platform::Surface stepped = Picture();

  DrawGraph(graph, 1);
  EXPECT_EQ(Picture().pixels, stepped.pixels);
  DrawGraph(graph, 1);
  EXPECT_EQ(Picture().pixels, stepped.pixels) << "two full redraws in a row";
  EXPECT_EQ(LivePensAndFonts(), objects);
  EXPECT_EQ(TheExperiment().lastPoint.x, 226);
}

TEST_F(GraphControl, NoWindowChangesNothing) {
  TheExperiment().shownCount = 7;
  DrawGraph(0, 0);
  DrawGraph(0, 1);
  ShowPleaseWait(0);
  EXPECT_EQ(TheExperiment().shownCount, 7);
  EXPECT_EQ(InkBounds(Picture(), Rect{0, 0, kGraphWidth, kGraphHeight}), Rect{});
}

TEST_F(GraphControl, PleaseWaitClearsTheCurveAndStandsInTheMiddle) {
  TheExperiment().shownCount = generationCount;
  DrawGraph(graph, 1);
  ShowPleaseWait(graph);
  EXPECT_EQ(RedPixels(), 0);
  const Rect ink = InkBounds(Picture(), Rect{0, 0, kGraphWidth, kGraphHeight});
  ASSERT_GT(ink.right, 0);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, kGraphWidth / 2.0, 2.0);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kGraphHeight / 2.0, 3.0);
  EXPECT_GT(ink.right - ink.left, 50) << "one line of text";
  EXPECT_LT(ink.bottom - ink.top, 20);
}

}  // namespace
}  // namespace graph::testing
