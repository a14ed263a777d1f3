// Module state of the start-up: the instance, the main window and the background palette.
#pragma once

#include "platform/api/types.h"

extern HINSTANCE hInstanceMain;
extern HWND hwndMain;
extern HPALETTE backgroundPalette;
