// Which monitor the program's screen is when the desktop has several: the program places its
// windows by the screen's size alone, so its screen is the primary monitor, and the backend moves
// every window by that monitor's origin. Pure, so tests cover layouts no test server can make.
#pragma once

#include <optional>
#include <span>

namespace platform {

struct MonitorArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool primary = false;
};

// The primary monitor; without one marked, the monitor at the desktop's origin, else the first.
// Empty for no monitors.
std::optional<MonitorArea> ProgramScreen(std::span<const MonitorArea> monitors);

}  // namespace platform
