// tarnwick-sim: the program's model from the command line. Everything but the process edges is in
// command_table.cpp, so the tests can run it in-process.
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <iostream>
#include <string_view>
#include <vector>

#include "platform/system/standard_streams.h"
#include "tools/batch/command_table.h"

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
#ifdef __GLIBC__
  // A cell's summary needs a few MB for a moment, on whichever worker finishes it; with an arena
  // per thread each kept its own, and peak memory grew with --threads. Two arenas share them.
  mallopt(M_ARENA_MAX, 2);
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return RunTarnwickSim(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
