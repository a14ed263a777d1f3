// The graph control's size, the one place it is written: the main window makes the control this
// size, and the batch command's pictures and the graph's tests draw at it.
#pragma once

#include <cstdint>

inline constexpr std::int16_t kGraphWidth = 256;
inline constexpr std::int16_t kGraphHeight = 220;
