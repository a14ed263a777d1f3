// tarnwick-sim plot against the program itself: the PNG's pixels equal, one for one, those of a
// real "static" white-rectangle graph control on the headless display after the experiment run
// for the same rate and clock, and the whole reveal, tick by tick, as the program drives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/graph_control_host.h"
#include "experiment/experiment_state.h"
#include "experiment/rate_text.h"
#include "experiment/run_experiment.h"
#include "graph/load_graph.h"
#include "platform/api/platform.h"
#include "platform/controls/startup.h"
#include "platform/window/screenshot.h"
#include "tools/batch/batch_test_support.h"

namespace batch_testing {
namespace {

class ProgramGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = std::make_unique<app::GraphControlHost>();
    graph = control_->Graph();
    TheExperiment() = ExperimentState{};
  }
  void TearDown() override {
    control_.reset();
    TheExperiment() = ExperimentState{};
  }

  // Plot clicked with `rate` typed at a clock whose low 16 bits are `seed`, then every reveal tick.
  void PlotAndReveal(const std::string& rate, std::uint16_t seed) {
    TheExperiment().rate = ParseRateText(rate).value();
    // Only the clock's low 16 bits seed the run: the higher ones must not matter.
    platform::UseVirtualClock(0x00370000u + seed);
    ShowPleaseWait(graph);
    RunExperiment(TheExperiment().rate);
    TheExperiment().shownCount = 1;
    DrawGraph(graph, 1);
    while (TheExperiment().shownCount < 100) DrawGraph(graph, 0);
  }

  // The control has no frame: its window is its client area.
  platform::Surface Control() const { return platform::CaptureWindow(graph); }

  std::unique_ptr<app::GraphControlHost> control_;
  HWND graph = 0;
};

struct PlotCase {
  std::string rate;
  std::uint16_t seed;
};

TEST_F(ProgramGraph, PlotsPixelsEqualTheGraphControlAfterTheWholeReveal) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  for (const PlotCase& c : {PlotCase{"0.1", 4242}, PlotCase{"0.29", 0}, PlotCase{"0.75", 65535},
                            PlotCase{"1", 7}, PlotCase{"0", 12}}) {
    SCOPED_TRACE(c.rate + " seed " + std::to_string(c.seed));
    const std::string path = folder + "plot.png";
    const Result result = Sim({"plot", "--rate", c.rate, "--seed", std::to_string(c.seed), "--out", path});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const platform::Surface plotted = ReadPngFile(path);
    ASSERT_EQ(plotted.width, kGraphWidth);
    ASSERT_EQ(plotted.height, kGraphHeight);

    PlotAndReveal(c.rate, c.seed);
    const platform::Surface shown = Control();
    int differing = 0;
    int red = 0;
    int labels = 0;
    for (int y = 0; y < kGraphHeight; ++y) {
      for (int x = 0; x < kGraphWidth; ++x) {
        differing += shown.At(x, y) != plotted.At(x, y);
        red += shown.At(x, y) == kCurve;
        labels += x < 32 && shown.At(x, y) != kWhite;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(red, 150) << "a whole curve";
    EXPECT_GT(labels, 50) << "the y labels and title";
  }
}

TEST_F(ProgramGraph, AnotherSeedDrawsAnotherCurve) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  ASSERT_EQ(Sim({"plot", "--rate", "0.2", "--seed", "100", "--out", folder + "p.png"}).status, 0);
  PlotAndReveal("0.2", 101);
  const platform::Surface shown = Control();
  const platform::Surface plotted = ReadPngFile(folder + "p.png");
  int differing = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != plotted.pixels[i];
  EXPECT_GT(differing, 20) << "the comparison above would see a wrong seed";
}

}  // namespace
}  // namespace batch_testing
