// The one current display. The backends themselves live beside it (headless here, SDL in sdl/).
#include "platform/display/display.h"

namespace platform {
namespace {
std::unique_ptr<Display>& Current() {
  static std::unique_ptr<Display> display;
  return display;
}
}  // namespace

Display* CurrentDisplay() { return Current().get(); }

std::unique_ptr<Display> SetCurrentDisplay(std::unique_ptr<Display> display) {
  std::swap(Current(), display);
  return display;
}

}  // namespace platform
