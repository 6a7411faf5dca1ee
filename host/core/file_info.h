// Questions about a file of the host's file system, asked of host paths (names that are
// already resolved) without opening the file.
#pragma once

#include <string>
#include <system_error>

namespace host {

// True when the path names a directory (a link to one included).
bool IsDirectory(const std::string& hostPath);

// True for an existing file that a program of the toolkit must leave alone: one
// without write permission for this user, or with every write bit off (the DOS
// read-only attribute, which holds for the superuser too).
bool IsReadOnlyFile(const std::string& hostPath);

// Why the file cannot be opened for reading, in the system's words (no such file, a
// directory, no permission); no error when it can.
std::error_code ReadProblem(const std::string& hostPath);

}  // namespace host
