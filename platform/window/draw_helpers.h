// Small drawing helpers over the drawing calls, shared by window frames and the built-in controls:
// the classic palette and the one-pixel edges of the 3D look.
#pragma once

#include "platform/api/types.h"

namespace platform {

inline constexpr COLORREF kFace = RGB(192, 192, 192);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kCaption = RGB(0, 0, 128);
inline constexpr COLORREF kSelection = RGB(0, 0, 128);

void FillColour(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel outline: `topLeft` on the top and left edges, `bottomRight` on the others.
void Edge(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// `rect` shrunk by `by` on every side.
RECT Inset(const RECT& rect, std::int16_t by);

}  // namespace platform
