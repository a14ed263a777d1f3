// A checked view of a packed device-independent bitmap: the header, the colour table and the bits
// are validated against the memory blocks that hold them, then pixels are read by column and row.
// Drawing the pixels is left to dib.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/api/picture.h"

namespace platform::gdi {

class DibSource {
 public:
  // Null unless `info` and `bits` lie in our memory blocks, the header is a plain uncompressed
  // 1-, 4-, 8- or 24-bit bottom-up picture of sane size with at most 256 colours, and the blocks
  // hold the header, the colour table and `rows` scan lines of bits from `firstRow` on (a negative
  // `rows`: every row from `firstRow` to the top).
  static std::optional<DibSource> Make(const BITMAPINFO* info, const void* bits, UINT colourUse, int firstRow,
                                       int rows);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows, counted from the bottom, that the bits hold: [FirstRow(), EndRow()).
  int FirstRow() const { return firstRow_; }
  int EndRow() const { return firstRow_ + rows_; }
  // The 0x00RRGGBB pixel at column `x` of row `row` (from the bottom); both must be in range.
  std::uint32_t At(int x, int row) const;

 private:
  int width_ = 0, height_ = 0, bitCount_ = 0, firstRow_ = 0, rows_ = 0;
  std::size_t stride_ = 0;
  const BYTE* bits_ = nullptr;
  int colours_ = 0;
  std::array<std::uint32_t, 256> table_{};
};

}  // namespace platform::gdi
