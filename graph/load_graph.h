// The load graph inside the graph control: "Please Wait" while a run computes, the axes with their
// ticks, labels and titles, and the red load curve up to the last revealed generation. It draws
// straight into the control's device context from the experiment state; it keeps no picture.
#pragma once

#include <cstdint>

#include "platform/api/types.h"

using Rect = RECT;
using Point = POINT;

// full nonzero: clear, axes, curve through generations 0 to shownCount - 1.
// full zero: one step, the segment to generation shownCount, then shownCount + 1.
void DrawGraph(HWND graphWindow, std::int16_t full);

// The plot area inside a graph's client rectangle, leaving room for the labels and titles.
Rect PlotRectIn(Rect client);

// Clears the control and centres "Please Wait" in it.
void ShowPleaseWait(HWND graphWindow);

// Axes along the left and bottom edges of plotRect, with ticks, labels and titles. Leaves the
// device context's pen and font as it found them.
void DrawAxes(HDC dc, std::int16_t margin, Rect plotRect, std::int16_t xDivisions, float xMax,
              const char* xFormat, const char* xTitle, std::int16_t yDivisions, float yMax,
              const char* yFormat, const char* yTitle);

// Maps (xValue, yValue) into plotRect and draws the red segment from lastPoint to it; for
// xValue 0 it only moves lastPoint there.
void PlotPoint(HDC dc, Point& lastPoint, Rect plotRect, float xValue, float yValue, float xMax, float yMax);
