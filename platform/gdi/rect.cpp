// Rectangle arithmetic (right and bottom exclusive); no device context involved.
#include <algorithm>

#include "platform/api/paint.h"

void SetRect(RECT* rect, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  if (rect) *rect = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) {
  if (rect) *rect = RECT{};
}

BOOL IsRectEmpty(const RECT* rect) {
  // Null counts as empty, and so does a rectangle with its edges crossed or equal: left 5 and
  // right 5 hold no column.
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Spans 0 to 10 and 5 to 20 give 5 to 10. Spans 0 to 10 and 20 to 30 give left 20 and right 10,
  // which the test below finds empty. Building the result apart lets `out` be `a` or `b`.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  const bool emptyA = IsRectEmpty(a);
  const bool emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    *out = RECT{};
    return FALSE;
  }
  // An empty rectangle adds nothing, so its coordinates must not stretch the result: an empty one
  // at 0, 0 would otherwise pull the union to the origin.
  if (emptyA || emptyB) {
    *out = emptyA ? *b : *a;
    return TRUE;
  }
  *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT pt) {
  // With right and bottom excluded, a point on the edge shared by two adjoining rectangles belongs
  // to just one.
  return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

void OffsetRect(RECT* rect, std::int16_t dx, std::int16_t dy) {
  if (!rect) return;
  rect->left = static_cast<std::int16_t>(rect->left + dx);
  rect->right = static_cast<std::int16_t>(rect->right + dx);
  rect->top = static_cast<std::int16_t>(rect->top + dy);
  rect->bottom = static_cast<std::int16_t>(rect->bottom + dy);
}

void InflateRect(RECT* rect, std::int16_t dx, std::int16_t dy) {
  if (!rect) return;
  // Each side moves by dx, so the width changes by twice that. Negative values shrink: 10 to 20
  // with dx = -5 becomes 15 to 15, which is empty.
  rect->left = static_cast<std::int16_t>(rect->left - dx);
  rect->right = static_cast<std::int16_t>(rect->right + dx);
  rect->top = static_cast<std::int16_t>(rect->top - dy);
  rect->bottom = static_cast<std::int16_t>(rect->bottom + dy);
}
