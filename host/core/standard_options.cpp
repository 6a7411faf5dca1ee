#include "host/core/standard_options.h"

#include <cstdio>
#include <cstring>

#include "host/core/exit_hooks.h"

#ifndef DFKIT_VERSION
#define DFKIT_VERSION "0"
#endif

namespace host {

void AnswerStandardOptions(int argc, char** argv, const char* usage) {
  if (argc != 2) return;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    Exit(0);
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (dfkit) %s\n", ProgramName().c_str(), DFKIT_VERSION);
    Exit(0);
  }
}

}  // namespace host
