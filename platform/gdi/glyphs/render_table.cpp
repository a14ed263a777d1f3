// Every font of the table realized by fontconfig and FreeType (never by the table itself), each
// glyph of the table's characters rendered upright.
#include "platform/gdi/glyphs/render_table.h"

namespace platform::gdi {

std::optional<std::vector<TableFont>> RenderTableFonts() {
  std::vector<TableFont> fonts;
  for (const LOGFONT& log : TableFontRequests()) {
    const std::shared_ptr<const RealFont> real = Realize(log);
    if (!real || real->fromTable) return std::nullopt;
    TableFont f;
    f.key = KeyOf(log);
    f.family = real->family;
    f.style = real->style;
    f.em26 = real->em26;
    f.metrics = real->metrics;
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<unsigned char>(c);
      if (InTable(code)) f.glyphs[code] = real->GlyphFor(code);
    }
    fonts.push_back(std::move(f));
  }
  return fonts;
}

}  // namespace platform::gdi
