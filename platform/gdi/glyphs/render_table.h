// Making the glyph table with the FreeType engine: what the generator writes and what the test
// compares with the committed table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/glyphs/glyph_table.h"

namespace platform::gdi {

// The table's fonts as the FreeType engine realizes them here; nothing when a face is missing.
std::optional<std::vector<TableFont>> RenderTableFonts();

}  // namespace platform::gdi
