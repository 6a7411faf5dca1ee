// wadlevel: makes a DOOM map a DF mission in one GOB archive.
#include <string>
#include <vector>

#include "host/core/program_main.h"
#include "wadlevel/wadlevel_run.h"

int main(int argc, char** argv) {
  host::ProgramMain(argc, argv, "wadlevel", wadlevel::kWadlevelUsage, [](int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return wadlevel::RunWadlevel(wadlevel::ReadWadlevelArguments(args));
  });
}
