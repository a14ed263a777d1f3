// fontconfig matching and FreeType sizing and rendering. Heights follow the desktop's rule: a
// negative lfHeight is the em in pixels, a positive one the whole cell (ascent plus descent).
// Where they cannot give the face the glyph table was made from, the table's font stands in
// (font_fallback.h).
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <system_error>
#include <tuple>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/gdi/font_fallback.h"
#include "platform/gdi/system_font.h"
#include "platform/system/headroom.h"
#include "platform/system/sized_thread.h"

namespace platform::gdi {

struct FaceEntry {
  FT_Face face = nullptr;
  const TableFont* table = nullptr;  // the built-in glyph table's font, drawn in place of a face
};

namespace {

struct Engine {
  FT_Library library = nullptr;
  bool ready = false;
  std::map<std::pair<std::string, int>, std::shared_ptr<FaceEntry>> faces;
  std::map<std::tuple<std::string, int, bool, int>, std::shared_ptr<const RealFont>> fonts;
};

// fontconfig crashes when memory fails while it reads its configuration (it frees rules it never
// finished), so it starts only with room to spare: it needs under 1 MB with its caches.
constexpr std::size_t kFontconfigRoom = std::size_t{8} << 20;
// Its reading recurses with frames of a path's size or more, about 90 KB in all.
constexpr std::size_t kFontconfigStack = std::size_t{1} << 20;

// A small stack limit (ulimit -s 64) leaves the calling thread too little, so it reads on a stack
// of the size it needs.
bool StartFontconfig() {
  if (!AddressSpaceLeft(kFontconfigRoom)) throw std::bad_alloc();
  bool ready = false;
  RunWithStack(kFontconfigStack, [&ready] { ready = FcInit() == FcTrue; });
  return ready;
}

// FreeType's own failures are the font's; running out of memory is the program's.
void ThrowIfOutOfMemory(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
}

// Lives as long as the process: fonts are realized lazily from any device context.
Engine& TheEngine() {
  static Engine* engine = [] {
    auto* e = new Engine;
    e->ready = StartFontconfig();
    if (e->ready) {
      const FT_Error error = FT_Init_FreeType(&e->library);
      ThrowIfOutOfMemory(error);
      e->ready = error == 0;
    }
    // fontconfig keeps caches of its own; give them back at exit so leak checkers see none.
    std::atexit(FcFini);
    return e;
  }();
  return *engine;
}

std::string StringOf(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? reinterpret_cast<const char*>(s) : "";
}

struct Match {
  std::string file, family, style;
  int index = 0;
  bool embolden = false;
};

std::optional<Match> FindFace(const std::string& family, int weight, bool italic) {
  // Each of these fails only when memory does.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) throw std::bad_alloc();
  const bool built =
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) &&
      FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight)) &&
      FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue) && FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  if (!built) {
    FcPatternDestroy(pattern);
    throw std::bad_alloc();
  }
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) {
    if (result == FcResultOutOfMemory) throw std::bad_alloc();
    return std::nullopt;
  }
  Match m;
  m.file = StringOf(found, FC_FILE);
  m.family = StringOf(found, FC_FAMILY);
  m.style = StringOf(found, FC_STYLE);
  FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
  FcBool embolden = FcFalse;
  FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
  m.embolden = embolden == FcTrue;
  FcPatternDestroy(found);
  if (m.file.empty()) return std::nullopt;
  return m;
}

std::shared_ptr<FaceEntry> OpenFace(Engine& e, const std::string& file, int index) {
  auto& slot = e.faces[{file, index}];
  if (!slot) {
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(e.library, file.c_str(), index, &face);
    ThrowIfOutOfMemory(error);
    if (error != 0) return nullptr;
    slot = std::make_shared<FaceEntry>();
    slot->face = face;
  }
  return slot;
}

std::int16_t Round16(double v) { return static_cast<std::int16_t>(std::lround(v)); }

void FillMetrics(RealFont& f, FT_Face face, int lfHeight, int weight) {
  const double upm = face->units_per_EM;
  double up = face->ascender, down = -face->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    up = os2->usWinAscent;
    down = os2->usWinDescent;
  }
  double em = 0;
  TEXTMETRIC& m = f.metrics;
  if (lfHeight < 0) {
    em = -lfHeight;
    m.tmAscent = Round16(em * up / upm);
    m.tmDescent = Round16(em * down / upm);
  } else {
    const int cell = lfHeight == 0 ? kSystemFontCellHeight : lfHeight;
    em = cell * upm / (up + down);
    m.tmAscent = Round16(cell * up / (up + down));
    m.tmDescent = static_cast<std::int16_t>(cell - m.tmAscent);
  }
  f.em26 = std::lround(em * 64);
  m.tmHeight = static_cast<std::int16_t>(m.tmAscent + m.tmDescent);
  m.tmInternalLeading = static_cast<std::int16_t>(m.tmHeight - std::lround(em));
  m.tmExternalLeading = 0;
  m.tmAveCharWidth = Round16((os2 ? os2->xAvgCharWidth : face->max_advance_width / 2) * em / upm);
  m.tmMaxCharWidth = Round16(face->max_advance_width * em / upm);
  m.tmWeight = static_cast<std::int16_t>(weight);
}

