// The main window's layout, the one place it is written: its size and place on the screen, the
// controls, the two prompts and the graph, in client coordinates (right and bottom exclusive; the
// window has no frame, so the client area is the whole window). The program, the picture generator
// (tools/background), the tests and the end-to-end scripts (through tarnwick-layout) read it.
#pragma once

#include "graph/graph_size.h"

namespace layout {

struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
};

inline constexpr int kWindowWidth = 622;
inline constexpr int kWindowHeight = 321;
// The window's corner lies this far left of and above the screen's middle: about half the
// window, as the program has always placed it (a pixel right of and four below the exact centre).
inline constexpr int kCornerLeftOfMiddle = 310;
inline constexpr int kCornerAboveMiddle = 156;

// The controls sit at fixed offsets from the middle of the client area.
inline constexpr int kMiddleX = kWindowWidth / 2;
inline constexpr int kMiddleY = kWindowHeight / 2;
inline constexpr int kControlWidth = 80;
inline constexpr int kControlHeight = 25;

constexpr Box At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

inline constexpr Box kRateEntry = At(kMiddleX - 200, kMiddleY + 10, kControlWidth, kControlHeight);
inline constexpr Box kPlotButton = At(kMiddleX - 250, kMiddleY + 78, kControlWidth, kControlHeight);
inline constexpr Box kCloseButton = At(kMiddleX - 140, kMiddleY + 78, kControlWidth, kControlHeight);
inline constexpr Box kGraph = At(kMiddleX + 25, kMiddleY - 110, kGraphWidth, kGraphHeight);

// The two prompts, drawn over the picture left of the graph.
inline constexpr Box kFirstPrompt{50, 56, 250, 120};
inline constexpr Box kSecondPrompt{50, 126, 250, 200};

}  // namespace layout
