// Windows: classes, creation and destruction, the window tree, focus, painting requests,
// window text, the screen's metrics and the message box.
#pragma once

#include "platform/api/types.h"

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// The class's windows get WM_LBUTTONDBLCLK for the second press of a double click.
inline constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  std::int16_t cbClsExtra = 0;
  std::int16_t cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Given to WM_CREATE through lParam.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  std::int16_t cy = 0;
  std::int16_t cx = 0;
  std::int16_t y = 0;
  std::int16_t x = 0;
  DWORD style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
};

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;

// Control styles (the low 16 bits of a child's style).
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD BS_TYPEMASK = 0x000F;  // the button's type among its style bits
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD SS_TYPEMASK = 0x000F;  // the static's type among its style bits
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_WHITERECT = 0x0006;

inline constexpr std::int16_t CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// Show states.
inline constexpr std::int16_t SW_HIDE = 0;
inline constexpr std::int16_t SW_SHOWNORMAL = 1;
inline constexpr std::int16_t SW_SHOWMINIMIZED = 2;
inline constexpr std::int16_t SW_SHOWMAXIMIZED = 3;
inline constexpr std::int16_t SW_SHOWNOACTIVATE = 4;
inline constexpr std::int16_t SW_SHOW = 5;
inline constexpr std::int16_t SW_MINIMIZE = 6;
inline constexpr std::int16_t SW_SHOWMINNOACTIVE = 7;
inline constexpr std::int16_t SW_SHOWNA = 8;
inline constexpr std::int16_t SW_RESTORE = 9;

inline constexpr std::int16_t SM_CXSCREEN = 0;
inline constexpr std::int16_t SM_CYSCREEN = 1;
// The rectangle, centred on a first press, within which a second one makes a double click.
inline constexpr std::int16_t SM_CXDOUBLECLK = 36;
inline constexpr std::int16_t SM_CYDOUBLECLK = 37;

// Cursors: LoadCursor(0, IDC_ARROW).
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512));

// Message box styles and results.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr std::int16_t IDOK = 1;
inline constexpr std::int16_t IDCANCEL = 2;

BOOL RegisterClass(const WNDCLASS* wc);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, std::int16_t showState);
BOOL IsWindowVisible(HWND hwnd);
void UpdateWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void BringWindowToTop(HWND hwnd);
HWND SetSysModalWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND parent, std::int16_t id);
// A top-level window by class name and title (either null for any); 0 when there is none. In a
// later instance, which has no window of its own, a handle for the running instance's main window
// instead: BringWindowToTop on it raises that window.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
std::int16_t GetDlgCtrlID(HWND hwnd);
void GetClientRect(HWND hwnd, RECT* rect);
// In screen coordinates.
void GetWindowRect(HWND hwnd, RECT* rect);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Mouse input goes to the capturing window wherever the pointer is, until released.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
std::int16_t GetSystemMetrics(std::int16_t index);
// Milliseconds from a first press within which a second one makes a double click.
UINT GetDoubleClickTime();
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);

// Marks the rectangle (the whole client area when null) for painting; WM_PAINT follows when the
// queue is otherwise empty. With erase, BeginPaint sends WM_ERASEBKGND first.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);

std::int16_t GetWindowText(HWND hwnd, LPSTR buffer, std::int16_t capacity);
std::int16_t GetWindowTextLength(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);

// A modal box owned by `owner`: returns when dismissed (IDOK for MB_OK).
std::int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
