// The program's icon, as the desktop shows it for the program's windows: the committed
// app/icons/tarnwick-48.png, which the build puts inside the program, so it cannot go missing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/icon.h"

namespace app {

// The PNG file's bytes, as committed.
std::span<const std::uint8_t> ProgramIconPng();
// Those bytes read; nullopt should they not read, and then the program simply shows no icon.
std::optional<platform::Icon> ProgramIcon();

}  // namespace app
