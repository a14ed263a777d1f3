// Starting and stopping the platform: install a display backend, register the built-in classes,
// and at the end destroy every window and remove the display. The program starts it with the SDL
// backend; tests start it headless on the virtual clock.
#pragma once

#include <memory>

#include "platform/display/display.h"
#include "platform/display/headless.h"

namespace platform {

// Makes `display` the current display and registers "edit", "button" and "static". False (and
// nothing changed) when `display` is null, say when no real display could be opened.
bool StartPlatform(std::unique_ptr<Display> display);

// A headless screen of the given size with the virtual clock at 0: the usual start for a test.
HeadlessDisplay& StartHeadless(std::int16_t width = 640, std::int16_t height = 480);

// Destroys every window, forgets classes, messages and timers, removes the display and returns
// the clock to real time. Safe to call when nothing was started.
void StopPlatform();

}  // namespace platform
