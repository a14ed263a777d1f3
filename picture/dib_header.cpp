// Checks a packed bitmap's information header against the bytes that hold it; see dib_header.h.
#include "picture/dib_header.h"

namespace picture {
namespace {

std::uint32_t ReadU32(const BYTE* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::uint16_t ReadU16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t kCoreHeaderBytes = 40;

bool IsHeaderKindWeRead(std::uint32_t size) {
  // The 108- and 124-byte forms begin with the same 40 bytes; their extra fields do not matter to
  // an uncompressed RGB picture.
  return size == 40 || size == 108 || size == 124;
}

bool IsBitCountWeRead(std::uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace

BITMAPINFOHEADER ReadInfoHeader(const BYTE* data) {
  BITMAPINFOHEADER h;
  h.biSize = ReadU32(data + 0);
  h.biWidth = static_cast<LONG>(ReadU32(data + 4));
  h.biHeight = static_cast<LONG>(ReadU32(data + 8));
  h.biPlanes = ReadU16(data + 12);
  h.biBitCount = ReadU16(data + 14);
  h.biCompression = ReadU32(data + 16);
  h.biSizeImage = ReadU32(data + 20);
  h.biXPelsPerMeter = static_cast<LONG>(ReadU32(data + 24));
  h.biYPelsPerMeter = static_cast<LONG>(ReadU32(data + 28));
  h.biClrUsed = ReadU32(data + 32);
  h.biClrImportant = ReadU32(data + 36);
  return h;
}

std::uint32_t ColourCount(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) {
    return header.biClrUsed;
  }
  if (header.biBitCount <= 8) {
    return std::uint32_t{1} << header.biBitCount;
  }
  return 0;
}

bool IsPackedDibSound(const BYTE* data, std::uint32_t bytes) {
  if (data == nullptr || bytes < kCoreHeaderBytes) {
    return false;
  }
  const BITMAPINFOHEADER f = ReadInfoHeader(data);
  if (!IsHeaderKindWeRead(f.biSize) || f.biSize > bytes) {
    return false;
  }
  if (!IsBitCountWeRead(f.biBitCount) || f.biCompression != 0) {
    return false;
  }
  // The palette record is sized in 16 bits and holds 256 entries at most; an indexed picture's
  // table cannot usefully be longer than its pixels can address.
  const std::uint32_t colours = ColourCount(f);
  const std::uint32_t indexable = f.biBitCount <= 8 ? (std::uint32_t{1} << f.biBitCount) : 256;
  if (colours > 256 || colours > indexable) {
    return false;
  }
  // Rows are stored bottom-up; a negative height (top-down rows) is not a form we draw.
  if (f.biWidth <= 0 || f.biHeight <= 0 || f.biWidth > kMaxSide || f.biHeight > kMaxSide) {
    return false;
  }
  // All in 64 bits: at kMaxSide a 24-bit picture needs about 48 MB, far inside the range.
  const std::uint64_t rowBytes = ((std::uint64_t(f.biWidth) * f.biBitCount + 31) / 32) * 4;
  const std::uint64_t needed =
      std::uint64_t{f.biSize} + 4 * std::uint64_t{colours} + rowBytes * std::uint64_t(f.biHeight);
  return needed <= bytes;
}

}  // namespace picture
