// The main flow of quilp: the start-up check, the WAX name from the command line, the
// palette, the indexing of the WAX file, the display loop, and the way back to text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// The text of --help, and of a command line without a name.
extern const char* const kQuilpUsage;

// The line printed on the text screen after the display loop ends.
std::string TitleLine();

// Whether a file's bytes are an FME file (a frame record whose cell follows it at
// offset 32 and fills the rest of the file) rather than a WAX file.
bool LooksLikeFme(const std::vector<uint8_t>& file);

// Runs the program and returns its exit status; a stop is thrown.
int RunQuilp(int argc, char** argv);

}  // namespace viewer
