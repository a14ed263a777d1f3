// The window procedures of the built-in classes, for RegisterControlClasses.
#pragma once

#include "platform/api/types.h"

namespace platform::controls {

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr char kMessageBoxClass[] = "#MessageBox";

}  // namespace platform::controls
