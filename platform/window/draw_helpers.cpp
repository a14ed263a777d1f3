// Fills and one-pixel edges with temporary brushes.
#include "platform/window/draw_helpers.h"

#include "platform/api/lines.h"

namespace platform {

// Edges are built from solid fills: Edge lays four strips through FillColour, which makes and
// deletes a brush for each, so callers hold none.
void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Edge(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const auto one = [](std::int16_t v) { return static_cast<std::int16_t>(v + 1); };
  const auto less = [](std::int16_t v) { return static_cast<std::int16_t>(v - 1); };
  FillColour(dc, {r.left, r.top, r.right, one(r.top)}, topLeft);
  FillColour(dc, {r.left, r.top, one(r.left), r.bottom}, topLeft);
  // Drawn last, these win the shared corners: in a 10 by 10 rectangle, pixels (9,0) and (0,9) get
  // bottomRight.
  FillColour(dc, {r.left, less(r.bottom), r.right, r.bottom}, bottomRight);
  FillColour(dc, {less(r.right), r.top, r.right, r.bottom}, bottomRight);
}

// Too large an inset crosses the sides, and Edge then draws nothing.
RECT Inset(const RECT& r, std::int16_t by) {
  return {static_cast<std::int16_t>(r.left + by), static_cast<std::int16_t>(r.top + by),
          static_cast<std::int16_t>(r.right - by), static_cast<std::int16_t>(r.bottom - by)};
}

}  // namespace platform
