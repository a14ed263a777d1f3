// DrawText: text laid out in a rectangle, broken into lines at newlines and, with DT_WORDBREAK,
// between words; aligned, vertically centred for a single line, and clipped to the rectangle.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/api/text.h"
#include "platform/gdi/text_run.h"

using namespace platform::gdi;

namespace {

// Turns a string into start and length pairs, then either measures them or draws them. DrawText
// checks its arguments and calls LayOut, which splits at newlines and passes each paragraph to
// BreakParagraph to append its lines to one shared vector. The pairs index the caller's text and
// hold no copy, so that text must stay unchanged until the last line is drawn. Drawing narrows the
// device context's clip for a while, and the saved one goes back before the return.
struct Line {
  int start = 0;
  int length = 0;
};

int Width(const RealFont& font, const char* text, Line line) {
  return MeasureText(font, text + line.start, line.length, Justification{});
}

// Greedy breaking of one paragraph [begin, end): each line takes as many words as fit in `width`,
// at least one; the blanks at a break are dropped.
void BreakParagraph(const RealFont& font, const char* text, int begin, int end, int width, bool wordBreak,
                    std::vector<Line>& lines) {
  if (!wordBreak || begin == end) {
    lines.push_back({begin, end - begin});
    return;
  }
  int start = begin;
  while (start < end) {
    // End of the last word taken, -1 until there is one. The first word is taken whatever its
    // width, so start moves forward on each pass and the loop ends.
    int fit = -1;
    int i = start;
    while (i < end) {
      int j = i;
      while (j < end && text[j] == ' ') ++j;
      while (j < end && text[j] != ' ') ++j;
      // Measures from the line's start, blanks included. If "aaa bbb" fits and "aaa bbb ccc" does
      // not, fit stops at 7, the line is {0, 7} and the next starts at 8.
      if (fit >= 0 && Width(font, text, {start, j - start}) > width) break;
      fit = j;
      i = j;
    }
    int stop = fit;
    while (stop > start && text[stop - 1] == ' ') --stop;
    lines.push_back({start, stop - start});
    start = fit;
    while (start < end && text[start] == ' ') ++start;
  }
}

std::vector<Line> LayOut(const RealFont& font, const char* text, int count, int width, UINT format) {
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back({0, count});
    return lines;
  }
  int begin = 0;
  // Runs to count itself so that the end of the text closes the last paragraph: "one\r\ntwo" gives
  // {0, 3} and {5, 3}, and empty text gives one empty line.
  for (int k = 0; k <= count; ++k) {
    if (k < count && text[k] != '\n') continue;
    const int end = k > begin && text[k - 1] == '\r' ? k - 1 : k;
    BreakParagraph(font, text, begin, end, width, (format & DT_WORDBREAK) != 0, lines);
    begin = k + 1;
  }
  return lines;
}

}  // namespace

std::int16_t DrawText(HDC dc, LPCSTR text, std::int16_t count, RECT* rect, UINT format) {
  DeviceContext* d = FindDC(dc);
  if (!d || !rect || !text || count < -1) return 0;
  // The cap is the largest count a 16-bit argument could carry.
  const int n = count == -1 ? static_cast<int>(strnlen(text, 32767)) : count;
  const RealFont* font = SelectedFont(*d);
  if (!font) return 0;
  const int rectWidth = rect->right - rect->left;
  const std::vector<Line> lines = LayOut(*font, text, n, rectWidth, format);
  const int cell = font->CellHeight();
  const int height = static_cast<int>(lines.size()) * cell;
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, Width(*font, text, line));
    rect->right = static_cast<std::int16_t>(rect->left + widest);
    rect->bottom = static_cast<std::int16_t>(rect->top + height);
    return static_cast<std::int16_t>(height);
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - cell) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - cell;
  }
  const RECT savedClip = d->clip;
  if (!(format & DT_NOCLIP)) {
    // The rectangle is offset by the origin to match the clip, and intersecting means the clip can
    // only shrink.
    d->clip.left = static_cast<std::int16_t>(std::max<int>(d->clip.left, rect->left + d->origin.x));
    d->clip.top = static_cast<std::int16_t>(std::max<int>(d->clip.top, rect->top + d->origin.y));
    d->clip.right = static_cast<std::int16_t>(std::min<int>(d->clip.right, rect->right + d->origin.x));
    d->clip.bottom = static_cast<std::int16_t>(std::min<int>(d->clip.bottom, rect->bottom + d->origin.y));
  }
  for (const Line& line : lines) {
    const int w = Width(*font, text, line);
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (rectWidth - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - w;
    DrawTextRun(*d, *font, x, y, 0, text + line.start, line.length, Justification{}, d->bkMode == OPAQUE);
    y += cell;
  }
  d->clip = savedClip;
  return static_cast<std::int16_t>(height);
}
