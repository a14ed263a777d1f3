// The X errors the SDL display lives with, and the one way it ends when the X server is gone
// (x11_errors.cpp). What is decided is kept apart from the handlers, so tests can read the table.
#pragma once

namespace platform {

enum class XErrorVerdict : unsigned char {
  Ignore,  // a request that may fail in normal use: the window is gone or not viewable yet
  End,     // a real fault: reported on stderr, and the program ends at once with status 1
};

// The verdict for an error with this error code (BadWindow, BadMatch, ...) on this request's major
// opcode (X_SetInputFocus, ..., or an extension's opcode from 128 on).
XErrorVerdict JudgeXError(int errorCode, int requestCode);

// Installs our error handler and our handler for a lost connection. Call it before SDL starts its
// video: SDL's X11 driver keeps the error handler it finds and calls it behind its own. A lost
// connection writes "tarnwick: lost the connection to the display" and ends the process with 1 at
// once, running no exit handler: tearing SDL down would wait on the dead connection for ever.
// Harmless when no X connection is made.
void InstallXErrorHandlers();

}  // namespace platform
