// tarnwick-e2e-layout: the main window's layout (app/main_layout.h) as shell assignments, which
// the build writes to layout.sh for the end-to-end scripts to source.
#include <cstdio>

#include "app/main_layout.h"

namespace {

void Print(const char* name, int value) { std::printf("readonly LAYOUT_%s=%d\n", name, value); }

void Print(const char* name, const layout::Box& box) {
  std::printf("readonly LAYOUT_%s_LEFT=%d LAYOUT_%s_TOP=%d LAYOUT_%s_RIGHT=%d LAYOUT_%s_BOTTOM=%d\n", name,
              box.left, name, box.top, name, box.right, name, box.bottom);
}

}  // namespace

int main() {
  std::printf("# Made by the build from app/main_layout.h (tarnwick-e2e-layout); client coordinates.\n");
  Print("WIDTH", layout::kWindowWidth);
  Print("HEIGHT", layout::kWindowHeight);
  Print("CORNER_LEFT_OF_MIDDLE", layout::kCornerLeftOfMiddle);
  Print("CORNER_ABOVE_MIDDLE", layout::kCornerAboveMiddle);
  Print("RATE", layout::kRateEntry);
  Print("PLOT", layout::kPlotButton);
  Print("CLOSE", layout::kCloseButton);
  Print("GRAPH", layout::kGraph);
  Print("FIRST_PROMPT", layout::kFirstPrompt);
  Print("SECOND_PROMPT", layout::kSecondPrompt);
  return 0;
}
