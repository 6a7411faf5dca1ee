// --help and --version, each answered only when it is a program's only argument, so
// that no command line the DOS programs took changes meaning.
#pragma once

namespace host {

// Prints the usage text (for --help) or "NAME (dfkit) VERSION" (for --version) on
// standard output and ends with status 0; returns otherwise.
void AnswerStandardOptions(int argc, char** argv, const char* usage);

}  // namespace host
