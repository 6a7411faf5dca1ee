// Runs gorvex's whole main sequence inside the test process, with the level text kept
// in memory instead of written to secbase.lev.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace testing_support {

struct Conversion {
  int status = -1;
  std::string console;      // what the program printed
  std::string level;        // the level text, when the run got that far
  int64_t windowReads = 0;  // reads of the four record windows
};

// The program's arguments after its name, e.g. {"/t", "maps.wad", "MAP01"}.
Conversion ConvertInProcess(const std::vector<std::string>& args);

// The map alone in a WAD file of a scratch directory, converted (with /t when keep).
Conversion ConvertMapInProcess(const samples::WadMap& map, bool keep = false);

// gorvex's whole run in-process with dir as the working directory, secbase.lev
// written there as the program writes it; out is what it printed (gorvex prints
// nothing on standard error).
RunResult RunGorvexIn(const std::string& dir, const std::vector<std::string>& args);

}  // namespace testing_support
