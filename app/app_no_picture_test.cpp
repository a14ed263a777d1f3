// Started where no BKGND.BMP lies beside it, the program says so and ends with status 1,
// having made no window.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "app/main_window.h"

namespace app::testing {
namespace {

TEST(ProgramWithoutPicture, SaysWhichFileIsMissingAndEndsWithOne) {
  ProgramRun run;
  run.Then([] { ADD_FAILURE() << "no window should wait for input"; });
  ::testing::internal::CaptureStderr();
  char commandLine[] = "";
  const int status = WinMain(1, 0, commandLine, SW_SHOWNORMAL);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("tarnwick: cannot load the background picture "), std::string::npos) << said;
  EXPECT_NE(said.find("/no_picture/BKGND.BMP: no such file\n"), std::string::npos) << said;
  EXPECT_EQ(run.Main(), 0);
}

}  // namespace
}  // namespace app::testing
