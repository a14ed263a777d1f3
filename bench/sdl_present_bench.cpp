// Presenting the main window's surface through the SDL2 backend: what each reveal tick (the whole
// window) and each blink of the rate entry's caret (its column) costs on a real screen beyond the
// drawing. Needs a display: run it under tests/e2e/xvfb.sh.
#include <benchmark/benchmark.h>

#include <string>

#include "app/main_layout.h"
#include "platform/api/process.h"
#include "platform/display/sdl/sdl_display.h"

namespace {

// `damage`: the part of the window that each frame changes.
void BM_PresentMainWindow(benchmark::State& state, RECT damage) {
  std::string error;
  auto display = platform::OpenSdlDisplay(&error);
  if (!display) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  auto surface = std::make_shared<platform::Surface>(layout::kWindowWidth, layout::kWindowHeight,
                                                     platform::Pixel(240, 240, 230));
  // Where the program puts it on a 1024 x 768 screen.
  const RECT at{static_cast<std::int16_t>(1024 / 2 - layout::kCornerLeftOfMiddle),
                static_cast<std::int16_t>(768 / 2 - layout::kCornerAboveMiddle),
                static_cast<std::int16_t>(1024 / 2 - layout::kCornerLeftOfMiddle + layout::kWindowWidth),
                static_cast<std::int16_t>(768 / 2 - layout::kCornerAboveMiddle + layout::kWindowHeight)};
  const platform::NativeWindow w = display->CreateNativeWindow(at, surface, "Tarnwick", true);
  display->ShowNativeWindow(w, platform::NativeShow::Shown);
  std::uint32_t shade = 0;
  for (auto _ : state) {
    surface->At(damage.left, damage.top) = ++shade;  // new pixels each frame
    display->Present(w, damage);
    // Let SDL handle what the server sent back, as the message loop does between ticks.
    display->WaitInput(GetTickCount());
    while (display->NextInput()) {
    }
  }
}
BENCHMARK_CAPTURE(BM_PresentMainWindow, whole, RECT{0, 0, layout::kWindowWidth, layout::kWindowHeight})
    ->Unit(benchmark::kMicrosecond);
// The caret's column at the start of the entry: a pixel wide, the entry's client area high.
BENCHMARK_CAPTURE(BM_PresentMainWindow, caret,
                  RECT{layout::kRateEntry.left + 3, layout::kRateEntry.top + 1, layout::kRateEntry.left + 4,
                       layout::kRateEntry.bottom - 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
