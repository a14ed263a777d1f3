// The icon's bytes come from a source the build writes (cmake/EmbedBytes.cmake).
#include "app/program_icon.h"

#include "platform/gdi/png_reader.h"

namespace app {
namespace embedded {
extern const std::uint8_t programIconPng[];
extern const std::size_t programIconPngSize;
}  // namespace embedded

std::span<const std::uint8_t> ProgramIconPng() {
  return {embedded::programIconPng, embedded::programIconPngSize};
}

std::optional<platform::Icon> ProgramIcon() { return platform::DecodePng(ProgramIconPng()); }

}  // namespace app
