// The one way a program of the toolkit stops, and the one entry point that turns a stop
// into a message and an exit status. Routines never end the process themselves: they
// return a status or throw a Stop, so that tests and fuzz targets can run them in-process.
#pragma once

#include <functional>
#include <string>

namespace host {

enum class StopStream { kStdout, kStderr };

// A program's end: the text to print (one line end is added; nothing is printed when
// it is empty), the stream it goes to and the exit status.
struct Stop {
  std::string text;
  int status = 1;
  StopStream stream = StopStream::kStderr;
};

// A Stop whose text is "NAME: message", NAME the program's name, on standard error.
Stop Failure(const std::string& message, int status = 1);

// Runs the exit hooks (the terminal is restored first, so that the message lands on a
// normal screen), prints the stop's text and returns its status.
int ReportStop(const Stop& stop);

// What every main does: sets the program's name, answers --help and --version (each
// only as the only argument), installs the signal handlers, expands wildcards in the
// arguments where no shell did (wildcard_arguments.h), runs body and ends with the
// status it returns or with the Stop it throws; the exit hooks run either way.
// Output that did not reach standard output or error makes the status 1 (see
// FinishStandardStreams).
using ProgramBody = std::function<int(int argc, char** argv)>;
[[noreturn]] void ProgramMain(int argc, char** argv, const char* name, const char* usage,
                              const ProgramBody& body);

}  // namespace host
