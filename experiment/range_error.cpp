// The one message for every refused rate, as a modal box over the main window.
#include "experiment/parse_rate.h"
#include "experiment/rate_text.h"
#include "platform/api/window.h"

void ShowRangeError(HWND owner) { MessageBox(owner, kRangeErrorText, kRangeErrorCaption, MB_OK); }
