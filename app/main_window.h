// The program's main window: its control ids, its window procedure and message handler, and the
// start-up that creates it and runs the message loop.
#pragma once

#include <cstdint>

#include "platform/api/types.h"

inline constexpr std::int16_t IDC_RATE = 1000;
inline constexpr std::int16_t IDC_PLOT = 1;
inline constexpr std::int16_t IDC_CLOSE = 2;
inline constexpr std::int16_t IDC_GRAPH = 1002;
inline constexpr UINT IDT_REVEAL = 0;

std::int16_t WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR commandLine, std::int16_t showState);
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Painting, the two buttons' commands and the reveal ticks; 1 when it handled the message.
std::int16_t MAINDLGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The background picture and the two prompts.
void PaintMainWindow(HWND hwnd);
