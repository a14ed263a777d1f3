// The program's start-up: one instance at a time, the background picture, the main window and
// its message loop. Failures that leave no window say why on stderr and end with status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "picture/dib.h"
#include "platform/api/platform.h"
#ifndef __EMSCRIPTEN__
#include "platform/system/headroom.h"
#endif

HINSTANCE hInstanceMain = 0;
HWND hwndMain = 0;
HPALETTE backgroundPalette = 0;

namespace {

// The picture lives beside the executable, whatever the length of the install path.
std::string PicturePath(HINSTANCE instance) {
  std::string path(256, '\0');
  for (;;) {
    const std::int16_t length =
        GetModuleFileName(instance, path.data(), static_cast<std::int16_t>(path.size()));
    if (length <= 0) return "BKGND.BMP";
    if (static_cast<std::size_t>(length) + 1 < path.size() || path.size() >= 0x4000) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/BKGND.BMP";
}

// Why the picture would not load, from what its one open (or its memory block) said: a node that is no
// regular file (a directory, a FIFO, a device) is as unreadable to us as a file of the wrong content.
std::string PictureFailure(int openError) {
  switch (openError) {
    case 0:
    case EISDIR:
    case ENODEV:
    case ENXIO:  // a socket
      return "not a picture this program can read";
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOMEM:
      return "out of memory";
#ifndef __EMSCRIPTEN__
    case EMFILE:
    case ENFILE:
      return platform::OpenFileLimitReason();
#endif
    default:
      return std::string("cannot be opened (") + std::strerror(openError) + ")";
  }
}

std::int16_t Fail(const std::string& what) {
  std::fprintf(stderr, "tarnwick: %s\n", what.c_str());
  return 1;
}

void ReleasePicture() {
  if (backgroundPalette) DeleteObject(backgroundPalette);
  backgroundPalette = 0;
  backgroundDib.Free();
}

}  // namespace

std::int16_t WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR /*commandLine*/,
                     std::int16_t showState) {
  hInstanceMain = hInstance;
  if (hPrevInstance) {
    BringWindowToTop(FindWindow("TarnwickMain", "Tarnwick"));
    return 0;
  }

  const std::string picturePath = PicturePath(hInstance);
  if (!backgroundDib.Load(picturePath.c_str())) {
    backgroundDib.Free();  // a load that failed late may still hold its block
    return Fail("cannot load the background picture " + picturePath + ": " +
                PictureFailure(backgroundDib.openError));
  }
  backgroundPalette = backgroundDib.CreatePalette();

  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "TarnwickMain";
  if (!RegisterClass(&wc)) {
    ReleasePicture();
    return Fail("cannot register the main window class");
  }

  const std::int16_t x =
      static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN) / 2 - layout::kCornerLeftOfMiddle);
  const std::int16_t y =
      static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN) / 2 - layout::kCornerAboveMiddle);
  hwndMain = CreateWindow("TarnwickMain", "Tarnwick", WS_POPUP | WS_VISIBLE, x, y,
                          static_cast<std::int16_t>(layout::kWindowWidth),
                          static_cast<std::int16_t>(layout::kWindowHeight), 0, 0, hInstance, nullptr);
  if (!hwndMain) {
    ReleasePicture();
    return Fail("cannot create the main window");
  }
  ShowWindow(hwndMain, showState);
  UpdateWindow(hwndMain);

  MSG msg{};
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  ReleasePicture();
  return static_cast<std::int16_t>(msg.wParam);
}
