// The one-copy rule's wiring: window-system hooks in a later copy, display raises in the first.
#include "app/one_copy.h"

#include "platform/window/other_process.h"

namespace app {

OneCopy::~OneCopy() {
  StopServingRaises();
  platform::SetOtherProcessWindows({});
}

HINSTANCE OneCopy::Claim() {
  later_ = channel_.Claim();
  if (!later_) return 0;
  platform::SetOtherProcessWindows({
      [](LPCSTR, LPCSTR) { return kRunningCopyWindow; },
      [this](HWND hwnd) {
        if (hwnd == kRunningCopyWindow) raised_ = channel_.RequestRaise();
      },
  });
  return kRunningCopy;
}

void OneCopy::ServeRaises(platform::Display& display) {
  channel_.OnRaise([&display] { display.PostRaiseRequest([] {}); });
}

// Returns once a request being handed over on the listening thread is through.
void OneCopy::StopServingRaises() { channel_.OnRaise({}); }

}  // namespace app
