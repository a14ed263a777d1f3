// The run-time start-up: one instance a user, the real display and the program's icon, then
// WinMain, whose result is the exit status. Global objects (backgroundDib) are constructed and
// destroyed by the language's own start-up and exit around this.
#include <cstdio>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/program_icon.h"
#include "platform/api/window.h"
#include "platform/controls/startup.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/system/single_instance.h"
#include "platform/window/window_system.h"

namespace {
constexpr HINSTANCE kInstance = 1;
}  // namespace

int main() {
  const HINSTANCE previous = platform::ClaimInstance();
  // A later instance only asks the running one to raise its window: it needs no display.
  if (!previous) {
    std::string error;
    if (!platform::StartPlatform(platform::OpenSdlDisplay(&error))) {
      std::fprintf(stderr,
                   "tarnwick: cannot open a display (%s); run it in a graphical session, or without "
                   "one under Xvfb: xvfb-run -a tarnwick\n",
                   error.c_str());
      return 1;
    }
    // Every window the program opens shows its icon; without one the desktop shows its default.
    if (const std::optional<platform::Icon> icon = app::ProgramIcon()) platform::SetProgramIcon(*icon);
  }
  char commandLine[] = "";
  const int status = WinMain(kInstance, previous, commandLine, SW_SHOWNORMAL);
  platform::StopPlatform();
  return status;
}
