// Pens, brushes and lines; stock objects; object selection and deletion; MulDiv.
#pragma once

#include "platform/api/types.h"

// Stock objects, never deleted.
inline constexpr std::int16_t WHITE_BRUSH = 0;
inline constexpr std::int16_t LTGRAY_BRUSH = 1;
inline constexpr std::int16_t GRAY_BRUSH = 2;
inline constexpr std::int16_t DKGRAY_BRUSH = 3;
inline constexpr std::int16_t BLACK_BRUSH = 4;
inline constexpr std::int16_t NULL_BRUSH = 5;
inline constexpr std::int16_t WHITE_PEN = 6;
inline constexpr std::int16_t BLACK_PEN = 7;
inline constexpr std::int16_t NULL_PEN = 8;
inline constexpr std::int16_t SYSTEM_FONT = 13;
inline constexpr std::int16_t DEFAULT_PALETTE = 15;

inline constexpr std::int16_t PS_SOLID = 0;
inline constexpr std::int16_t PS_DOT = 2;
inline constexpr std::int16_t PS_NULL = 5;

HGDIOBJ GetStockObject(std::int16_t index);
HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
// Returns the object of the same kind that it replaces, 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Refuses stock objects and objects selected into a device context.
BOOL DeleteObject(HGDIOBJ object);

// Returns the previous position, x in the low and y in the high word.
DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y);
// Draws from the current position to (x, y) with the selected pen, (x, y) itself unpainted.
BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y);
DWORD GetCurrentPosition(HDC dc);

// Fills with the brush; right and bottom exclusive.
std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Outline with the selected pen, inside filled with the selected brush.
BOOL Rectangle(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
// The dotted focus rectangle, drawn by inverting.
void DrawFocusRect(HDC dc, const RECT* rect);
COLORREF SetPixel(HDC dc, std::int16_t x, std::int16_t y, COLORREF colour);
// CLR_INVALID outside the clip rectangle.
COLORREF GetPixel(HDC dc, std::int16_t x, std::int16_t y);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// a * b / c with a 64-bit product, rounded to the nearest (halves away from zero); -1 when c is 0.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
