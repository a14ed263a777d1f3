// An output PNG that appears whole or not at all, or goes straight into a device or a pipe: the
// picture encoded in memory and handed to an OutputFile (output_file.h says where the bytes go).
// Drawing the picture is graph_pictures.h's.
#pragma once

#include <string>

#include "platform/gdi/surface.h"
#include "tools/output_file/output_file.h"

class PngOutput {
 public:
  // Opens the target at once, so that an unwritable place is found before any work is done; `flag`
  // names the option that gave the path, in a message.
  OutputError Open(const std::string& path, std::string& error, const std::string& flag = "--out") {
    return file_.Open(path, error, flag);
  }
  // Writes the picture and puts it in place. False with `error` naming the path otherwise.
  bool Commit(const platform::Surface& picture, std::string& error);

 private:
  OutputFile file_;
};
