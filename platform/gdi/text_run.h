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

// `quarter` 0..3 turns the text by that many quarter turns counterclockwise about (x, y), the
// top-left corner of its cell; `opaque` fills the cell with the background colour first.
void DrawTextRun(DeviceContext& dc, const RealFont& font, int x, int y, int quarter, const char* text,
                 int count, Justification j, bool opaque);

// The nearest quarter turn for an escapement in tenths of a degree.
int QuarterTurns(int escapement);

}  // namespace platform::gdi
