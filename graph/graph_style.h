// The load graph's look, the one place it is written: where the plot area sits in the graph's
// client area, the two axes' description and the curve's pen. The program's graph, the batch
// command's pictures, the tests and the end-to-end scripts (through tarnwick-e2e-layout) read it.
#pragma once

#include <cstdint>

#include "platform/api/lines.h"
#include "platform/api/types.h"
#include "sim/model_sizes.h"

// One axis: its tick divisions, the value at its far end, the labels' format and its title.
struct AxisStyle {
  std::int16_t divisions;
  float max;
  const char* format;
  const char* title;
};

struct CurvePen {
  std::int16_t style;
  std::int16_t width;
  COLORREF colour;
};

struct GraphStyle {
  // The plot area is the client area less these, leaving room for the labels and titles.
  std::int16_t leftInset, topInset, rightInset, bottomInset;
  // How far the titles stand from the axes; the axis font's height follows from it.
  std::int16_t margin;
  AxisStyle x;
  AxisStyle y;
  CurvePen curve;
};

// The program's graph: generations 0 to 100 across, loads 0 to 1 up, a red curve 2 pixels wide.
inline constexpr GraphStyle kGraphStyle{
    .leftInset = 37,
    .topInset = 20,
    .rightInset = 28,
    .bottomInset = 35,
    .margin = 35,
    .x = {.divisions = 5, .max = generationCount, .format = "%1.0f", .title = "Generation"},
    .y = {.divisions = 5, .max = 1.0f, .format = "%1.1f", .title = "Load"},
    .curve = {.style = PS_SOLID, .width = 2, .colour = RGB(255, 0, 0)},
};

// The plot area inside a graph's client rectangle.
constexpr RECT PlotRectIn(RECT client, const GraphStyle& style = kGraphStyle) {
  return RECT{static_cast<std::int16_t>(client.left + style.leftInset),
              static_cast<std::int16_t>(client.top + style.topInset),
              static_cast<std::int16_t>(client.right - style.rightInset),
              static_cast<std::int16_t>(client.bottom - style.bottomInset)};
}
