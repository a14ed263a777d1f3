// An X server that is not one: listens on display N's abstract socket, takes every connection
// and never writes a byte, for the start of a program that must not wait on it forever.
//   tarnwick-e2e-silent-server N READY_FILE ACCEPTED_FILE SECONDS
// Makes READY_FILE once it listens (exit 1 when the name is taken), appends a line to
// ACCEPTED_FILE for each connection, and ends by itself after SECONDS.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string name = std::string("/tmp/.X11-unix/X") + argv[1];
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());  // abstract: no file anywhere
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 || listen(fd, 8) != 0)
    return 1;
  std::ofstream(argv[2]).close();
  std::vector<int> held;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    const int client = accept(fd, nullptr, nullptr);
    if (client < 0) continue;
    held.push_back(client);
    std::ofstream(argv[3], std::ios::app) << "accepted\n";
  }
  return 0;
}
