// tarnwick-screenshot OUT.png: the program as a user sees it in the middle of a reveal, drawn on
// the headless display and saved as a PNG. The README's picture comes from here. The file is
// written as tarnwick-sim writes its pictures (whole or not at all; a device or a pipe is written
// into, never replaced).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/main_window.h"
#include "platform/gdi/png_writer.h"
#include "platform/system/standard_streams.h"
#include "platform/window/screenshot.h"
#include "tools/output_file/output_file.h"

namespace {

constexpr char kUsage[] =
    "Usage: tarnwick-screenshot OUT.png\n"
    "\n"
    "Draws the program on the headless display in the middle of a reveal at rate 0.1 and writes\n"
    "the main window to OUT.png. Exit status: 0 done, 1 the picture could not be made or\n"
    "written, 2 bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "tarnwick-screenshot: cannot write the output\n");
      return 1;
    }
    return 0;
  }
  // A name that begins with a dash is an option mistyped, not a file to make.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string path = argv[1];
  OutputFile file;
  std::string error;
  if (const OutputError opened = file.Open(path, error, "output"); opened != OutputError::None) {
    std::fprintf(stderr, "tarnwick-screenshot: %s\n", error.c_str());
    return opened == OutputError::NotAFileName ? 2 : 1;
  }

  platform::Surface picture;
  app::ProgramRun run;
  run.Then([&] {
    run.Type("0.1");
    run.ClickControl(IDC_PLOT);
    run.Wait(60 * 55);  // a little over half the reveal
  });
  run.Then([&] {
    picture = platform::CaptureWindow(run.Main());
    run.ClickControl(IDC_CLOSE);
  });
  const int status = run.Run();
  std::vector<unsigned char> bytes;
  if (status != 0 || !platform::EncodePng(picture, bytes)) {
    std::fprintf(stderr, "tarnwick-screenshot: could not draw the program (status %d)\n", status);
    return 1;
  }
  if (!file.Write(bytes.data(), bytes.size(), error) || !file.Commit(error)) {
    std::fprintf(stderr, "tarnwick-screenshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
