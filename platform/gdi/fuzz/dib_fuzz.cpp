// libFuzzer target for the picture operations: arbitrary headers, colour tables and bits, with
// arbitrary rectangles, drawn one-to-one or stretched into a small surface.
// Input: 1 flag byte, 10 little-endian int16 arguments, a uint16 header length, then the bytes
// (the header block first, the bits block after it, or one block for both as a BMP file has).
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/api/memory.h"
#include "platform/api/picture.h"
#include "platform/gdi/surface_dc.h"

namespace {

std::int16_t Int16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

// A locked global block holding a copy of `bytes`; freed on destruction.
struct Block {
  Block(const std::uint8_t* bytes, std::size_t n) : mem(GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n))) {
    data = static_cast<std::uint8_t*>(GlobalLock(mem));
    if (data && n) std::memcpy(data, bytes, n);
  }
  ~Block() {
    GlobalUnlock(mem);
    GlobalFree(mem);
  }
  HGLOBAL mem;
  std::uint8_t* data = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kFixed = 1 + 2 * 10 + 2;
  if (size < kFixed) return 0;
  static auto surface = std::make_shared<platform::Surface>(64, 48);
  static HDC dc = platform::CreateSurfaceDC(surface, POINT{3, 2}, RECT{3, 2, 60, 40});
  const std::uint8_t flags = data[0];
  std::int16_t a[10];
  for (int i = 0; i < 10; ++i) a[i] = Int16(data + 1 + 2 * i);
  const std::size_t headerLength = static_cast<std::uint16_t>(Int16(data + 21));
  const std::uint8_t* rest = data + kFixed;
  const std::size_t restSize = size - kFixed;
  const std::size_t split = headerLength < restSize ? headerLength : restSize;

  SetStretchBltMode(dc, static_cast<std::int16_t>(1 + (flags >> 4) % 4));
  const UINT use = (flags & 4) ? 1 : DIB_RGB_COLORS;
  if (flags & 2) {
    // One block, the bits right after the header part, as a loaded BMP holds them.
    Block all(rest, restSize);
    if (!all.data) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(all.data);
    const std::uint8_t* bits = all.data + split;
    if (flags & 1) {
      StretchDIBits(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], bits, info, use, SRCCOPY);
    } else {
      SetDIBitsToDevice(dc, a[0], a[1], a[2], a[3], a[4], a[5], static_cast<UINT>(a[8]),
                        static_cast<UINT>(a[9]), bits, info, use);
    }
    return 0;
  }
  Block header(rest, split);
  Block bits(rest + split, restSize - split);
  if (!header.data || !bits.data) return 0;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data);
  if (flags & 1) {
    StretchDIBits(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], bits.data, info, use, SRCCOPY);
  } else {
    SetDIBitsToDevice(dc, a[0], a[1], a[2], a[3], a[4], a[5], static_cast<UINT>(a[8]),
                      static_cast<UINT>(a[9]), bits.data, info, use);
  }
  return 0;
}
