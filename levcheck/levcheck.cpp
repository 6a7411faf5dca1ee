// levcheck: checks a DF level the way the game reads it and names every fault with its
// file and line.
#include "host/core/program_main.h"
#include "levcheck/levcheck_run.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "levcheck", levcheck::kLevcheckUsage, [](int argc, char** argv) {
    return levcheck::RunLevcheck(levcheck::ReadLevcheckArguments({argv + 1, argv + argc}));
  });
}
