// Where the main window puts its prompts and controls over the picture (client coordinates, right
// and bottom exclusive), and the quiet panels the picture lays under them.
#pragma once

namespace background {

struct Box {
  int left, top, right, bottom;
};

inline constexpr int kWidth = 622;
inline constexpr int kHeight = 321;

inline constexpr Box kPrompts{50, 56, 250, 200};
inline constexpr Box kRateEntry{111, 170, 191, 195};
inline constexpr Box kPlotButton{61, 238, 141, 263};
inline constexpr Box kCloseButton{171, 238, 251, 263};
inline constexpr Box kGraph{336, 50, 592, 270};

// The light card under the prompts and the controls, and the mat round the graph.
inline constexpr Box kCard{34, 44, 274, 280};
inline constexpr Box kMat{326, 40, 602, 280};
// The dark edge that shows where a borderless window ends.
inline constexpr int kFrameWidth = 3;

}  // namespace background
