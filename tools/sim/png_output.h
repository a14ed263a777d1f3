// An output PNG that appears whole or not at all: drawn into a temporary file beside the target,
// then renamed onto it; an interrupted process (SIGINT, SIGTERM, SIGHUP) removes the temporary file
// too. One output is open at a time. Drawing the picture is graph_pictures.h's.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

class PngOutput {
 public:
  PngOutput() = default;
  PngOutput(const PngOutput&) = delete;
  PngOutput& operator=(const PngOutput&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~PngOutput();

  // Makes the temporary file at once, so that an unwritable place is found before any work is done.
  // False with `error` naming the path otherwise.
  bool Open(const std::string& path, std::string& error);
  // Writes the picture and renames it onto the path.
  bool Commit(const platform::Surface& picture, std::string& error);

 private:
  std::string path_;
  std::string temporary_;
};
