// Presenting the main window's 622 x 321 surface through the SDL2 backend: what each reveal tick
// costs on a real screen beyond the drawing. Needs a display: run it under tests/e2e/xvfb.sh.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/api/process.h"
#include "platform/display/sdl/sdl_display.h"

namespace {

void BM_PresentMainWindow(benchmark::State& state) {
  std::string error;
  auto display = platform::OpenSdlDisplay(&error);
  if (!display) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  auto surface = std::make_shared<platform::Surface>(622, 321, platform::Pixel(240, 240, 230));
  const platform::NativeWindow w =
      display->CreateNativeWindow({202, 228, 824, 549}, surface, "Tarnwick", true);
  display->ShowNativeWindow(w, platform::NativeShow::Shown);
  std::uint32_t shade = 0;
  for (auto _ : state) {
    surface->At(0, 0) = ++shade;  // new pixels each frame
    display->Present(w);
    // Let SDL handle what the server sent back, as the message loop does between ticks.
    display->WaitInput(GetTickCount());
    while (display->NextInput()) {
    }
  }
}
BENCHMARK(BM_PresentMainWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
