// Drawing packed bitmaps: one-to-one with SetDIBitsToDevice and scaled with StretchDIBits, which
// keeps or drops whole rows and columns (COLORONCOLOR) in every stretch mode. Validation is
// DibSource's.
#include <algorithm>

#include "platform/api/picture.h"
#include "platform/gdi/dib_source.h"
#include "platform/gdi/raster.h"

using namespace platform::gdi;

namespace {

// The destination offsets [first, last) along one axis that land inside the clip.
void ClipSpan(int dest, int origin, int clipLo, int clipHi, int& first, int& last) {
  first = std::max(first, clipLo - origin - dest);
  last = std::min(last, clipHi - origin - dest);
}

}  // namespace

std::int16_t SetDIBitsToDevice(HDC dc, std::int16_t xDest, std::int16_t yDest, std::int16_t width,
                               std::int16_t height, std::int16_t xSrc, std::int16_t ySrc, UINT startScan,
                               UINT numScans, const void* bits, const BITMAPINFO* info, UINT colourUse) {
  DeviceContext* d = FindDC(dc);
  if (!d || width < 0 || height < 0) return 0;
  const auto source = DibSource::Make(info, bits, colourUse, startScan, numScans);
  if (!source) return 0;
  // Column xSrc + i and row (from the bottom) ySrc + height - 1 - j go to (xDest + i, yDest + j).
  int i0 = std::max(0, -xSrc), i1 = std::min<int>(width, source->Width() - xSrc);
  ClipSpan(xDest, d->origin.x, d->clip.left, d->clip.right, i0, i1);
  const int top = ySrc + height - 1;
  int j0 = std::max(0, top - (source->EndRow() - 1)),
      j1 = std::min<int>(height, top - source->FirstRow() + 1);
  ClipSpan(yDest, d->origin.y, d->clip.top, d->clip.bottom, j0, j1);
  for (int j = j0; j < j1; ++j) {
    for (int i = i0; i < i1; ++i) Plot(*d, xDest + i, yDest + j, source->At(xSrc + i, top - j));
  }
  return static_cast<std::int16_t>(source->EndRow() - source->FirstRow());
}

std::int16_t StretchDIBits(HDC dc, std::int16_t xDest, std::int16_t yDest, std::int16_t destWidth,
                           std::int16_t destHeight, std::int16_t xSrc, std::int16_t ySrc,
                           std::int16_t srcWidth, std::int16_t srcHeight, const void* bits,
                           const BITMAPINFO* info, UINT colourUse, DWORD rop) {
  DeviceContext* d = FindDC(dc);
  // Mirroring by negative sizes is not offered; nobody asks for it.
  if (!d || rop != SRCCOPY || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  const auto source = DibSource::Make(info, bits, colourUse, 0, -1);
  if (!source) return 0;
  int i0 = 0, i1 = destWidth, j0 = 0, j1 = destHeight;
  ClipSpan(xDest, d->origin.x, d->clip.left, d->clip.right, i0, i1);
  ClipSpan(yDest, d->origin.y, d->clip.top, d->clip.bottom, j0, j1);
  for (int j = j0; j < j1; ++j) {
    const int row =
        ySrc + srcHeight - 1 - static_cast<int>(static_cast<long long>(j) * srcHeight / destHeight);
    if (row < 0 || row >= source->Height()) continue;
    for (int i = i0; i < i1; ++i) {
      const int column = xSrc + static_cast<int>(static_cast<long long>(i) * srcWidth / destWidth);
      if (column < 0 || column >= source->Width()) continue;
      Plot(*d, xDest + i, yDest + j, source->At(column, row));
    }
  }
  return srcHeight;
}
