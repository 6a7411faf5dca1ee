/*
 * Turns the program's arguments into the capitalised WAX name.
 */
#include "viewer/command_tail.h"

#include "host/core/text.h"

namespace viewer {

std::string CommandTail(int argc, const char* const* argv) {
  const std::string tail = host::JoinCommandTail(argc, argv);
  std::string name;
  // For a tail of blanks this is npos, so the loop never runs and the name is empty.
  size_t i = tail.find_first_not_of(' ');
  for (; i < tail.size() && tail[i] != '\r'; ++i) name += host::UpperAscii(tail[i]);
  return name;
}

}  // namespace viewer
