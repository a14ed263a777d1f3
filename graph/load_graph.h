// The load graph inside the graph control: "Please Wait" while a run computes, the axes with their
// ticks, labels and titles, and the red load curve up to the last revealed generation. It draws
// straight into the control's device context from the experiment state; it keeps no picture. The
// drawing itself, over any device context, is graph_drawing.h's.
#pragma once

#include <cstdint>

#include "graph/graph_drawing.h"
#include "platform/api/types.h"

// full nonzero: clear, axes, curve through generations 0 to shownCount - 1.
// full zero: one step, the segment to generation shownCount, then shownCount + 1.
void DrawGraph(HWND graphWindow, std::int16_t full);

// Clears the control and centres "Please Wait" in it.
void ShowPleaseWait(HWND graphWindow);
