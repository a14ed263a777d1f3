// Packed bitmaps built in global memory blocks for the picture tests: the header, the colour table
// and the bits in one block, as a BMP file's bytes from the information header on.
#pragma once

#include <cstring>
#include <vector>

#include "platform/api/memory.h"
#include "platform/api/picture.h"

namespace platform::testing {

// Lays a bitmap out in one zeroed global memory block: a 40-byte header, then four bytes per
// colour-table entry, then the rows. The constructor takes pixels top-down and stores them
// bottom-up through Put, which packs them by bit depth. The block stays locked for the object's
// life, so the pointers from Info, Header and Bits hold until the destructor unlocks and frees it.
class PackedDib {
 public:
  // `pixels` top-down, row after row: colour-table indices up to 8 bits, 0xRRGGBB at 24.
  PackedDib(int width, int height, int bitCount, const std::vector<std::uint32_t>& colours,
            const std::vector<std::uint32_t>& pixels)
      : width_(width), bitCount_(bitCount) {
    const std::size_t stride = Stride();
    const std::size_t tableBytes = 4 * colours.size();
    // GHND zero-fills the block; Put depends on that, since below 8 bits it ORs pixels into bytes
    // they share.
    mem_ = GlobalAlloc(GHND, static_cast<DWORD>(40 + tableBytes + stride * height));
    base_ = static_cast<BYTE*>(GlobalLock(mem_));
    BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    // Zero stands for a full table: at 4 bits, 16 colours give 0 but 5 colours give 5.
    h.biClrUsed =
        bitCount <= 8 && colours.size() != (1u << bitCount) ? static_cast<DWORD>(colours.size()) : 0;
    std::memcpy(base_, static_cast<const void*>(&h), sizeof h);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      BYTE* q = base_ + 40 + 4 * i;  // blue, green, red, reserved
      q[0] = static_cast<BYTE>(colours[i]);
      q[1] = static_cast<BYTE>(colours[i] >> 8);
      q[2] = static_cast<BYTE>(colours[i] >> 16);
    }
    bits_ = base_ + 40 + tableBytes;
    for (int y = 0; y < height; ++y) {
      BYTE* row = bits_ + stride * static_cast<std::size_t>(height - 1 - y);  // bottom-up
      for (int x = 0; x < width; ++x) Put(row, x, pixels[static_cast<std::size_t>(y) * width + x]);
    }
  }
  ~PackedDib() {
    GlobalUnlock(mem_);
    GlobalFree(mem_);
  }
  PackedDib(const PackedDib&) = delete;
  PackedDib& operator=(const PackedDib&) = delete;

  // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, so 12 bytes.
  std::size_t Stride() const { return ((static_cast<std::size_t>(width_) * bitCount_ + 31) / 32) * 4; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(base_); }
  BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(base_); }
  BYTE* Bits() const { return bits_; }
  HGLOBAL Handle() const { return mem_; }

 private:
  void Put(BYTE* row, int x, std::uint32_t v) const {
    switch (bitCount_) {
      case 24:
        row[3 * x] = static_cast<BYTE>(v), row[3 * x + 1] = static_cast<BYTE>(v >> 8),
                row[3 * x + 2] = static_cast<BYTE>(v >> 16);
        break;
      case 8:
        row[x] = static_cast<BYTE>(v);
        break;
      case 4:
        // The even pixel takes the high half: 5 then 3 make 0x53.
        row[x / 2] = static_cast<BYTE>(row[x / 2] | (x % 2 ? v : v << 4));
        break;
      default:
        // The leftmost pixel is the top bit: x = 10 goes to bit 5 of byte 1.
        row[x / 8] = static_cast<BYTE>(row[x / 8] | (v << (7 - x % 8)));
        break;
    }
  }
  int width_, bitCount_;
  HGLOBAL mem_ = 0;
  BYTE* base_ = nullptr;
  BYTE* bits_ = nullptr;
};

}  // namespace platform::testing
