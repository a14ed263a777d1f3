// The run-time start-up: one copy a user on each display, the real display and the program's
// icon, then WinMain, whose result is the exit status. Global objects (backgroundDib) are
// constructed and destroyed by the language's own start-up and exit around this.
#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/one_copy.h"
#include "app/program_icon.h"
#include "platform/api/window.h"
#include "platform/controls/startup.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/system/headroom.h"
#include "platform/system/single_instance.h"
#include "platform/system/standard_streams.h"
#include "platform/window/window_system.h"

namespace {

constexpr HINSTANCE kInstance = 1;

int NoAnswer() {
  std::fprintf(stderr, "tarnwick: another copy is running but does not answer\n");
  return 1;
}

int Run() {
  platform::InstanceChannel channel(platform::SessionInstanceAddress());
  app::OneCopy oneCopy(channel);
  switch (oneCopy.Claim()) {
    case platform::ClaimResult::First:
    case platform::ClaimResult::Running:
      break;
    case platform::ClaimResult::NoAnswer:
      return NoAnswer();
    case platform::ClaimResult::HeldByStranger:
      std::fprintf(stderr,
                   "tarnwick: another user holds this program's name on this display; this copy runs "
                   "on its own\n");
      break;
    case platform::ClaimResult::Unavailable:
      std::fprintf(stderr, "tarnwick: cannot look for another copy; this copy runs on its own\n");
      break;
  }
  const HINSTANCE previous = oneCopy.PreviousInstance();
  // A later copy only asks the running one to raise its window: it needs no display.
  if (!previous) {
    std::string error;
    bool ownLimit = false;
    if (!platform::StartPlatform(platform::OpenSdlDisplay(&error, &ownLimit))) {
      // Out of descriptors or memory: no other session would help.
      if (ownLimit) {
        std::fprintf(stderr, "tarnwick: cannot open a display: %s\n", error.c_str());
        return 1;
      }
      std::fprintf(stderr,
                   "tarnwick: cannot open a display (%s); run it in a graphical session, or without "
                   "one under Xvfb: xvfb-run -a tarnwick\n",
                   error.c_str());
      return 1;
    }
    // Every window the program opens shows its icon; without one the desktop shows its default.
    if (const std::optional<platform::Icon> icon = app::ProgramIcon()) platform::SetProgramIcon(*icon);
    oneCopy.ServeRaises(*platform::CurrentDisplay());
  }
  char commandLine[] = "";
  const int status = WinMain(kInstance, previous, commandLine, SW_SHOWNORMAL);
  oneCopy.StopServingRaises();
  platform::StopPlatform();
  if (previous && !oneCopy.Raised()) return NoAnswer();
  return status;
}

}  // namespace

// Left with less than this once the libraries are loaded, the program cannot count on even the
// runtime's own allocations (an exception, a thread's start): it says so before it tries any.
constexpr std::size_t kStartingRoom = 12 << 20;

int main() {
  platform::KeepStandardStreamsOpen();
  if (!platform::AddressSpaceLeft(kStartingRoom)) {
    std::fputs("tarnwick: out of memory\n", stderr);
    return 1;
  }
  // Memory our code cannot have, wherever it runs out; the libraries' own failures are checked
  // where they are called, and turned into this.
  try {
    return Run();
  } catch (const std::bad_alloc&) {
    std::fputs("tarnwick: out of memory\n", stderr);
    return 1;
  }
}
