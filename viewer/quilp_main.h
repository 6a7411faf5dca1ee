// The main flow of quilp: the start-up check, the WAX name from the command line, the
// palette, the indexing of the WAX file, the display loop, and the way back to text.
#pragma once

#include <string>

namespace viewer {

// The text of --help.
extern const char* const kQuilpUsage;

// The line printed on the text screen after the display loop ends.
std::string TitleLine();

// Runs the program; never returns.
[[noreturn]] void RunQuilp(int argc, char** argv);

}  // namespace viewer
