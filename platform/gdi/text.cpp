// Fonts and single-line text: CreateFontIndirect, TextOut with escapement, GetTextExtent,
// SetTextJustification, GetTextMetrics. Formatted text is DrawText's (draw_text.cpp).
#include "platform/api/text.h"

#include "platform/api/lines.h"
#include "platform/gdi/text_run.h"

using namespace platform::gdi;

namespace {

// Heights beyond this would render glyphs of absurd size; no caller needs them.
constexpr int kMaxFontHeight = 1024;

// Null text passes only with a count of 0; a negative count fails whatever the text.
bool CountOk(LPCSTR text, std::int16_t count) { return count >= 0 && (text || count == 0); }

Justification JustificationOf(const DeviceContext& dc) { return {dc.justifyExtra, dc.justifyBreaks}; }

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  // Both signs are bounded, as a negative height asks for an em size; 1024 and -1024 still pass.
  if (!logFont || logFont->lfHeight > kMaxFontHeight || logFont->lfHeight < -kMaxFontHeight) return 0;
  Font font;
  font.log = *logFont;
  // A face name that fills the whole array would otherwise have no terminator.
  font.log.lfFaceName[LF_FACESIZE - 1] = '\0';
  // No face is loaded here: SelectedFont realizes the font at its first use, so a face that cannot
  // be loaded shows up only then.
  return State().fonts.Add(std::move(font));
}

BOOL TextOut(HDC dc, std::int16_t x, std::int16_t y, LPCSTR text, std::int16_t count) {
  DeviceContext* d = FindDC(dc);
  if (!d || !CountOk(text, count)) return FALSE;
  const RealFont* font = SelectedFont(*d);
  if (!font) return FALSE;
  const Font* selected = State().fonts.Find(d->font);
  // If the handle finds no font, SelectedFont has fallen back to the system font and the text runs
  // level.
  const int escapement = selected ? selected->log.lfEscapement : 0;
  DrawTextRun(*d, *font, x, y, escapement, text, count, JustificationOf(*d), d->bkMode == OPAQUE);
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, std::int16_t count) {
  DeviceContext* d = FindDC(dc);
  if (!d || !CountOk(text, count)) return 0;
  const RealFont* font = SelectedFont(*d);
  if (!font) return 0;
  // The escapement plays no part: this is the width along the text, justification included.
  const int w = MeasureText(*font, text, count, JustificationOf(*d));
  return MAKELONG(static_cast<WORD>(w), static_cast<WORD>(font->CellHeight()));
}

std::int16_t SetTextJustification(HDC dc, std::int16_t extra, std::int16_t breaks) {
  DeviceContext* d = FindDC(dc);
  if (!d || breaks < 0) return 0;
  // No breaks means no extra, so (7, 0) is stored as (0, 0).
  d->justifyExtra = breaks == 0 ? std::int16_t{0} : extra;
  d->justifyBreaks = breaks;
  return 1;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  DeviceContext* d = FindDC(dc);
  if (!d || !metrics) return FALSE;
  const RealFont* font = SelectedFont(*d);
  if (!font) return FALSE;
  *metrics = font->metrics;
  return TRUE;
}
