// The palette record made from a packed bitmap's colour table: a version, an entry count, then
// red, green, blue, flags for each entry. Allocating it and making the palette are the Dib's.
#pragma once

#include <cstdint>

#include "platform/api/types.h"

namespace picture {

// Bytes a record of `entries` entries takes.
constexpr UINT PaletteRecordBytes(std::int16_t entries) { return static_cast<UINT>((entries + 2) * 4); }

// Fills the PaletteRecordBytes(entries) bytes at `record` from the colour table that begins
// `headerSize` bytes into the packed bitmap at `packed`; writes nothing beyond them.
void FillPaletteRecord(const BYTE* packed, std::uint32_t headerSize, std::int16_t entries, BYTE* record);

}  // namespace picture
