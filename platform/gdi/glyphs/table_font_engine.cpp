// The font engine of builds without FreeType (the browser's): fonts and glyphs come from the glyph
// table, read once from TARNWICK_GLYPH_TABLE, so text has the pixels the FreeType engine gives.
#include <cstdio>
#include <map>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/glyphs/glyph_table.h"

namespace platform::gdi {

struct FaceEntry {
  const TableFont* font = nullptr;
};

namespace {

struct Engine {
  std::vector<TableFont> fonts;
  std::map<std::size_t, std::shared_ptr<const RealFont>> realized;  // by index into fonts
};

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::vector<std::uint8_t> bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return bytes;
  std::uint8_t chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  return bytes;
}

Engine& TheEngine() {
  static Engine engine = [] {
    Engine e;
    const std::vector<std::uint8_t> bytes = ReadFile(TARNWICK_GLYPH_TABLE);
    if (auto fonts = DecodeGlyphTable(bytes)) e.fonts = std::move(*fonts);
    return e;
  }();
  return engine;
}

}  // namespace

const Glyph& RealFont::GlyphFor(unsigned char c) const {
  std::optional<Glyph>& slot = cache_[c];
  if (!slot) slot = face->font->glyphs[c];
  return *slot;
}

// Only quarter turns are drawn from the table (they move the upright glyphs); other angles have
// no outlines here to turn.
Glyph RealFont::TurnedGlyph(unsigned char, double, double, double) const { return {}; }

std::shared_ptr<const RealFont> Realize(const LOGFONT& log) {
  Engine& e = TheEngine();
  const std::optional<std::size_t> index = NearestTableFont(e.fonts, KeyOf(log));
  if (!index) return nullptr;
  auto& cached = e.realized[*index];
  if (cached) return cached;
  const TableFont& t = e.fonts[*index];
  auto font = std::make_shared<RealFont>();
  font->face = std::make_shared<FaceEntry>(FaceEntry{&t});
  font->em26 = t.em26;
  font->family = t.family;
  font->style = t.style;
  font->file = TARNWICK_GLYPH_TABLE;
  font->metrics = t.metrics;
  cached = font;
  return cached;
}

}  // namespace platform::gdi
