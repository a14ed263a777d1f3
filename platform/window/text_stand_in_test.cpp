// Until the drawing room's text lands: DrawText draws nothing. Removed with that merge.
#include "platform/api/text.h"

std::int16_t DrawText(HDC, LPCSTR, std::int16_t, RECT*, UINT) { return 0; }
