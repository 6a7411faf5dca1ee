#include "host/core/run_error.h"

#include <cstdio>
#include <cstdlib>

#include "host/core/program_main.h"

namespace host {

const char* RunErrorText(RunError error) {
  switch (error) {
    case RunError::kIllegalFunctionCall: return "Illegal function call";
    case RunError::kSubscriptOutOfRange: return "Subscript out of range";
    case RunError::kInputPastEndOfFile: return "Input past end of file";
    case RunError::kBadRecordNumber: return "Bad record number";
  }
  return "Unknown error";
}

namespace {
RunStopHandler stop_handler = nullptr;
}

void SetRunStopHandler(RunStopHandler handler) { stop_handler = handler; }

[[noreturn]] void RunTimeStop(RunError error) {
  if (stop_handler) stop_handler(error);
  throw Stop{RunErrorText(error), static_cast<int>(error), StopStream::kStderr};
}

}  // namespace host
