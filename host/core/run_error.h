// The run-time error stops of the graphics programs. As on the original machine the
// program ends at once; here the text screen is restored first, then the message goes
// to standard error, and the exit status is the error's number.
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

// In-process harnesses (fuzz targets) that must survive a stop install a handler that
// leaves by throwing; a handler that returns is followed by the normal stop.
using RunStopHandler = void (*)(RunError error);
void SetRunStopHandler(RunStopHandler handler);

}  // namespace host
