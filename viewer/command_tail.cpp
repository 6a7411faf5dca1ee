#include "viewer/command_tail.h"

namespace viewer {

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  std::string name;
  size_t i = tail.find_first_not_of(' ');
  for (; i < tail.size() && tail[i] != '\r'; ++i) {
    char c = tail[i];
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return name;
}

}  // namespace viewer
