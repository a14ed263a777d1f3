// The temporary file lives in the target's own folder, so the final rename never crosses a file
// system and either happens whole or not at all.
#include "tools/sim/png_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/png_writer.h"

namespace {

std::string Failure(const std::string& path, const char* what, int code) {
  return "--out \"" + path + "\": " + what + " (" + std::strerror(code) + ")";
}

}  // namespace

PngOutput::~PngOutput() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool PngOutput::Open(const std::string& path, std::string& error) {
  struct stat info {};
  if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    error = Failure(path, "is not a file name", path.empty() ? ENOENT : EISDIR);
    return false;
  }
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = Failure(path, "cannot write there", errno);
    return false;
  }
  // mkstemp makes the file private; the finished picture gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  path_ = path;
  temporary_ = name.data();
  return true;
}

bool PngOutput::Commit(const platform::Surface& picture, std::string& error) {
  if (!platform::WritePng(picture, temporary_.c_str())) {
    error = Failure(path_, "cannot write the picture", errno != 0 ? errno : EIO);
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = Failure(path_, "cannot put the picture in place", errno);
    return false;
  }
  temporary_.clear();
  return true;
}
