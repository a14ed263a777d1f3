// The main window's layout as the picture sees it (app/main_layout.h holds it), and the quiet panels
// the picture lays under the prompts, the controls and the graph.
#pragma once

#include "app/main_layout.h"

namespace background {

using layout::Box;

inline constexpr int kWidth = layout::kWindowWidth;
inline constexpr int kHeight = layout::kWindowHeight;

// Both prompts, one above the other.
inline constexpr Box kPrompts{layout::kFirstPrompt.left, layout::kFirstPrompt.top,
                              layout::kSecondPrompt.right, layout::kSecondPrompt.bottom};
inline constexpr Box kRateEntry = layout::kRateEntry;
inline constexpr Box kPlotButton = layout::kPlotButton;
inline constexpr Box kCloseButton = layout::kCloseButton;
inline constexpr Box kGraph = layout::kGraph;

// The light card under the prompts and the controls, and the mat round the graph.
inline constexpr Box kCard{34, 44, 274, 280};
inline constexpr Box kMat{326, 40, 602, 280};
// The dark edge that shows where a borderless window ends.
inline constexpr int kFrameWidth = 3;

}  // namespace background
