// The program's icon in the picture's style: the window's dark frame and pale field round a white
// graph whose red load curve rises over its axes. One design (icon_shapes.h) drawn two ways: 48 x 48
// pixels with an opacity each, and as SVG for any other size. Writing the PNG is icon_png.h's.
#pragma once

#include <string>

#include "tools/background/image.h"

namespace background {

RgbaImage DrawIcon();
std::string IconSvg();

}  // namespace background
