// The FreeType side of fonts: fontconfig finds a face for a LOGFONT, FreeType sizes it and renders
// antialiased glyphs, cached per realized font. Placing glyphs on a surface is left to text.cpp.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/text.h"

namespace platform::gdi {

struct Glyph {
  int width = 0;  // coverage bitmap size in pixels
  int height = 0;
  int left = 0;                        // from the pen position to the bitmap's left edge
  int top = 0;                         // from the baseline up to the bitmap's top row
  int advance = 0;                     // whole pixels to the next pen position
  std::vector<std::uint8_t> coverage;  // width * height, 0 (none) to 255 (full)
};

struct FaceEntry;  // one FreeType face, shared by every size made from it

struct RealFont {
  std::shared_ptr<FaceEntry> face;
  long em26 = 0;  // em size in 26.6 pixels
  bool embolden = false;
  std::string family;  // what fontconfig found, e.g. "Liberation Sans"
  std::string style;   // e.g. "Bold"
  std::string file;
  TEXTMETRIC metrics{};
  bool fromTable = false;  // drawn from the built-in glyph table, not by FreeType

  int Ascent() const { return metrics.tmAscent; }
  int CellHeight() const { return metrics.tmHeight; }
  // The glyph of a single-byte character, rendered on first use.
  const Glyph& GlyphFor(unsigned char c) const;
  // The glyph turned by `radians` counterclockwise, its origin moved by (dx, dy) pixels (y up, each
  // in [0, 1)); not cached: only escapements off the quarter turns need it.
  Glyph TurnedGlyph(unsigned char c, double radians, double dx, double dy) const;

 private:
  mutable std::array<std::optional<Glyph>, 256> cache_;
};

// What Realize is asked for, in the form it looks fonts up by.
struct FontKey {
  std::string family;  // as requested ("Arial"); empty means the default sans
  std::int16_t weight = FW_NORMAL;
  bool italic = false;
  std::int16_t height = 0;  // lfHeight

  bool operator==(const FontKey&) const = default;
};

// The lookup key of a LOGFONT, normalised: weight 0 is FW_NORMAL, past 1000 is 1000. The engine
// gives an empty family its default sans.
FontKey KeyOf(const LOGFONT& log);

// The realized font for `log`, shared by every LOGFONT that asks for the same face, weight,
// slant and height. Where FreeType cannot give the glyph table's own face, the table's font (and
// the process ends when even the table cannot be read); null only where there is no table either.
std::shared_ptr<const RealFont> Realize(const LOGFONT& log);

}  // namespace platform::gdi
