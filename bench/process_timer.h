// Runs one program as a child process and measures it: the time that passed, the
// processor time it used, its peak resident memory, and the time to the first byte it
// wrote on standard output.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ProcessSpec {
  std::vector<std::string> argv;   // argv[0] is the program's path
  std::vector<std::string> env;    // NAME=value, added to (or replacing in) the environment
  std::vector<std::string> unset;  // names taken out of the environment
  std::string cwd;                 // empty: the current directory
  std::string stdinPath;           // empty: /dev/null
  std::string stdoutPath;          // empty: a pipe that is read and thrown away
  bool stopAtFirstOutput = false;  // kill the child once its first output byte arrives
  int maxOkStatus = 0;             // the highest exit status of a run that did its work
};

struct ProcessTimes {
  int status = -1;          // exit status, or 128 + signal number
  double seconds = 0;       // wall-clock time from start to end
  double firstOutput = -1;  // seconds to the first byte on standard output (pipe only)
  double cpuSeconds = 0;    // user + system
  long peakKiB = 0;         // ru_maxrss
};

ProcessTimes RunTimed(const ProcessSpec& spec);

// The median of the values (the mean of the middle two for an even count).
double Median(std::vector<double> values);

}  // namespace bench
