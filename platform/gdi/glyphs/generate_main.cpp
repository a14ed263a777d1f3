// tarnwick-glyphs OUT: writes the glyph table the browser build draws its text from.
#include <cstdio>

#include "platform/gdi/glyphs/render_table.h"
#include "platform/system/generated_file.h"
#include "platform/system/standard_streams.h"

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-glyphs OUT\n");
    return 2;
  }
  const auto fonts = platform::gdi::RenderTableFonts();
  if (!fonts) {
    std::fprintf(stderr, "tarnwick-glyphs: a font of the table cannot be loaded\n");
    return 1;
  }
  const std::vector<std::uint8_t> bytes = platform::gdi::EncodeGlyphTable(*fonts);
  return platform::WriteGeneratedFile("tarnwick-glyphs", argv[1], bytes.data(), bytes.size());
}
