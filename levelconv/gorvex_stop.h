// How gorvex ends early: every message of the converter stops the run with the
// toolkit's stop value; the main sequence prints its text once, on the converter's
// console (standard output), and returns its status.
#pragma once

#include <string>

#include "host/core/program_main.h"

namespace levelconv {

// Exit statuses of gorvex.
constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

// The line that follows a message of the DOS program with the system's reason:
// "\nNAME: REASON" for a reason (": REASON") as host::ReasonText gives it, "" without one.
inline std::string SecondLine(const std::string& name, const std::string& reason) {
  return reason.empty() ? "" : "\n" + name + reason;
}

// message is without its line end; it may hold several lines.
[[noreturn]] inline void Stop(std::string message, int status = kStatusFailed) {
  throw host::Stop{std::move(message), status, host::StopStream::kStdout};
}

}  // namespace levelconv
