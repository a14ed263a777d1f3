// tarnwick-page-reference DIR: what the browser page must show, drawn on the headless display on a
// 640 x 480 screen as the page's: first-frame.png, the main window as first painted, and
// range-error.png, the screen under the main window with the "Range Error" box over it after
// typing 2 and clicking Plot.
#include <cstdio>
#include <string>

#include "app/headless_run.h"
#include "app/main_window.h"
#include "platform/gdi/png_writer.h"
#include "platform/window/screenshot.h"

namespace {

// The part of the screen the main window covers.
platform::Surface UnderMainWindow(HWND main) {
  RECT r{};
  GetWindowRect(main, &r);
  const platform::Surface screen = platform::CaptureScreen();
  platform::Surface out(r.right - r.left, r.bottom - r.top, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (screen.Contains(r.left + x, r.top + y)) out.At(x, y) = screen.At(r.left + x, r.top + y);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-page-reference DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool saved = true;
  app::ProgramRun run(640, 480);
  run.Then([&] {
    saved = platform::SaveWindowPng(run.Main(), (dir + "/first-frame.png").c_str()) && saved;
    run.Type("2");
    run.ClickControl(IDC_PLOT);
  });
  run.Then([&] {
    saved = platform::WritePng(UnderMainWindow(run.Main()), (dir + "/range-error.png").c_str()) && saved;
    run.screen().Key(VK_RETURN);
  });
  run.Then([&] { run.ClickControl(IDC_CLOSE); });
  const int status = run.Run();
  if (status != 0 || !saved) {
    std::fprintf(stderr, "tarnwick-page-reference: could not write the pictures to %s (status %d)\n",
                 dir.c_str(), status);
    return 1;
  }
  return 0;
}
