// Basic types of our window system: integer widths as the 16-bit desktop had them, handles as
// small checked ids (0 means none), rectangles, points and colours.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
// Wide enough for a pointer: WM_CREATE, WM_GETTEXT and WM_SETTEXT carry one in lParam.
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Every handle is a 16-bit id into a table of its own kind; a stale or foreign id is refused.
using HANDLE = std::uint16_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HPALETTE = HANDLE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HINSTANCE = HANDLE;
using HCURSOR = HANDLE;
using HICON = HANDLE;
using HMENU = HANDLE;
using HFILE = std::int16_t;

inline constexpr HFILE HFILE_ERROR = -1;

// 0x00BBGGRR, as the desktop's colour references are laid out.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) {
  return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }

// Right and bottom are exclusive.
struct RECT {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};
