// Where the instance channel lives: the display's key, the user's private directory, and the
// socket's name in it or in the abstract namespace.
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system/single_instance.h"

namespace platform {
namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool PrivateDirectory(const struct stat& st, uid_t uid) {
  return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 07777) == 0700;
}

// File names carry no slash; a display key with one (a host of an odd name) keeps its meaning.
std::string FileSafe(std::string s) {
  for (char& c : s) {
    if (c == '/') c = '_';
  }
  return s;
}

}  // namespace

std::string DisplayKey(std::string_view display) {
  const std::string raw(display);
  std::string_view rest = display;
  // Xlib's "protocol/host:number"; over the local socket the host does not matter.
  bool local = false;
  if (const auto slash = rest.find('/'); slash != std::string_view::npos && slash < rest.rfind(':')) {
    local = rest.substr(0, slash) == "unix";
    rest.remove_prefix(slash + 1);
  }
  const auto colon = rest.rfind(':');
  if (colon == std::string_view::npos || (colon > 0 && rest[colon - 1] == ':')) return raw;  // DECnet
  std::string_view host = rest.substr(0, colon);
  std::string_view number = rest.substr(colon + 1);
  if (const auto dot = number.find('.'); dot != std::string_view::npos) {
    if (!AllDigits(number.substr(dot + 1))) return raw;
    number = number.substr(0, dot);
  }
  if (!AllDigits(number) || number.size() > 9) return raw;
  if (local || host == "unix") host = {};
  return std::string(host) + ":" + std::to_string(std::strtoul(std::string(number).c_str(), nullptr, 10));
}

std::string InstanceDirectory(const char* xdgRuntimeDir, uid_t uid, const std::string& parent) {
  struct stat st {};
  // The user's own setting: a link to a private directory is as good as the directory.
  if (xdgRuntimeDir && xdgRuntimeDir[0] == '/' && ::stat(xdgRuntimeDir, &st) == 0 &&
      PrivateDirectory(st, uid)) {
    return xdgRuntimeDir;
  }
  // Anyone may make names in /tmp: ours must not be a link, nor a directory someone else made.
  const std::string own = parent + "/tarnwick-" + std::to_string(uid);
  if (::mkdir(own.c_str(), 0700) == 0) {
    ::chmod(own.c_str(), 0700);  // the umask may have taken bits we need
  } else if (errno != EEXIST) {
    return {};
  }
  if (::lstat(own.c_str(), &st) != 0 || !PrivateDirectory(st, uid)) return {};
  return own;
}

InstanceAddress SessionInstanceAddress(const std::string& parent) {
  const uid_t uid = ::getuid();
  // One copy a user on each display: a copy started on another display (a second session, a
  // test's private Xvfb) could not show the running one's window anyway.
  std::string key;
  if (const char* display = std::getenv("DISPLAY"); display && *display) key = DisplayKey(display);
  const std::string suffix = key.empty() ? "" : "-" + FileSafe(key);
  const std::string name = "tarnwick" + suffix;
  // The socket file's path and its NUL must fit a socket address. A runtime directory too deep
  // for that gives way to our own private one, as an unusable one does; the abstract name, open
  // to squatters, comes only when neither will do.
  const char* const runtimes[] = {std::getenv("XDG_RUNTIME_DIR"), nullptr};
  for (const char* runtime : runtimes) {
    const std::string directory = InstanceDirectory(runtime, uid, parent);
    if (!directory.empty() && directory.size() + 1 + name.size() + 1 <= sizeof(sockaddr_un{}.sun_path)) {
      return {directory, name};
    }
  }
  return {"", "tarnwick-" + std::to_string(uid) + suffix};
}

bool PeerAllowed(const ucred& peer, uid_t self) { return peer.uid == self; }

}  // namespace platform
