// How gorvex ends early: every message of the converter stops the run, and the
// message is printed once, by the main sequence, on standard output.
#pragma once

#include <string>

namespace levelconv {

// Exit statuses of gorvex.
constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

struct GorvexStop {
  std::string message;  // without its line end; may hold several lines
  int status = kStatusFailed;
};

[[noreturn]] inline void Stop(std::string message, int status = kStatusFailed) {
  throw GorvexStop{std::move(message), status};
}

}  // namespace levelconv
