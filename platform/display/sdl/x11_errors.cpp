// SDL wakes its own wait for events by sending an event to one of the program's windows over a
// second X connection. When that window is destroyed on the main connection before the server has
// handled the send (the "Range Error" box dismissed, the main window closed; it happens on a
// loaded machine), the server answers BadWindow on the second connection, and Xlib's default
// handler ends the process with status 1. Nothing was lost by the failed wake-up: the window is
// gone on purpose. So that one error passes, and all others keep their usual handling.
#include "platform/display/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler previousHandler = nullptr;

int LetStaleWakeupPass(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void LetStaleWakeupsPass() {
  XErrorHandler before = XSetErrorHandler(LetStaleWakeupPass);
  if (before != LetStaleWakeupPass) previousHandler = before;
}

}  // namespace platform
