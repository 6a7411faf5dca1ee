// levcheck: checks a DF level the way the game reads it and names every fault with
// its file and line.
//   levcheck MYMISSION.GOB|LEVEL.LEV|FOLDER [--with ARCHIVE]... [--werror] [--quiet]
//            [--format text|json]
#pragma once

#include <string>
#include <vector>

#include "level/findings.h"

namespace levcheck {

extern const char* const kLevcheckUsage;

// Status of a wrong command line, or of an input that is neither a level nor an archive.
constexpr int kUsageStatus = 2;

enum class OutputFormat { kText, kJson };

// All of levcheck's state, from its command line.
struct Levcheck {
  std::string input;              // a GOB archive, a .LEV file or a folder
  std::vector<std::string> with;  // further archives (or folders), searched in order
  bool werror = false;            // warnings count as errors
  bool quiet = false;             // errors only
  OutputFormat format = OutputFormat::kText;
};

// The settings of a command line (the arguments after the program's name); a command
// line that does not fit stops with the problem and the usage text, status 2.
Levcheck ReadLevcheckArguments(const std::vector<std::string>& args);

// What a run found.
struct LevcheckReport {
  std::vector<level::Finding> findings;  // sorted, those to show
  size_t leftOut = 0;                    // past the collector's limit
  size_t errors = 0, warnings = 0;
  size_t levels = 0;
};

// Checks the input with the further archives behind it. Throws host::Stop (status 2)
// for an input or a further archive that is missing or neither a level nor an archive.
LevcheckReport CheckInput(const Levcheck& p);

// The report as printed: one line a finding and the summary line, or the JSON list.
std::string FormatReport(const Levcheck& p, const LevcheckReport& report);

// The whole program: prints the report; 0 without errors, 1 with any.
int RunLevcheck(const Levcheck& p);

}  // namespace levcheck
