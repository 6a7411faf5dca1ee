/*
 * Turns a run-time error into a Stop. The enumerator's value serves as the exit status, so
 * kSubscriptOutOfRange ends the program with status 9.
 */
#include "host/core/run_error.h"

#include "host/core/program_main.h"

namespace host {

const char* RunErrorText(RunError error) {
  switch (error) {
    case RunError::kIllegalFunctionCall:
      return "Illegal function call";
    case RunError::kSubscriptOutOfRange:
      return "Subscript out of range";
    case RunError::kInputPastEndOfFile:
      return "Input past end of file";
    case RunError::kBadRecordNumber:
      return "Bad record number";
  }
  // Reached only by a value that is none of the enumerators.
  return "Unknown error";
}

[[noreturn]] void RunTimeStop(RunError error) {
  throw Stop{RunErrorText(error), static_cast<int>(error), StopStream::kStderr};
}

}  // namespace host
