// The icon as SVG: the raster's layers in the same order, each as the shape it stands for. Numbers
// are written with two decimals at most, so the text is the same on every machine.
#include <cstdio>
#include <string>

#include "tools/background/colours.h"
#include "tools/background/icon/icon.h"
#include "tools/background/icon/icon_shapes.h"

namespace background {
namespace {

using icon::Rect;

// Two decimals, then trailing zeros and a bare point trimmed: 2.60 becomes 2.6 and 46.00 becomes
// 46. The point stops the loop, so the zero of 10 survives.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and trims to -0.
  return s == "-0" ? "0" : s;
}

// The mask limits the value to six digits, which with '#' and the terminator exactly fill the 8
// bytes.
std::string HexColour(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", v & 0xFFFFFF);
  return text;
}

// A rectangle `inset` inside `r`, its corners rounded by `radius`, with the given paint.
std::string RectElement(const Rect& r, double inset, double radius, const std::string& paint) {
  // The size loses the inset on both sides: kBed, 34 wide, at 0.5 starts at 7.5 and is 33 wide.
  std::string e = "  <rect x=\"" + Num(r.left + inset) + "\" y=\"" + Num(r.top + inset) + "\" width=\"" +
                  Num(r.right - r.left - 2 * inset) + "\" height=\"" + Num(r.bottom - r.top - 2 * inset) +
                  "\"";
  if (radius > 0) e += " rx=\"" + Num(radius) + "\"";
  return e + " " + paint + "/>\n";
}

std::string Points(const std::vector<icon::Point>& points) {
  std::string s;
  for (const icon::Point& p : points) s += (s.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  return s;
}

}  // namespace

std::string IconSvg() {
  const std::string axis = "fill=\"" + HexColour(icon::kAxisColour) + "\"";
  const std::string red = HexColour(icon::kCurveColour);
  const std::vector<icon::Point> curve = icon::CurvePoints();

  // The icon test expects exactly four elements closed by a separate tag (svg, title, defs,
  // linearGradient); another one added here must be counted there too.
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n";
  svg += "  <title>Tarnwick</title>\n";
  svg += "  <defs>\n";
  // User-space coordinates run the gradient from y = 2 to y = 46, the same span the raster blends
  // over.
  svg += "    <linearGradient id=\"field\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
         Num(icon::kTile.top) + "\" x2=\"0\" y2=\"" + Num(icon::kTile.bottom) + "\">\n";
  svg += "      <stop offset=\"0\" stop-color=\"" + HexColour(colour::kFieldTop) + "\"/>\n";
  svg += "      <stop offset=\"1\" stop-color=\"" + HexColour(colour::kFieldBottom) + "\"/>\n";
  svg += "    </linearGradient>\n";
  svg += "  </defs>\n";
  svg += RectElement(icon::kTile, 0, icon::kTileRadius, "fill=\"url(#field)\"");
  svg += RectElement(icon::kBed, 0, icon::kBedRadius, "fill=\"" + HexColour(icon::kBedFill) + "\"");
  // SVG centres a stroke on its path, so the path moves in by half the stroke to keep the edge
  // inside the bed, and the radius shrinks equally to 2.5.
  svg += RectElement(icon::kBed, 0.5, icon::kBedRadius - 0.5,
                     "fill=\"none\" stroke=\"" + HexColour(colour::kGraphEdge) + "\" stroke-width=\"1\"");
  svg += "  <polygon points=\"" + Points(icon::WashPoints(curve)) + "\" fill=\"" + red +
         "\" fill-opacity=\"" + Num(icon::kWashOpacity) + "\"/>\n";
  for (const Rect& bar : {icon::kYAxis, icon::kXAxis}) svg += RectElement(bar, 0, 0, axis);
  for (const Rect& tick : icon::kTicks) svg += RectElement(tick, 0, 0, axis);
  svg += "  <polyline points=\"" + Points(curve) + "\" fill=\"none\" stroke=\"" + red + "\" stroke-width=\"" +
         Num(icon::kCurveWidth) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  // Again inset by half the stroke: the path lies at 3 with radius 7, so the frame covers 2 to 4.
  // It comes last because later elements paint over earlier ones.
  svg += RectElement(icon::kTile, icon::kFrameWidth / 2, icon::kTileRadius - icon::kFrameWidth / 2,
                     "fill=\"none\" stroke=\"" + HexColour(colour::kFrame) + "\" stroke-width=\"" +
                         Num(icon::kFrameWidth) + "\"");
  return svg + "</svg>\n";
}

}  // namespace background
