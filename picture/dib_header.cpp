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

DibFields ReadDibFields(const BYTE* data) {
  DibFields f;
  f.size = ReadU32(data + 0);
  f.width = static_cast<std::int32_t>(ReadU32(data + 4));
  f.height = static_cast<std::int32_t>(ReadU32(data + 8));
  f.bitCount = ReadU16(data + 14);
  f.compression = ReadU32(data + 16);
  f.clrUsed = ReadU32(data + 32);
  return f;
}

std::uint32_t ColourCount(const DibFields& fields) {
  if (fields.clrUsed != 0) {
    return fields.clrUsed;
  }
  if (fields.bitCount <= 8) {
    return std::uint32_t{1} << fields.bitCount;
  }
  return 0;
}

bool IsPackedDibSound(const BYTE* data, std::uint32_t bytes) {
  if (data == nullptr || bytes < kCoreHeaderBytes) {
    return false;
  }
  const DibFields f = ReadDibFields(data);
  if (!IsHeaderKindWeRead(f.size) || f.size > bytes) {
    return false;
  }
  if (!IsBitCountWeRead(f.bitCount) || f.compression != 0) {
    return false;
  }
  // The palette record is sized in 16 bits and holds 256 entries at most; an indexed picture's
  // table cannot usefully be longer than its pixels can address.
  const std::uint32_t colours = ColourCount(f);
  const std::uint32_t indexable = f.bitCount <= 8 ? (std::uint32_t{1} << f.bitCount) : 256;
  if (colours > 256 || colours > indexable) {
    return false;
  }
  // Rows are stored bottom-up; a negative height (top-down rows) is not a form we draw.
  if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) {
    return false;
  }
  // All in 64 bits: at kMaxSide a 24-bit picture needs about 48 MB, far inside the range.
  const std::uint64_t rowBytes = ((std::uint64_t(f.width) * f.bitCount + 31) / 32) * 4;
  const std::uint64_t needed =
      std::uint64_t{f.size} + 4 * std::uint64_t{colours} + rowBytes * std::uint64_t(f.height);
  return needed <= bytes;
}

}  // namespace picture
