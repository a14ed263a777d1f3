// Painting: device contexts of windows, paint requests, the mapping mode, rectangles.
#pragma once

#include "platform/api/types.h"

struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = FALSE;
  RECT rcPaint{};
};

inline constexpr std::int16_t MM_TEXT = 1;

// A device context on the window's client area, clipped to it (and, for a child, to its parents);
// BeginPaint further clips to the part that needs painting and validates it.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
std::int16_t ReleaseDC(HWND hwnd, HDC dc);

// Returns the previous mode, 0 on failure. Only MM_TEXT (one unit a pixel, y downwards) exists.
std::int16_t SetMapMode(HDC dc, std::int16_t mode);
std::int16_t GetMapMode(HDC dc);

void SetRect(RECT* rect, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
void SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
void OffsetRect(RECT* rect, std::int16_t dx, std::int16_t dy);
void InflateRect(RECT* rect, std::int16_t dx, std::int16_t dy);
