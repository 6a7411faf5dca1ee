// The outcome of a file operation, with the system's reason when it failed.
#pragma once

#include <string>
#include <system_error>

namespace host {

// True when the operation succeeded; otherwise error holds the system's reason
// (error.message() is the text for a user: "No space left on device").
struct FileResult {
  std::error_code error;
  explicit operator bool() const { return !error; }
};

// What the toolkit itself refuses to write, beside the system's reasons; the message
// follows a file's name as they do ("cannot write A.WAX: the file is read-only").
enum class FileRefusal {
  kReadOnly = 1,   // "the file is read-only"
  kDosDeviceName,  // "the name is a DOS device name"
};
std::error_code RefusalError(FileRefusal refusal);

// ": " and the reason, for the end of a message ("cannot write A.WAX: No space left on
// device"); "" when there is no error.
std::string ReasonText(std::error_code error);

}  // namespace host
