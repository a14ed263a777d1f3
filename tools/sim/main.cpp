// tarnwick-sim: the program's model from the command line. Everything but the process edges is in
// commands.cpp, so the tests can run it in-process.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/sim/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return RunTarnwickSim(args, std::cout, std::cerr);
}
