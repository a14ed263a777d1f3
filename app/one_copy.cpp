// The one-copy rule's wiring: window-system hooks in a later copy, display raises in the first.
#include "app/one_copy.h"

#include "platform/window/other_process.h"

namespace app {

OneCopy::~OneCopy() {
  StopServingRaises();
  platform::SetOtherProcessWindows({});
}

platform::ClaimResult OneCopy::Claim() {
  const platform::ClaimResult result = channel_.Claim();
  later_ = result == platform::ClaimResult::Running;
  if (!later_) return result;
  platform::SetOtherProcessWindows({
      [](LPCSTR, LPCSTR) { return kRunningCopyWindow; },
      [this](HWND hwnd) {
        if (hwnd == kRunningCopyWindow) raised_ = channel_.RequestRaise();
      },
  });
  return result;
}

void OneCopy::ServeRaises(platform::Display& display) {
  channel_.OnRaise([&display](std::function<void()> done) { display.PostRaiseRequest(std::move(done)); });
}

// Returns once a request being handed over on the listening thread is through.
void OneCopy::StopServingRaises() { channel_.OnRaise({}); }

}  // namespace app
