/*
 * Compares a lone argument with the two standard options and prints the answer, leaving it to the
 * caller to end the program.
 */
#include "host/core/standard_options.h"

#include <cstdio>
#include <cstring>

#include "host/core/exit_hooks.h"
#include "host/core/version.h"

namespace host {

bool AnswerStandardOptions(int argc, char** argv, const char* usage) {
  // argc counts the program's name too, so "--help x" makes it 3 and goes to the program itself.
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (dfkit) %s\n", ProgramName().c_str(), DfkitVersion());
    return true;
  }
  return false;
}

}  // namespace host
