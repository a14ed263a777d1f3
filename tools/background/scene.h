// The background's design, drawn in full colour: a pale field with the faint contour lines of a
// fitness landscape, a double helix whose rungs are genes along the top, the population as a row of
// beads along the bottom, a light card under the prompts and controls, a mat round the graph and a
// dark frame. Reducing it to 256 colours and writing the file are left to quantize.h and bmp.h.
#pragma once

#include "tools/background/image.h"

namespace background {

RgbImage DrawScene();

}  // namespace background
