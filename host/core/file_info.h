// What the file system says of a host path (a name already resolved from its DOS form,
// see dos_files.h): small queries, one function each, answered by the host's own
// implementation (posix_file_info.cpp). Each answer follows symbolic links, as opening
// the name would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/core/file_result.h"

namespace host {

// True when something (a file, a directory, a device) stands under the name.
bool PathExists(const std::string& hostPath);
bool IsDirectory(const std::string& hostPath);
bool IsRegularFile(const std::string& hostPath);
// The size of the regular file hostPath; nothing when it names anything else or nothing.
std::optional<int64_t> RegularFileSize(const std::string& hostPath);
// A file the toolkit must leave alone: one without write permission for this user, or
// with every write bit off (the DOS read-only attribute, which holds for the superuser
// too). False when there is no such file.
bool IsReadOnlyFile(const std::string& hostPath);
// True when both host paths name one existing file: the same device and inode, links
// followed, so that a hard link, a symbolic link or another spelling of a name counts
// as that file. False when either does not exist.
bool SameFile(const std::string& hostPathA, const std::string& hostPathB);

// Why the file cannot be opened for reading, in the system's words (no such file, a
// directory, no permission); no error when it can.
std::error_code ReadProblem(const std::string& hostPath);

// True where a path may start with a drive letter ("C:"), as on Windows; elsewhere such
// a name has no drive to stand for.
bool HostHasDriveLetters();

// True where the shell expands wildcards in a program's arguments before the program
// starts (a POSIX shell); false where the command line arrives as typed (Windows).
bool HostShellExpandsWildcards();

// The separator of the system's own paths: '\\' on Windows (where '/' separates too),
// '/' elsewhere.
char HostPathSeparator();

// Makes the directory and its missing parents; success when it is a directory
// afterwards, else the system's reason (on Windows a part that is a DOS device name is
// refused with FileRefusal::kDosDeviceName).
FileResult MakeDirectories(const std::string& hostPath);

// The names of a directory's entries ("" is the current directory), without "." and
// "..", in the order the directory holds them; nothing when it cannot be read.
std::optional<std::vector<std::string>> DirectoryEntries(const std::string& hostDir);

// Creates the directory hostPath (its parent must exist); success when it was created,
// else the system's reason.
FileResult MakeDirectory(const std::string& hostPath);

}  // namespace host
