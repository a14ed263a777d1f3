// The layout's boxes as the window system's rectangles (main_layout.h itself stays free of the
// platform, for the end-to-end layout tool).
#pragma once

#include <cstdint>

#include "app/main_layout.h"
#include "platform/api/types.h"

namespace layout {

constexpr RECT RectOf(const Box& b) {
  return {static_cast<std::int16_t>(b.left), static_cast<std::int16_t>(b.top),
          static_cast<std::int16_t>(b.right), static_cast<std::int16_t>(b.bottom)};
}

}  // namespace layout
