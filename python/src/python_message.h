// The command's refusals in a Python caller's words: the same message, with the flag it names
// ("--from-generation") spelt as the keyword argument it came from ("from_generation").
#pragma once

#include <string>

std::string PythonMessage(const std::string& commandMessage);
