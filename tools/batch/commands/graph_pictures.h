// The pictures the batch command writes, all drawn by the program's own graph code and style
// (graph_drawing.h) on a white surface the size of the program's graph control. Writing them to
// files is png_output.h's.
#pragma once

#include <span>

#include "graph/graph_size.h"
#include "graph/graph_style.h"
#include "platform/gdi/surface.h"
#include "sim/load_series.h"
#include "sim/model_sizes.h"

inline constexpr int kGraphPictureWidth = kGraphWidth;
inline constexpr int kGraphPictureHeight = kGraphHeight;

// The graph as the program shows it once all 100 generations of `series` are revealed.
platform::Surface ProgramGraphPicture(const LoadSeries& series);

// How the x axis of a band picture is labelled; its points are placed as generations 0 to 100.
inline constexpr AxisStyle kGenerationAxis = kGraphStyle.x;
// In whole percent: the graph code labels an axis that ends at 1.0 with "-0.0" at its origin.
inline constexpr AxisStyle kMutationPercentAxis{kGraphStyle.x.divisions, hundredPercent, kGraphStyle.x.format,
                                                "Mutation percent"};

// A shaded band from `low` to `high` with the red curve `line` over it, point i at the x of
// generation i; the three spans have the same length, at most 101.
platform::Surface BandGraphPicture(const AxisStyle& axis, std::span<const float> low,
                                   std::span<const float> line, std::span<const float> high);