// Loads and renders one glyph with the face's current transform; an empty glyph on failure.
Glyph Render(FT_Face ft, long em26, bool embolden, unsigned char c) {
  Glyph g;
  // Several sizes share one face: set ours before every load.
  FT_Error error = FT_Set_Char_Size(ft, 0, em26, 72, 72);
  if (error == 0) error = FT_Load_Char(ft, c, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
  ThrowIfOutOfMemory(error);
  if (error != 0) return g;
  if (embolden) FT_GlyphSlot_Embolden(ft->glyph);
  error = FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL);
  ThrowIfOutOfMemory(error);
  if (error != 0) return g;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  g.advance = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
  g.left = ft->glyph->bitmap_left;
  g.top = ft->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::memcpy(&g.coverage[static_cast<std::size_t>(y) * g.width], row, static_cast<std::size_t>(g.width));
  }
  return g;
}

}  // namespace

const Glyph& RealFont::GlyphFor(unsigned char c) const {
  std::optional<Glyph>& slot = cache_[c];
  if (!slot) slot = face->table ? face->table->glyphs[c] : Render(face->face, em26, embolden, c);
  return *slot;
}

Glyph RealFont::TurnedGlyph(unsigned char c, double radians, double dx, double dy) const {
  if (face->table) return {};  // the table has no outlines to turn, only the quarter turns' pixels
  FT_Matrix turn;
  turn.xx = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
  turn.xy = static_cast<FT_Fixed>(std::lround(-std::sin(radians) * 0x10000));
  turn.yx = -turn.xy;
  turn.yy = turn.xx;
  FT_Vector shift{std::lround(dx * 64), std::lround(dy * 64)};
  FT_Set_Transform(face->face, &turn, &shift);
  Glyph g = Render(face->face, em26, embolden, c);
  FT_Set_Transform(face->face, nullptr, nullptr);  // the cached upright glyphs share the face
  return g;
}

namespace {

// The face fontconfig and FreeType give for `key`; null, with the reason in `why`, when they
// cannot, or when what they give is not the face `entry` of the glyph table was made from.
std::shared_ptr<const RealFont> FromFreeType(Engine& e, const FontKey& key, const TableFont* entry,
                                             std::string& why) {
  if (!e.ready) {
    why = "fontconfig or FreeType cannot start";
    return nullptr;
  }
  const std::optional<Match> match = FindFace(key.family, key.weight, key.italic);
  if (!match) {
    why = "fontconfig finds no font for " + key.family;
    return nullptr;
  }
  why = WhyNotTheTableFace(entry, match->family, match->style);
  if (!why.empty()) return nullptr;
  errno = 0;
  auto face = OpenFace(e, match->file, match->index);
  if (!face) {
    why = "cannot open " + match->file + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return nullptr;
  }
  auto font = std::make_shared<RealFont>();
  font->face = face;
  font->family = match->family;
  font->style = match->style;
  font->file = match->file;
  font->embolden = match->embolden;
  FillMetrics(*font, face->face, key.height, key.weight);
  return font;
}

// The glyph table's font for `key`, said once on stderr with `why`; the process ends when even
// the table cannot be read.
std::shared_ptr<const RealFont> FromTable(const FontKey& key, const std::string& why) {
  const std::vector<TableFont>& table = BuiltInTable();
  const std::optional<std::size_t> index = NearestTableFont(table, key);
  if (!index) NoFontAtAll(why);
  SayTextFromTable(why);
  const TableFont& t = table[*index];
  auto face = std::make_shared<FaceEntry>();
  face->table = &t;
  auto font = std::make_shared<RealFont>();
  font->face = face;
  font->em26 = t.em26;
  font->family = t.family;
  font->style = t.style;
  font->metrics = t.metrics;
  font->fromTable = true;
  return font;
}

}  // namespace

std::shared_ptr<const RealFont> Realize(const LOGFONT& log) {
  Engine& e = TheEngine();
  const FontKey asked = KeyOf(log);
  FontKey key = asked;
  if (key.family.empty()) key.family = "sans-serif";
  auto& cached = e.fonts[{key.family, key.weight, key.italic, key.height}];
  if (cached) return cached;
  std::string why;
  cached = FromFreeType(e, key, TableEntry(BuiltInTable(), asked), why);
  if (!cached) cached = FromTable(asked, why);
  return cached;
}

}  // namespace platform::gdi
