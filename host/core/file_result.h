// The outcome of a file operation, with the system's reason when it failed.
#pragma once

#include <system_error>

namespace host {

// True when the operation succeeded; otherwise error holds the system's reason
// (error.message() is the text for a user: "No space left on device").
struct FileResult {
  std::error_code error;
  explicit operator bool() const { return !error; }
};

}  // namespace host
