// Palettes and the stretch mode. The surfaces are true colour, so a palette is kept as a real
// object to select and delete, and realizing it maps nothing.
#include <cstring>

#include "platform/api/memory.h"
#include "platform/api/picture.h"
#include "platform/gdi/gdi_state.h"

using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (!logPalette) return 0;
  WORD header[2];
  std::memcpy(header, static_cast<const void*>(logPalette), sizeof header);
  const WORD count = header[1];
  if (header[0] != PALETTE_VERSION || count > 256) return 0;
  // A record in one of our blocks must hold every entry it promises.
  const DWORD available = platform::BytesAvailableAt(logPalette);
  if (available != 0 && available < 4u + 4u * count) return 0;
  Palette palette;
  palette.entries.resize(count);
  if (count != 0) {
    std::memcpy(static_cast<void*>(palette.entries.data()), reinterpret_cast<const BYTE*>(logPalette) + 4,
                4u * count);
  }
  return State().palettes.Add(std::move(palette));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DeviceContext* d = FindDC(dc);
  if (!d || platform::KindOfHandle(palette) != platform::HandleKind::Palette) return 0;
  return SelectInto(*d, palette);
}

UINT RealizePalette(HDC) { return 0; }

std::int16_t SetStretchBltMode(HDC dc, std::int16_t mode) {
  // BLACKONWHITE, WHITEONBLACK, COLORONCOLOR and HALFTONE.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return ExchangeAttribute(dc, &DeviceContext::stretchMode, mode, 0);
}

std::int16_t GetStretchBltMode(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? d->stretchMode : std::int16_t{0};
}
