/*
 * Encodes the whole picture in memory before the target receives a byte, so a failed encoding only
 * has to abandon the file already opened.
 */
#include "tools/output_file/png_output.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/gdi/png_writer.h"

bool PngOutput::Commit(const platform::Surface& picture, std::string& error) {
  std::vector<unsigned char> bytes;
  if (!platform::EncodePng(picture, bytes)) {
    file_.Abandon();
    error = std::string("cannot encode the picture (") + std::strerror(ENOMEM) + ")";
    return false;
  }
  return file_.Write(bytes.data(), bytes.size(), error) && file_.Commit(error);
}
