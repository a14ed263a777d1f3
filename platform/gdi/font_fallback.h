// The fonts the program carries inside itself: the glyph table (glyphs/glyphs.bin, built into the
// program), drawn from wherever fontconfig or FreeType cannot give the very font it was made from,
// so that text never goes missing. The FreeType side stays in font_engine.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/glyphs/glyph_table.h"

namespace platform::gdi {

// The table built into the program, read once; empty when it cannot be read.
const std::vector<TableFont>& BuiltInTable();

// The table's own entry for `key`, null when the table has none: a face fontconfig finds for such
// a key must be the one the entry was made from (its family and style).
const TableFont* TableEntry(const std::vector<TableFont>& table, const FontKey& key);

// Why the face fontconfig found (`family`, `style`) is not the one `entry` was made from; empty
// when it is, or when there is no entry to hold it to.
std::string WhyNotTheTableFace(const TableFont* entry, const std::string& family, const std::string& style);

// Writes once per process, on stderr, why text is drawn from the glyph table.
void SayTextFromTable(const std::string& why);

// No font at all, not even the table's: says why on stderr and ends the process with status 1,
// for a picture or a window without its text would be a failure passed off as success.
[[noreturn]] void NoFontAtAll(const std::string& why);

}  // namespace platform::gdi
