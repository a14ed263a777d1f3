// Colour-table entries are blue, green, red, reserved; palette entries red, green, blue, flags.
#include "picture/palette_record.h"

#include "platform/api/picture.h"

namespace picture {

void FillPaletteRecord(const BYTE* packed, std::uint32_t headerSize, std::int16_t entries, BYTE* record) {
  record[0] = static_cast<BYTE>(PALETTE_VERSION & 0xFF);
  record[1] = static_cast<BYTE>(PALETTE_VERSION >> 8);
  record[2] = static_cast<BYTE>(entries & 0xFF);
  record[3] = static_cast<BYTE>((entries >> 8) & 0xFF);
  const BYTE* table = packed + headerSize;
  for (std::int16_t i = 0; i < entries; ++i) {
    BYTE* entry = record + 4 + 4 * i;
    entry[0] = table[4 * i + 2];
    entry[1] = table[4 * i + 1];
    entry[2] = table[4 * i + 0];
    entry[3] = 0;
  }
}

}  // namespace picture
