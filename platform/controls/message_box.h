// The message box's hook for tests and tools: it is called once a box is up and painted, before
// its modal loop waits for input, so a test can look at the box and script the key or click that
// answers it. The headless display's idle hook works as well; this one knows which box it is.
#pragma once

#include <functional>

#include "platform/api/types.h"

namespace platform {

// `box` is the message box's window, `owner` the window it was opened for (0 for none).
// An empty function removes the hook.
void OnMessageBox(std::function<void(HWND box, HWND owner)> hook);

}  // namespace platform
