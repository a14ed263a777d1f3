// A PNG file read back as pixels, through the platform's own reader (platform/gdi/png_reader.h).
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace test_support {

// The colours of a PNG file; an empty surface when it cannot be read.
platform::Surface ReadPngFile(const std::string& path);

}  // namespace test_support
