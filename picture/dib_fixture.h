// Test fixtures: small BMP files built field by field, so that each case states exactly which
// header value or length it bends, a temporary file to hold them and a headless canvas to paint
// them on. Only the Dib's tests use it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "tests/support/scratch_folder.h"

namespace picture::fixture {

struct Colour {
  std::uint8_t r, g, b;
};

struct BmpRecipe {
  char letters[2] = {'B', 'M'};
  std::uint32_t offBitsExtra = 0;  // bfOffBits points this far past the colour table...
  std::uint32_t gap = 0;           // ...and this many bytes (0x5A each) really stand there
  std::uint32_t biSize = 40;       // header bytes past 40 are written as zeros, up to 124
  std::int32_t width = 3;
  std::int32_t height = 2;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 8;
  std::uint32_t compression = 0;
  std::uint32_t clrUsed = 0;
  std::vector<Colour> table{};       // colour table as written (any length, whatever clrUsed says)
  std::vector<std::uint8_t> bits{};  // pixel bytes as written, rows bottom-up
  std::uint32_t trailing = 0;        // zero bytes after the bits
};

// Entry i of the tests' colour tables: distinct for every i below 256.
inline Colour Entry(int i) {
  return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
          static_cast<std::uint8_t>((i * 5 + 3) & 0xFF)};
}
inline std::uint32_t PixelOf(Colour c) { return platform::Pixel(c.r, c.g, c.b); }

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline std::vector<std::uint8_t> Build(const BmpRecipe& s) {
  std::vector<std::uint8_t> f;
  const std::uint32_t tableBytes = 4 * static_cast<std::uint32_t>(s.table.size());
  const std::uint32_t offBits = 14 + std::min<std::uint32_t>(s.biSize, 124) + tableBytes + s.offBitsExtra;
  f.push_back(static_cast<std::uint8_t>(s.letters[0]));  // bfType
  f.push_back(static_cast<std::uint8_t>(s.letters[1]));
  Put32(f, offBits + static_cast<std::uint32_t>(s.bits.size()));  // bfSize
  Put32(f, 0);                                                    // bfReserved1, 2
  Put32(f, offBits);                                              // bfOffBits
  Put32(f, s.biSize);                                             // biSize
  Put32(f, static_cast<std::uint32_t>(s.width));                  // biWidth
  Put32(f, static_cast<std::uint32_t>(s.height));                 // biHeight
  Put16(f, s.planes);                                             // biPlanes
  Put16(f, s.bitCount);                                           // biBitCount
  Put32(f, s.compression);                                        // biCompression
  Put32(f, static_cast<std::uint32_t>(s.bits.size()));            // biSizeImage
  Put32(f, 0);                                                    // biXPelsPerMeter
  Put32(f, 0);                                                    // biYPelsPerMeter
  Put32(f, s.clrUsed);                                            // biClrUsed
  Put32(f, 0);                                                    // biClrImportant
  for (std::uint32_t i = 40; i < s.biSize && i < 124; ++i) f.push_back(0);
  for (const Colour& c : s.table) {
    f.push_back(c.b);
    f.push_back(c.g);
    f.push_back(c.r);
    f.push_back(0);
  }
  f.insert(f.end(), s.gap, 0x5A);
  f.insert(f.end(), s.bits.begin(), s.bits.end());
  f.insert(f.end(), s.trailing, 0);
  return f;
}

// Bytes a row of `width` pixels takes at `bitCount`, padded to 4.
inline std::size_t RowBytes(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Packs indices (or, at 24 bits, 0xRRGGBB colours) given top row first into bottom-up padded rows.
inline std::vector<std::uint8_t> PackRows(int width, int bitCount,
                                          const std::vector<std::vector<std::uint32_t>>& topDown) {
  std::vector<std::uint8_t> out;
  for (auto row = topDown.rbegin(); row != topDown.rend(); ++row) {
    std::vector<std::uint8_t> bytes(RowBytes(width, bitCount), 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = (*row)[static_cast<std::size_t>(x)];
      if (bitCount == 24) {
        bytes[3 * x + 0] = static_cast<std::uint8_t>(v);
        bytes[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        bytes[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
      } else {
        // Leftmost pixel in the highest bits of its byte.
        const int bit = x * bitCount;
        const int shift = 8 - bitCount - bit % 8;
        bytes[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << shift);
      }
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// A file in a scratch folder of the test's own, removed with it when the fixture goes.
class TempFile {
 public:
  explicit TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
      : folder_(name), path_(folder_ + name) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  test_support::ScratchFolder folder_;
  std::string path_;
};

// A headless device context over a white surface of its own.
struct Canvas {
  std::shared_ptr<platform::Surface> surface;
  HDC dc;
  Canvas(int w, int h)
      : surface(std::make_shared<platform::Surface>(w, h, 0xFFFFFF)),
        dc(platform::CreateSurfaceDC(surface, {0, 0},
                                     {0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)})) {}
  ~Canvas() { platform::DeleteSurfaceDC(dc); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

}  // namespace picture::fixture
