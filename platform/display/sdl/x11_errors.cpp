// Errors of requests that may legally fail pass: a focus or stacking request on a window that the
// window manager has not shown yet (BadMatch), a request on a window that is already gone
// (BadWindow, BadDrawable: SDL wakes its own wait with an event sent to a window we may just have
// destroyed, and a presented frame may race its window's end). Xlib's default handlers call
// exit(), whose exit handlers tear SDL down over a connection that no longer answers and can hang
// there; so every end here is _exit after one line on stderr.
#include "platform/display/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/system/headroom.h"

namespace platform {
namespace {

// Requests on an existing window of ours that fail only when it has just gone.
bool NamesAWindow(int requestCode) {
  switch (requestCode) {
    case X_SendEvent:
    case X_SetInputFocus:
    case X_ConfigureWindow:
    case X_ChangeWindowAttributes:
    case X_GetWindowAttributes:
    case X_MapWindow:
    case X_UnmapWindow:
    case X_DestroyWindow:
    case X_ChangeProperty:
    case X_DeleteProperty:
    case X_GetProperty:
    case X_GetGeometry:
    case X_TranslateCoords:
    case X_QueryTree:
    case X_QueryPointer:
    case X_PutImage:
    case X_CopyArea:
    case X_GetImage:
    case X_ClearArea:
      return true;
    default:
      // Extensions (shared-memory images, input events) also name the window they act on.
      return requestCode >= 128;
  }
}

constexpr std::size_t kRoomForAConnection = std::size_t{2} << 20;

// Keeps to calls that are safe in a handler: the line is built in a local buffer and written once.
void Say(const char* line) {
  const std::size_t length = std::strlen(line);
  if (::write(STDERR_FILENO, line, length) < 0) return;
}

int OnXError(::Display* display, XErrorEvent* error) {
  if (JudgeXError(error->error_code, error->request_code) == XErrorVerdict::Ignore) return 0;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  char line[320];
  std::snprintf(line, sizeof line, "tarnwick: X error: %s (request %d.%d)\n", text, error->request_code,
                error->minor_code);
  Say(line);
  ::_exit(1);
}

int OnConnectionLost(::Display*) {
  // Xlib counts a connection it had no memory to set up as lost too.
  if (!AddressSpaceLeft(kRoomForAConnection)) {
    Say("tarnwick: out of memory\n");
    ::_exit(1);
  }
  Say("tarnwick: lost the connection to the display\n");
  ::_exit(1);
}

}  // namespace

XErrorVerdict JudgeXError(int errorCode, int requestCode) {
  switch (errorCode) {
    case BadWindow:
    case BadDrawable:
      return NamesAWindow(requestCode) ? XErrorVerdict::Ignore : XErrorVerdict::End;
    case BadMatch:
      // The focus given to a window that is mapped but not yet viewable (its frame is not up), or
      // a stacking request made against a sibling the window manager has since reparented.
      return requestCode == X_SetInputFocus || requestCode == X_ConfigureWindow ? XErrorVerdict::Ignore
                                                                                : XErrorVerdict::End;
    default:
      return XErrorVerdict::End;
  }
}

void InstallXErrorHandlers() {
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnConnectionLost);
}

}  // namespace platform
