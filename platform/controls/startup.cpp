// The platform's start and stop: the only place that puts the display, the window system and the
// built-in classes together.
#include "platform/controls/startup.h"

#include "platform/api/process.h"
#include "platform/controls/controls.h"
#include "platform/controls/message_box.h"
#include "platform/window/window_system.h"

namespace platform {

bool StartPlatform(std::unique_ptr<Display> display) {
  if (!display) return false;
  ResetWindowSystem();
  SetCurrentDisplay(std::move(display));
  RegisterControlClasses();
  return true;
}

HeadlessDisplay& StartHeadless(std::int16_t width, std::int16_t height) {
  UseVirtualClock(0);
  auto display = std::make_unique<HeadlessDisplay>(width, height);
  HeadlessDisplay& headless = *display;
  StartPlatform(std::move(display));
  return headless;
}

void StopPlatform() {
  ResetWindowSystem();
  OnMessageBox(nullptr);
  SetCurrentDisplay(nullptr);
  UseRealClock();
}

}  // namespace platform
