// Reading a PNG file's bytes into an icon: colours and opacity, whatever the file's colour type
// (libpng converts; a file without an alpha channel reads as solid).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/icon.h"

namespace platform {

// Nullopt when the bytes are not a whole PNG, or the picture is larger than `maxSide` either way.
std::optional<Icon> DecodePng(std::span<const std::uint8_t> bytes, int maxSide = 1024);

}  // namespace platform
