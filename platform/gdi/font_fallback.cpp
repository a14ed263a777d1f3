// The built-in glyph table and the rules for falling back on it: decoded once from the bytes the
// build put inside the program, its messages written once.
#include "platform/gdi/font_fallback.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::gdi {
namespace embedded {
extern const std::uint8_t glyphTable[];
extern const std::size_t glyphTableSize;
}  // namespace embedded

namespace {

// Where the process's messages begin: its own name ("tarnwick", "tarnwick-sim").
const char* ProgramName() { return program_invocation_short_name; }

}  // namespace

const std::vector<TableFont>& BuiltInTable() {
  static const std::vector<TableFont> table = [] {
    auto fonts = DecodeGlyphTable({embedded::glyphTable, embedded::glyphTableSize});
    return fonts ? std::move(*fonts) : std::vector<TableFont>{};
  }();
  return table;
}

const TableFont* TableEntry(const std::vector<TableFont>& table, const FontKey& key) {
  for (const TableFont& f : table)
    if (f.key == key) return &f;
  return nullptr;
}

std::string WhyNotTheTableFace(const TableFont* entry, const std::string& family, const std::string& style) {
  if (!entry || (family == entry->family && style == entry->style)) return {};
  return "fontconfig gives " + family + " " + style + " for " + entry->key.family + ", not " + entry->family +
         " " + entry->style;
}

void SayTextFromTable(const std::string& why) {
  static std::once_flag said;
  std::call_once(said, [&why] {
    std::fprintf(stderr, "%s: %s; text is drawn from the program's own copy of its fonts\n", ProgramName(),
                 why.c_str());
  });
}

void NoFontAtAll(const std::string& why) {
  std::fprintf(stderr, "%s: no font can be had (%s), and the program's own copy cannot be read\n",
               ProgramName(), why.c_str());
  std::exit(1);
}

}  // namespace platform::gdi
