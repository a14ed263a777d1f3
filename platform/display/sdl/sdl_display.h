// The SDL2 display backend: a real window on the desktop for each top-level window. The window
// system decides what the windows hold and what input means; this only shows and listens.
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

namespace platform {

// Opens the desktop's display through SDL2; null, with the reason in `error`, when there is none
// (no graphical session, no X server). Only one may be open at a time.
std::unique_ptr<Display> OpenSdlDisplay(std::string* error);

}  // namespace platform
