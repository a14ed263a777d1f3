// The checks a packed bitmap must pass before the Dib will hold it: the header kinds, bit counts,
// colour counts and sizes we read, and that the colour table and rows fit in the bytes there are.
// Reading the file and drawing are left to the Dib and the platform.
#pragma once

#include <cstdint>

#include "platform/api/picture.h"
#include "platform/api/types.h"

namespace picture {

// Wider or taller than this is no picture for a window of ours (and keeps coordinates in 16 bits).
inline constexpr std::int32_t kMaxSide = 4096;
// Larger files are refused before any memory is taken: the largest picture we accept, 24 bits at
// kMaxSide square with the longest header and a full colour table, is 48 MB and a little more.
inline constexpr std::int32_t kMaxPackedBytes = 64 * 1024 * 1024;

// The information header, read little-endian from `data`, which must hold at least 40 bytes and
// need not be aligned.
BITMAPINFOHEADER ReadInfoHeader(const BYTE* data);

// Colour-table entries the header implies (clrUsed, or the full table for 1, 4 and 8 bits).
std::uint32_t ColourCount(const BITMAPINFOHEADER& header);

// True when the `bytes` bytes at `data` are a packed bitmap we read and paint: an information header
// of 40, 108 or 124 bytes, 1, 4, 8 or 24 bits uncompressed, at most 256 colours and no more than
// the bit count can index, a bottom-up size of 1 to kMaxSide each way, and the header, colour table
// and padded rows all within `bytes`.
bool IsPackedDibSound(const BYTE* data, std::uint32_t bytes);

}  // namespace picture
