// The graph's axes: two lines, six ticks on each, fixed-point labels, and the two titles, "Load"
// turned to run downwards beside the y axis.
#include <cstdio>
#include <cstring>

#include "graph/graph_drawing.h"
#include "platform/api/lines.h"
#include "platform/api/text.h"

namespace {

constexpr std::int16_t kTickLength = 5;
constexpr std::size_t kLabelCapacity = 6;  // five characters and the terminator

std::int16_t Length(const char* text) { return static_cast<std::int16_t>(std::strlen(text)); }

// The label's value, formed as max - (divisions - i) * step in extended precision and rounded to
// double, so the top label is exactly max.
double TickValue(float max, std::int16_t divisions, std::int16_t i, float step) {
  const long double value = static_cast<long double>(max) -
                            static_cast<long double>(divisions - i) * static_cast<long double>(step);
  return static_cast<double>(value);
}

void FormatLabel(char (&label)[kLabelCapacity], const char* format, double value) {
  std::snprintf(label, kLabelCapacity, format, value);
}

}  // namespace

void DrawAxes(HDC dc, std::int16_t margin, Rect plotRect, std::int16_t xDivisions, float xMax,
              const char* xFormat, const char* xTitle, std::int16_t yDivisions, float yMax,
              const char* yFormat, const char* yTitle) {
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));

  MoveTo(dc, plotRect.left, plotRect.top);
  LineTo(dc, plotRect.left, plotRect.bottom);
  LineTo(dc, plotRect.right, plotRect.bottom);

  const std::int16_t fontHeight = static_cast<std::int16_t>((margin - 8) / 3);
  const std::int16_t halfFont = static_cast<std::int16_t>(fontHeight / 2);
  LOGFONT logFont{};
  logFont.lfHeight = static_cast<std::int16_t>(-fontHeight);
  logFont.lfWeight = FW_NORMAL;
  std::strncpy(logFont.lfFaceName, "Arial", LF_FACESIZE - 1);
  logFont.lfEscapement = 2700;
  const HGDIOBJ oldFont = SelectObject(dc, CreateFontIndirect(&logFont));

  // Turned by the escapement, the title runs down from its start point with its cell to the left.
  SetTextJustification(dc, 0, 0);
  const std::int16_t yTitleHeight =
      static_cast<std::int16_t>(HIWORD(GetTextExtent(dc, yTitle, Length(yTitle))));
  TextOut(dc, static_cast<std::int16_t>(yTitleHeight + 2), static_cast<std::int16_t>(plotRect.top + margin),
          yTitle, Length(yTitle));

  logFont.lfEscapement = 0;
  DeleteObject(SelectObject(dc, CreateFontIndirect(&logFont)));

  SetTextJustification(dc, 0, 0);
  const std::int16_t xTitleWidth =
      static_cast<std::int16_t>(LOWORD(GetTextExtent(dc, xTitle, Length(xTitle))));
  TextOut(dc, static_cast<std::int16_t>(plotRect.right - xTitleWidth),
          static_cast<std::int16_t>(plotRect.bottom + margin - fontHeight - halfFont), xTitle,
          Length(xTitle));

  char label[kLabelCapacity];
  const float xStep = xMax / static_cast<float>(xDivisions);
  for (std::int16_t i = 0; i <= xDivisions; ++i) {
    const std::int16_t x =
        static_cast<std::int16_t>(plotRect.left + MulDiv(plotRect.right - plotRect.left, i, xDivisions));
    MoveTo(dc, x, plotRect.bottom);
    LineTo(dc, x, static_cast<std::int16_t>(plotRect.bottom + kTickLength));
    FormatLabel(label, xFormat, TickValue(xMax, xDivisions, i, xStep));
    // Not measured: each label starts half a font height left of its tick.
    TextOut(dc, static_cast<std::int16_t>(x - halfFont), static_cast<std::int16_t>(plotRect.bottom + 6),
            label, Length(label));
  }

  const float yStep = yMax / static_cast<float>(yDivisions);
  for (std::int16_t i = 0; i <= yDivisions; ++i) {
    const std::int16_t y =
        static_cast<std::int16_t>(plotRect.bottom - MulDiv(plotRect.bottom - plotRect.top, i, yDivisions));
    MoveTo(dc, plotRect.left, y);
    LineTo(dc, static_cast<std::int16_t>(plotRect.left - kTickLength), y);
    // The formula leaves a tiny negative remainder at the origin, which would print as "-0.0".
    FormatLabel(label, yFormat, i == 0 ? 0.0 : TickValue(yMax, yDivisions, i, yStep));
    SetTextJustification(dc, 0, 0);
    const std::int16_t width = static_cast<std::int16_t>(LOWORD(GetTextExtent(dc, label, Length(label))));
    TextOut(dc, static_cast<std::int16_t>(plotRect.left - width - 7), static_cast<std::int16_t>(y - halfFont),
            label, Length(label));
  }

  SelectObject(dc, oldPen);
  DeleteObject(SelectObject(dc, oldFont));
}
