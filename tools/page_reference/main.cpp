// tarnwick-page-reference DIR: what the browser page must show, drawn on the headless display on a
// 640 x 480 screen as the page's: first-frame.png, the main window as first painted, and
// range-error.png, the screen under the main window with the "Range Error" box over it after
// typing 2 and clicking Plot; and layout.json, where the page's tests click (the controls' boxes
// from the layout header) and where that box stood, in window coordinates.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/headless_run.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "platform/gdi/png_writer.h"
#include "platform/system/standard_streams.h"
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

std::string Json(const char* name, int left, int top, int right, int bottom) {
  return "\"" + std::string(name) + "\": {\"x\": " + std::to_string(left) +
         ", \"y\": " + std::to_string(top) + ", \"width\": " + std::to_string(right - left) +
         ", \"height\": " + std::to_string(bottom - top) + "}";
}
std::string Json(const char* name, const layout::Box& b) {
  return Json(name, b.left, b.top, b.right, b.bottom);
}

// The controls' boxes and the box's rectangle relative to the main window.
bool WriteLayout(const std::string& path, HWND main, HWND box) {
  RECT m{}, b{};
  GetWindowRect(main, &m);
  GetWindowRect(box, &b);
  const std::string text =
      "{" + Json("rate", layout::kRateEntry) + ", " + Json("plot", layout::kPlotButton) + ", " +
      Json("close", layout::kCloseButton) + ", " +
      Json("rangeError", b.left - m.left, b.top - m.top, b.right - m.left, b.bottom - m.top) + "}\n";
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  const bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-page-reference DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // The folder is made when it is missing, as `mkdir -p` would.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    std::fprintf(stderr, "tarnwick-page-reference: cannot make the folder %s: %s\n", dir.c_str(),
                 made.message().c_str());
    return 1;
  }
  bool saved = true;
  app::ProgramRun run(640, 480);
  run.Then([&] {
    saved = platform::SaveWindowPng(run.Main(), (dir + "/first-frame.png").c_str()) && saved;
    run.Type("2");
    run.ClickControl(IDC_PLOT);
  });
  run.Then([&] {
    saved = platform::WritePng(UnderMainWindow(run.Main()), (dir + "/range-error.png").c_str()) && saved;
    saved = WriteLayout(dir + "/layout.json", run.Main(), FindWindow(nullptr, "Range Error")) && saved;
    run.screen().Key(VK_RETURN);
  });
  run.Then([&] { run.ClickControl(IDC_CLOSE); });
  const int status = run.Run();
  if (!saved) {
    std::fprintf(stderr, "tarnwick-page-reference: could not write the pictures to %s\n", dir.c_str());
    return 1;
  }
  if (status != 0) {
    std::fprintf(stderr, "tarnwick-page-reference: the program ended with status %d\n", status);
    return 1;
  }
  return 0;
}
