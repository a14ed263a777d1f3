// The choice of the program's screen among the desktop's monitors (monitors.h).
#include "platform/display/sdl/monitors.h"

#include <algorithm>

namespace platform {

// Makes up to three passes and returns a copy of the first hit: a primary, a monitor covering (0,
// 0), then the first in the list. Each pass skips monitors without a positive width and height.
std::optional<MonitorArea> ProgramScreen(std::span<const MonitorArea> monitors) {
  const auto usable = [](const MonitorArea& m) { return m.width > 0 && m.height > 0; };
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [&](const MonitorArea& m) { return usable(m) && m.primary; });
  if (primary != monitors.end()) return *primary;
  const auto atOrigin = std::find_if(monitors.begin(), monitors.end(), [&](const MonitorArea& m) {
    // The far edge is excluded: x -1600 with width 1600 ends at 0 and does not cover it.
    return usable(m) && m.x <= 0 && 0 < m.x + m.width && m.y <= 0 && 0 < m.y + m.height;
  });
  if (atOrigin != monitors.end()) return *atOrigin;
  const auto first = std::find_if(monitors.begin(), monitors.end(), usable);
  if (first != monitors.end()) return *first;
  return std::nullopt;
}

}  // namespace platform
