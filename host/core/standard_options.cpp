#include "host/core/standard_options.h"

#include <cstdio>
#include <cstring>

#include "host/core/exit_hooks.h"
#include "host/core/version.h"

namespace host {

bool AnswerStandardOptions(int argc, char** argv, const char* usage) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    // A text that does not end its last line still ends it on the terminal.
    const size_t length = std::strlen(usage);
    if (length == 0 || usage[length - 1] != '\n') std::fputc('\n', stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (dfkit) %s\n", ProgramName().c_str(), DfkitVersion());
    return true;
  }
  return false;
}

}  // namespace host
