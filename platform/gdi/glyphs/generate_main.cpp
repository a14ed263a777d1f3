// tarnwick-glyphs OUT: writes the glyph table the browser build draws its text from.
#include <cstdio>

#include "platform/gdi/glyphs/render_table.h"
#include "platform/system/standard_streams.h"

// Exits with 2 for wrong arguments and 1 for a failed font or write. The fonts are rendered before
// OUT is opened, so a missing font leaves an existing file untouched.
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
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::fprintf(stderr, "tarnwick-glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose runs even after a short write, and its result counts because buffered bytes may fail
  // only there.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "tarnwick-glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
