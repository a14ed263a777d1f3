// Header checks and pixel reading for packed bitmaps. Pointers outside our memory blocks are
// refused: nothing else tells how many bytes may be read behind them.
#include "platform/gdi/dib_source.h"

#include <cstring>

#include "platform/api/memory.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

namespace {
// Header kinds from the plain info header to the largest extended one.
constexpr DWORD kMinHeader = 40;
constexpr DWORD kMaxHeader = 124;
constexpr LONG kMaxSide = 32767;  // surfaces are addressed by 16-bit coordinates
}  // namespace

std::optional<DibSource> DibSource::Make(const BITMAPINFO* info, const void* bits, UINT colourUse,
                                         int firstRow, int rows) {
  if (!info || !bits || colourUse != DIB_RGB_COLORS || firstRow < 0) return std::nullopt;
  const DWORD headerBytes = BytesAvailableAt(info);
  if (headerBytes < kMinHeader) return std::nullopt;
  BITMAPINFOHEADER h;
  std::memcpy(static_cast<void*>(&h), info, sizeof h);  // the header may sit at any address
  if (h.biSize < kMinHeader || h.biSize > kMaxHeader || h.biSize > headerBytes) return std::nullopt;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight <= 0 || h.biHeight > kMaxSide) return std::nullopt;
  if (h.biCompression != BI_RGB) return std::nullopt;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return std::nullopt;
  if (h.biClrUsed > 256) return std::nullopt;
  DibSource s;
  s.width_ = h.biWidth;
  s.height_ = h.biHeight;
  s.bitCount_ = h.biBitCount;
  if (h.biBitCount <= 8) s.colours_ = h.biClrUsed != 0 ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
  const std::size_t tableEnd = h.biSize + 4u * static_cast<std::size_t>(s.colours_);
  if (tableEnd > headerBytes) return std::nullopt;
  const auto* table = reinterpret_cast<const BYTE*>(info) + h.biSize;
  for (int i = 0; i < s.colours_; ++i) s.table_[i] = Pixel(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
  // Only rows the picture has can be given.
  if (firstRow > s.height_) return std::nullopt;
  s.firstRow_ = firstRow;
  s.rows_ = rows >= 0 && rows < s.height_ - firstRow ? rows : s.height_ - firstRow;
  s.stride_ = ((static_cast<std::size_t>(s.width_) * s.bitCount_ + 31) / 32) * 4;
  if (s.stride_ * static_cast<std::size_t>(s.rows_) > BytesAvailableAt(bits)) return std::nullopt;
  s.bits_ = static_cast<const BYTE*>(bits);
  return s;
}

std::uint32_t DibSource::At(int x, int row) const {
  const BYTE* line = bits_ + static_cast<std::size_t>(row - firstRow_) * stride_;
  int index = 0;
  switch (bitCount_) {
    case 24:
      return Pixel(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
    case 8:
      index = line[x];
      break;
    case 4:
      index = (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
      break;
    default:
      index = (line[x >> 3] >> (7 - (x & 7))) & 1;
      break;
  }
  // An index past the colour table draws black rather than reading beyond it.
  return index < colours_ ? table_[index] : 0;
}

}  // namespace platform::gdi
