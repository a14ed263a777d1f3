// The glyph table: the fonts the program draws with, rendered once by the FreeType engine and kept
// as a compact byte table, so a build without FreeType (the browser's) draws the same pixels.
// Rendering is font_engine.cpp's; reading the table in place of FreeType is table_font_engine.cpp's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/api/text.h"
#include "platform/gdi/font_engine.h"

namespace platform::gdi {

struct TableFont {
  FontKey key;
  std::string family;  // what was found, e.g. "Liberation Sans"
  std::string style;   // e.g. "Bold"
  long em26 = 0;
  TEXTMETRIC metrics{};
  // One glyph per character code; codes outside TableCharacters() are left empty.
  std::vector<Glyph> glyphs = std::vector<Glyph>(256);
};

// The LOGFONTs the program draws text with: the graph's 9-pixel Arial, the atlas picture's
// 11-pixel one and the system font. A
// turned LOGFONT needs no entry of its own: quarter turns move the upright glyphs.
std::vector<LOGFONT> TableFontRequests();
// Printable ASCII and the printable half of Latin-1.
bool InTable(unsigned char c);

// The table for the given realized fonts, byte for byte the same for the same fonts.
std::vector<std::uint8_t> EncodeGlyphTable(const std::vector<TableFont>& fonts);
// Nothing when the bytes are not a whole, well-formed table.
std::optional<std::vector<TableFont>> DecodeGlyphTable(std::span<const std::uint8_t> bytes);

// The index of the table's font for `key`: its own entry; a font the table lacks gets the nearest
// in height of the same weight, else the system font, so text still shows. Nothing for no fonts.
std::optional<std::size_t> NearestTableFont(const std::vector<TableFont>& fonts, const FontKey& key);

}  // namespace platform::gdi
