// Runs a program's routine inside the test process, as its main would run it: in a
// working directory, its standard output and error caught, and a thrown Stop turned into
// its message and exit status. What only a process shows (the exit status the shell
// sees, signals, --help through ProgramMain) is for RunProgram.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "support/run_program.h"

namespace testing_support {

// body gets the streams that stand for standard output and error and returns the exit
// status. cwd empty keeps the current directory; it is restored afterwards.
using InProcessBody = std::function<int(std::FILE* out, std::FILE* err)>;
RunResult RunInProcess(const std::string& programName, const std::string& cwd,
                       const InProcessBody& body);

}  // namespace testing_support
