// One line of text in a realized font: measuring it and drawing it at a start point, turned by a
// quarter turn, over an opaque or transparent background. Shared by TextOut and DrawText.
#pragma once

#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_state.h"

namespace platform::gdi {

// The realized font selected into `dc`, or the system font; null when no face can be loaded.
const RealFont* SelectedFont(DeviceContext& dc);

// Extra pixels spread over the blanks of a line, as SetTextJustification asks.
struct Justification {
  int extra = 0;
  int breaks = 0;
};

// Width in pixels: the glyph advances plus the justification.
int MeasureText(const RealFont& font, const char* text, int count, Justification j);

// The text turned by `escapement` tenths of a degree counterclockwise about (x, y), the top-left
// corner of its cell; `opaque` fills the cell with the background colour first. Quarter turns
// are the upright pixels moved exactly; other angles are rendered turned by FreeType.
void DrawTextRun(DeviceContext& dc, const RealFont& font, int x, int y, int escapement, const char* text,
                 int count, Justification j, bool opaque);

}  // namespace platform::gdi
