// A file a command writes (a picture, a table): it appears whole or not at all, and never replaces
// a node that is not a regular file. Bytes only; what they are is the caller's. Removing an
// unfinished file on a terminating signal is output_cleanup.h's.
//
// The target, after following symbolic links (the link stays, the file it names is written):
// - a regular file, or a name not there yet: the bytes go to a temporary file in the same folder,
//   unnamed where the system allows (even SIGKILL then leaves nothing), and Commit renames it onto
//   the name, keeping the mode of the file it replaces;
// - any other node (a device, a FIFO, a socket, a descriptor under /proc such as /dev/stdout):
//   written straight into, never replaced, so /dev/null discards and /dev/stdout pipes;
// - a directory or an empty name: refused.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

enum class OutputError {
  None,
  NotAFileName,  // a bad argument: a directory, an empty name
  CannotWrite,   // the place refuses it: no such folder, no permission, no space
};

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Abandons the bytes unless Commit succeeded.
  ~OutputFile();

  // Opens where the bytes go at once, so an unwritable place is found before any work is done.
  // On failure `error` names the path and the reason: "--out \"x/y.png\": cannot write there
  // (No such file or directory)". `flag` is the option that named the path, for that message.
  OutputError Open(const std::string& path, std::string& error, const std::string& flag = "--out");
  // Appends the bytes. False with `error` when they cannot all be written.
  bool Write(const void* bytes, std::size_t size, std::string& error);
  // The bytes become the target. False with `error` when they cannot be put in place; nothing
  // is left behind then.
  bool Commit(std::string& error);
  // Drops what was written; the target stays as it was (a node written straight into keeps what
  // it was given).
  void Abandon();

 private:
  bool Fail(const char* what, int code, std::string& error) const;
  OutputError CannotWrite(int code, std::string& error) const;
  bool LinkTemporary(std::string& error);
  // Gives the temporary file a fresh name in the folder, known to the signal handlers, by
  // `attempt` (which makes the file there under temporary_); again for a name already taken.
  // False with `code` the reason, EMFILE when no free name or cleanup slot was found.
  bool NameTemporary(const std::function<bool()>& attempt, int& code);
  // The temporary has no name any more: the signal handlers forget it.
  void ForgetTemporary();

  std::string shown_;  // the path as given, for messages
  std::string flag_;
  int folder_ = -1;   // the target's folder (O_PATH), for a temporary file
  std::string name_;  // the target's name in that folder
  int fd_ = -1;
  bool straight_ = false;
  bool unnamed_ = false;   // O_TMPFILE: no name until Commit
  std::string temporary_;  // the temporary's name in the folder while it has one
  int slot_ = -1;          // its cleanup slot
  bool keepMode_ = false;  // the replaced file's mode and owner
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  bool failed_ = false;
};

// Writes all `size` bytes to `fd`, again after a signal; false with errno set when it cannot (EIO
// for a write that took nothing).
bool WriteAll(int fd, const char* bytes, std::size_t size);
