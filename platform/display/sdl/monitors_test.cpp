// The program's screen among several monitors: the primary one, its origin included, so the main
// window (placed by the screen's size alone) lands centred on it.
#include "platform/display/sdl/monitors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::MonitorArea;
using platform::ProgramScreen;

TEST(ProgramScreen, IsThePrimaryMonitorWithItsOrigin) {
  const struct {
    const char* what;
    std::vector<MonitorArea> monitors;
    MonitorArea expected;
  } cases[] = {
      {"one monitor", {{0, 0, 1024, 768, true}}, {0, 0, 1024, 768, true}},
      {"primary on the right",
       {{0, 0, 1920, 1080, false}, {1920, 0, 1280, 1024, true}},
       {1920, 0, 1280, 1024, true}},
      {"primary below and left of the origin",
       {{0, 0, 1920, 1080, false}, {-1600, 1080, 1600, 900, true}},
       {-1600, 1080, 1600, 900, true}},
      {"no primary: the one at the desktop's origin",
       {{1920, 0, 1280, 1024, false}, {0, 0, 1920, 1080, false}},
       {0, 0, 1920, 1080, false}},
      {"no primary, none at the origin: the first",
       {{100, 0, 800, 600, false}, {900, 0, 800, 600, false}},
       {100, 0, 800, 600, false}},
      {"a primary of no size is passed over",
       {{0, 0, 0, 0, true}, {0, 0, 1024, 768, false}},
       {0, 0, 1024, 768, false}},
  };
  for (const auto& c : cases) {
    const auto screen = ProgramScreen(c.monitors);
    ASSERT_TRUE(screen.has_value()) << c.what;
    EXPECT_EQ(screen->x, c.expected.x) << c.what;
    EXPECT_EQ(screen->y, c.expected.y) << c.what;
    EXPECT_EQ(screen->width, c.expected.width) << c.what;
    EXPECT_EQ(screen->height, c.expected.height) << c.what;

    // A window of the test's own, 400 x 300 at (w/2 - 200, h/2 - 150) of the screen, moved by its
    // origin: its centre is the primary monitor's, to the pixel the halving allows.
    const int left = screen->x + screen->width / 2 - 200;
    const int top = screen->y + screen->height / 2 - 150;
    EXPECT_NEAR(left + 200, c.expected.x + c.expected.width / 2.0, 1.0) << c.what;
    EXPECT_NEAR(top + 150, c.expected.y + c.expected.height / 2.0, 1.0) << c.what;
  }
}

TEST(ProgramScreen, NoMonitorsGivesNone) {
  EXPECT_FALSE(ProgramScreen({}).has_value());
  const std::vector<MonitorArea> empty = {{0, 0, 0, 0, true}};
  EXPECT_FALSE(ProgramScreen(empty).has_value());
}

}  // namespace
