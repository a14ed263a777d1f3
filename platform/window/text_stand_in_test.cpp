// Until the drawing room's text lands: fixed 7 x 16 cells, nothing drawn. Removed with that merge.
#include <cstring>

#include "platform/api/text.h"

std::int16_t DrawText(HDC, LPCSTR text, std::int16_t count, RECT* rect, UINT format) {
  if (!text || !rect) return 0;
  const int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
  if (format & DT_CALCRECT) rect->right = static_cast<std::int16_t>(rect->left + 7 * n);
  if (format & DT_CALCRECT) rect->bottom = static_cast<std::int16_t>(rect->top + 16);
  return 16;
}
BOOL TextOut(HDC, std::int16_t, std::int16_t, LPCSTR, std::int16_t) { return TRUE; }
DWORD GetTextExtent(HDC, LPCSTR, std::int16_t count) { return MAKELONG(static_cast<WORD>(7 * count), 16); }
BOOL GetTextMetrics(HDC, TEXTMETRIC* tm) {
  tm->tmHeight = 16;
  return TRUE;
}
