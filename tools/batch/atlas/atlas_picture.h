// The atlas drawn: for each crossover of the grid a map of the mean load over cull (rows, the
// first at the top) and mutation percentage (columns), one square a cell, coloured on one scale
// from 0 to the largest mean rounded up to a tenth, with the scale as a legend below. Drawn by our
// own drawing calls; writing it to a file is png_output.h's.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/surface.h"
#include "tools/batch/atlas/atlas_grid.h"

// `means` holds every cell's mean load in the order of the rows.
platform::Surface AtlasPicture(const AtlasArguments& arguments, std::span<const float> means);

// The top of the colour scale: the largest mean rounded up to a tenth, at least 0.1.
double AtlasScaleTop(std::span<const float> means);
// The pixel (0x00RRGGBB) of a load on the scale 0 to `top`, one of 256 steps.
std::uint32_t AtlasColour(double load, double top);

// Where a cell of the grid is drawn: its square's top-left pixel and side.
struct AtlasSquare {
  int x;
  int y;
  int side;
};
AtlasSquare AtlasCellSquare(const AtlasGrid& grid, std::int64_t index);
// The legend's colour bar: its left end, the width that spans 0 to the scale's top, and height.
AtlasSquare AtlasLegendBar(const AtlasGrid& grid, int& width);
