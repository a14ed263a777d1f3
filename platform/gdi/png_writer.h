// Writing a surface to a PNG file (8-bit RGB), for tests and screenshots. Reading PNGs back is
// left to the tests that need it.
#pragma once

#include <vector>

#include "platform/gdi/surface.h"

namespace platform {

// False when the file cannot be written or the surface is empty.
bool WritePng(const Surface& surface, const char* path);
// The same file's bytes in memory, for a caller that writes them itself. False when the surface is
// empty or memory runs out.
bool EncodePng(const Surface& surface, std::vector<unsigned char>& bytes);

}  // namespace platform
