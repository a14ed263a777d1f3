// The icon's shapes in the 48 x 48 square's own units (one pixel each in the PNG, the user units of
// the SVG). Both drawings read these numbers, so the two renditions keep to one design.
#pragma once

#include <vector>

namespace background::icon {

struct Point {
  double x, y;
};

struct Rect {
  double left, top, right, bottom;
};

inline constexpr int kSize = 48;

// The graph's own colours (the picture's are colours.h's): a white bed, dark axes, the red pen.
inline constexpr unsigned kBedFill = 0xFFFFFF;
inline constexpr unsigned kAxisColour = 0x1D2B30;
inline constexpr unsigned kCurveColour = 0xE0261C;

// The tile: the window's pale field inside its dark frame, with rounded corners; clear outside.
inline constexpr Rect kTile{2, 2, 46, 46};
inline constexpr double kTileRadius = 8;
inline constexpr double kFrameWidth = 2;

// The white graph bed on the field, with the light edge the window's graph has.
inline constexpr Rect kBed{7, 7, 41, 41};
inline constexpr double kBedRadius = 3;

// The axes: solid bars meeting at the origin's corner, on whole pixels so they stay crisp.
inline constexpr Rect kYAxis{11, 10, 13, 37};
inline constexpr Rect kXAxis{11, 35, 38, 37};
// Ticks under the x axis and left of the y axis.
inline constexpr Rect kTicks[] = {
    {19, 37, 20, 39}, {26, 37, 27, 39}, {33, 37, 34, 39}, {9, 27, 11, 28}, {9, 19, 11, 20}};

// The load curve: from the origin it rises steeply and levels off, as the genetic load does when
// mutation and selection come to balance. A round-capped stroke, with a faint wash under it.
inline constexpr Point kCurveStart{13, 34};
inline constexpr Point kCurveEnd{38, 14};
inline constexpr double kCurveWidth = 2.6;
inline constexpr double kWashOpacity = 0.18;
std::vector<Point> CurvePoints();
// The wash under the curve: the curve closed down to the x axis.
std::vector<Point> WashPoints(const std::vector<Point>& curve);

}  // namespace background::icon
