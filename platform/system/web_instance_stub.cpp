// TEMPORARY, browser build only: the window system still calls the instance channel directly, and
// a page has no socket. Every page is the first and only instance. Goes once the window system
// reaches the channel through its display seam.
#include "platform/system/single_instance.h"

namespace platform {

HINSTANCE ClaimInstance() { return 0; }
void OnRaiseRequest(std::function<void()>) {}
HWND RunningInstanceWindow() { return 0; }
bool RaiseIfRunningInstance(HWND) { return false; }

}  // namespace platform
