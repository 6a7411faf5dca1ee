// The run-time error stops of the graphics programs. As on the original machine the
// program ends at once: RunTimeStop throws the Stop whose text is the error's and whose
// status is its number; ProgramMain restores the text screen, then prints it on
// standard error. In-process harnesses (tests, fuzz targets) catch the Stop.
#pragma once

namespace host {

enum class RunError {
  kIllegalFunctionCall = 5,
  kSubscriptOutOfRange = 9,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
};

const char* RunErrorText(RunError error);

[[noreturn]] void RunTimeStop(RunError error);

}  // namespace host
