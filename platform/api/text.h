// Fonts and text: logical fonts, text output, extents, formatted text, colours and modes.
#pragma once

#include <cstddef>

#include "platform/api/types.h"

inline constexpr std::size_t LF_FACESIZE = 32;

struct LOGFONT {
  std::int16_t lfHeight = 0;  // < 0: character height (em) in pixels; > 0: cell height
  std::int16_t lfWidth = 0;
  std::int16_t lfEscapement = 0;  // tenths of a degree, counterclockwise from the x axis
  std::int16_t lfOrientation = 0;
  std::int16_t lfWeight = 0;  // 400 regular, 700 bold
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
  std::int16_t tmHeight = 0;
  std::int16_t tmAscent = 0;
  std::int16_t tmDescent = 0;
  std::int16_t tmInternalLeading = 0;
  std::int16_t tmExternalLeading = 0;
  std::int16_t tmAveCharWidth = 0;
  std::int16_t tmMaxCharWidth = 0;
  std::int16_t tmWeight = 0;
};

inline constexpr std::int16_t FW_NORMAL = 400;
inline constexpr std::int16_t FW_BOLD = 700;

inline constexpr std::int16_t TRANSPARENT = 1;
inline constexpr std::int16_t OPAQUE = 2;

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;

HFONT CreateFontIndirect(const LOGFONT* logFont);
// The top-left corner of the text's cell at (x, y), turned by the font's escapement; in OPAQUE mode
// the cell is first filled with the background colour.
BOOL TextOut(HDC dc, std::int16_t x, std::int16_t y, LPCSTR text, std::int16_t count);
// Width in the low word, height in the high word, in the selected font.
DWORD GetTextExtent(HDC dc, LPCSTR text, std::int16_t count);
// Spreads `extra` pixels over `breaks` blanks in the next output; (0, 0) clears it.
std::int16_t SetTextJustification(HDC dc, std::int16_t extra, std::int16_t breaks);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// count -1: up to the NUL. Returns the height of the text drawn.
std::int16_t DrawText(HDC dc, LPCSTR text, std::int16_t count, RECT* rect, UINT format);
std::int16_t SetBkMode(HDC dc, std::int16_t mode);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
