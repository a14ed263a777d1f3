// Placing glyphs: pen positions along the baseline, the quarter-turn mapping from text space to
// the surface, and antialiased coverage blended in the text colour.
#include "platform/gdi/text_run.h"

#include <algorithm>
#include <cmath>

#include "platform/api/lines.h"
#include "platform/gdi/raster.h"

namespace platform::gdi {

namespace {

// The share of the justification given to the n-th blank (0-based): the remainder goes to the first.
int BlankShare(Justification j, int n) {
  if (j.breaks <= 0 || n >= j.breaks) return 0;
  const int share = j.extra / j.breaks;
  const int rest = j.extra % j.breaks;
  return share + (n < (rest < 0 ? -rest : rest) ? (rest < 0 ? -1 : 1) : 0);
}

// Text space: i along the text from the start point, j down from the top of the cell.
struct Turn {
  int x, y, quarter;
  void Map(int i, int j, int& sx, int& sy) const {
    switch (quarter) {
      case 1:
        sx = x + j;
        sy = y - 1 - i;
        break;
      case 2:
        sx = x - 1 - i;
        sy = y - 1 - j;
        break;
      case 3:
        sx = x - 1 - j;
        sy = y + i;
        break;
      default:
        sx = x + i;
        sy = y + j;
        break;
    }
  }
};

}  // namespace

const RealFont* SelectedFont(DeviceContext& dc) {
  Font* font = State().fonts.Find(dc.font);
  if (!font) font = State().fonts.Find(Stock(SYSTEM_FONT));
  if (!font) return nullptr;
  if (!font->real) font->real = Realize(font->log);
  return font->real.get();
}

int MeasureText(const RealFont& font, const char* text, int count, Justification j) {
  int width = 0;
  int blanks = 0;
  for (int k = 0; k < count; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    width += font.GlyphFor(c).advance;
    if (c == ' ') width += BlankShare(j, blanks++);
  }
  return width;
}

namespace {

// Any angle: the cell is filled where pixel centres fall inside it, and each glyph is rendered
// turned, placed at its pen position along the turned baseline.
void DrawTurnedRun(DeviceContext& dc, const RealFont& font, int x, int y, double radians, const char* text,
                   int count, Justification j, bool opaque) {
  const double dx = std::cos(radians), dy = -std::sin(radians);  // along the text, y down
  const double nx = std::sin(radians), ny = std::cos(radians);   // down the cell
  if (opaque) {
    const double w = MeasureText(font, text, count, j), h = font.CellHeight();
    const double xs[] = {0, w * dx, h * nx, w * dx + h * nx}, ys[] = {0, w * dy, h * ny, w * dy + h * ny};
    const int left = x + static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int right = x + static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    const int top = y + static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int bottom = y + static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    const std::uint32_t bk = ToPixel(dc.bkColour);
    for (int py = top; py < bottom; ++py)
      for (int px = left; px < right; ++px) {
        const double cx = px + 0.5 - x, cy = py + 0.5 - y;
        const double u = cx * dx + cy * dy, v = cx * nx + cy * ny;
        if (u >= 0 && u < w && v >= 0 && v < h) Plot(dc, px, py, bk);
      }
  }
  const std::uint32_t ink = ToPixel(dc.textColour);
  const double baseX = x + font.Ascent() * nx, baseY = y + font.Ascent() * ny;
  int pen = 0;
  int blanks = 0;
  for (int k = 0; k < count; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const double ox = baseX + pen * dx, oy = baseY + pen * dy;
    const int ix = static_cast<int>(std::floor(ox)), iy = static_cast<int>(std::floor(oy));
    // FreeType's y runs up: a fraction down the screen is a shift downwards there.
    const Glyph g = font.TurnedGlyph(c, radians, ox - ix, -(oy - iy));
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        const unsigned a = g.coverage[static_cast<std::size_t>(gy) * g.width + gx];
        if (a != 0) Blend(dc, ix + g.left + gx, iy - g.top + gy, ink, a);
      }
    pen += font.GlyphFor(c).advance;
    if (c == ' ') pen += BlankShare(j, blanks++);
  }
}

}  // namespace

void DrawTextRun(DeviceContext& dc, const RealFont& font, int x, int y, int escapement, const char* text,
                 int count, Justification j, bool opaque) {
  const int e = ((escapement % 3600) + 3600) % 3600;
  if (e % 900 != 0) {
    DrawTurnedRun(dc, font, x, y, e * 3.14159265358979323846 / 1800.0, text, count, j, opaque);
    return;
  }
  const Turn turn{x, y, e / 900};
  if (opaque) {
    const int w = MeasureText(font, text, count, j);
    const int h = font.CellHeight();
    int ax, ay, bx, by;
    turn.Map(0, 0, ax, ay);
    turn.Map(w - 1, h - 1, bx, by);
    if (w > 0) {
      FillLogicalRect(dc, std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1,
                      ToPixel(dc.bkColour));
    }
  }
  const std::uint32_t ink = ToPixel(dc.textColour);
  int pen = 0;
  int blanks = 0;
  for (int k = 0; k < count; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const Glyph& g = font.GlyphFor(c);
    for (int gy = 0; gy < g.height; ++gy) {
      for (int gx = 0; gx < g.width; ++gx) {
        const unsigned a = g.coverage[static_cast<std::size_t>(gy) * g.width + gx];
        if (a == 0) continue;
        int sx, sy;
        turn.Map(pen + g.left + gx, font.Ascent() - g.top + gy, sx, sy);
        Blend(dc, sx, sy, ink, a);
      }
    }
    pen += g.advance;
    if (c == ' ') pen += BlankShare(j, blanks++);
  }
}

}  // namespace platform::gdi
