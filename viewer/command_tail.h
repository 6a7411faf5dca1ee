// The WAX name as the DOS program took it from its command tail.
#pragma once

#include <string>

namespace viewer {

// The arguments joined by single blanks (the command tail DOS would have passed), with
// leading blanks skipped, cut at a carriage return or NUL, and a to z made capitals.
// Trailing blanks stay part of the name.
std::string CommandTail(int argc, const char* const* argv);

}  // namespace viewer
