// Only the name that opens a message is a flag: the rest quotes what was given, unchanged.
#include "python/src/python_message.h"

std::string PythonMessage(const std::string& commandMessage) {
  if (commandMessage.rfind("--", 0) != 0) return commandMessage;
  std::string message = commandMessage.substr(2);
  for (char& c : message) {
    if (c == ' ' || c == ':') break;
    if (c == '-') c = '_';
  }
  return message;
}
