// What the file system says about a file: small queries, one function each, answered by
// the host's own implementation (posix_file_info.cpp). They take host paths (names that
// are already resolved) and do not open the file.
#pragma once

#include <string>
#include <system_error>

namespace host {

// True when both host paths name one existing file: the same device and inode, links
// followed, so that a hard link, a symbolic link or another spelling of a name counts
// as that file. False when either does not exist.
bool SameFile(const std::string& hostPathA, const std::string& hostPathB);

// True when the path names a directory (a link to one included).
bool IsDirectory(const std::string& hostPath);

// True for an existing file that a program of the toolkit must leave alone: one
// without write permission for this user, or with every write bit off (the DOS
// read-only attribute, which holds for the superuser too).
bool IsReadOnlyFile(const std::string& hostPath);

// Why the file cannot be opened for reading, in the system's words (no such file, a
// directory, no permission); no error when it can.
std::error_code ReadProblem(const std::string& hostPath);

// True when anything (a file, a directory, a link) has that name.
bool PathExists(const std::string& hostPath);

// Makes the directory and its missing parents; true when it is a directory afterwards.
bool MakeDirectories(const std::string& hostPath);

}  // namespace host
