// Palettes and device-independent bitmaps.
#pragma once

#include "platform/api/types.h"

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

// A header followed by palNumEntries entries; palPalEntry is where the entries begin.
struct LOGPALETTE {
  WORD palVersion = 0;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
inline constexpr WORD PALETTE_VERSION = 0x300;

struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr std::int16_t BLACKONWHITE = 1;
inline constexpr std::int16_t WHITEONBLACK = 2;
inline constexpr std::int16_t COLORONCOLOR = 3;
inline constexpr std::int16_t HALFTONE = 4;

// 0 when the record is unusable (more than 256 entries, a bad version).
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
// Returns the palette it replaces; forceBackground is accepted and ignored.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// On a true-colour surface nothing needs mapping: returns the number of entries mapped (0).
UINT RealizePalette(HDC dc);
std::int16_t SetStretchBltMode(HDC dc, std::int16_t mode);
std::int16_t GetStretchBltMode(HDC dc);

// Uncompressed 1-, 4-, 8- and 24-bit pictures, rows bottom-up, padded to 4 bytes. ySrc counts from
// the bottom row. The header and the bits must lie in memory blocks of ours (GlobalLock or
// LocalLock); a header that asks for more bytes than the blocks hold, or is absurd, is refused
// with 0. SetDIBitsToDevice returns the scan lines it was given (numScans, cut to the picture's
// height), StretchDIBits the source height; 0 when refused. Only SRCCOPY is drawn.
std::int16_t SetDIBitsToDevice(HDC dc, std::int16_t xDest, std::int16_t yDest, std::int16_t width,
                               std::int16_t height, std::int16_t xSrc, std::int16_t ySrc, UINT startScan,
                               UINT numScans, const void* bits, const BITMAPINFO* info, UINT colourUse);
std::int16_t StretchDIBits(HDC dc, std::int16_t xDest, std::int16_t yDest, std::int16_t destWidth,
                           std::int16_t destHeight, std::int16_t xSrc, std::int16_t ySrc,
                           std::int16_t srcWidth, std::int16_t srcHeight, const void* bits,
                           const BITMAPINFO* info, UINT colourUse, DWORD rop);
