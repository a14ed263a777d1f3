// One X error that SDL's own event wait can cause and that must not end the program (x11_errors.cpp).
#pragma once

namespace platform {

// Installs an X error handler that lets that error pass and hands every other X error to Xlib's
// default handler. Call it before SDL starts its video: SDL's X11 driver keeps the handler it
// finds, calls it behind its own, and puts it back when it shuts down, just before it closes
// the connections on which the error may still arrive. Harmless when no X connection is made.
void LetStaleWakeupsPass();

}  // namespace platform
