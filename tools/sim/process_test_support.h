// What the tests of the built tarnwick-sim share: a finished process's status and output, and
// reading back a file it wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tarnwick_sim_testing {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace tarnwick_sim_testing
