// tarnwick-screenshot OUT.png: the program as a user sees it in the middle of a reveal, drawn on
// the headless display and saved as a PNG. The README's picture comes from here.
#include <cstdio>

#include "app/headless_run.h"
#include "app/main_window.h"
#include "platform/window/screenshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-screenshot OUT.png\n");
    return 2;
  }
  const char* out = argv[1];
  bool saved = false;
  app::ProgramRun run;
  run.Then([&] {
    run.Type("0.1");
    run.ClickControl(IDC_PLOT);
    run.Wait(60 * 55);  // a little over half the reveal
  });
  run.Then([&] {
    saved = platform::SaveWindowPng(run.Main(), out);
    run.ClickControl(IDC_CLOSE);
  });
  const int status = run.Run();
  if (status != 0 || !saved) {
    std::fprintf(stderr, "tarnwick-screenshot: could not make %s (status %d)\n", out, status);
    return 1;
  }
  return 0;
}
