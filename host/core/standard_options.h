// --help and --version, each answered only when it is a program's only argument, so
// that no command line the DOS programs took changes meaning.
#pragma once

namespace host {

// Prints the usage text (for --help) or "NAME (dfkit) VERSION" (for --version) on
// standard output and returns true (the program then ends with status 0); false when
// neither is the only argument.
bool AnswerStandardOptions(int argc, char** argv, const char* usage);

}  // namespace host
