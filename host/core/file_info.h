// What the file system says about a file: small queries, one function each, answered by
// the host's own implementation (posix_file_info.cpp). The answers follow symbolic links.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// True when both host paths name one existing file: the same device and inode, links
// followed, so that a hard link, a symbolic link or another spelling of a name counts
// as that file. False when either does not exist.
bool SameFile(const std::string& hostPathA, const std::string& hostPathB);

// True when hostPath names anything (a broken symbolic link names nothing).
bool PathExists(const std::string& hostPath);
// True when hostPath names a directory.
bool IsDirectory(const std::string& hostPath);
// True when hostPath names a regular file (not a directory, device or pipe).
bool IsRegularFile(const std::string& hostPath);
// The size of the regular file hostPath; nothing when it names anything else or nothing.
std::optional<int64_t> RegularFileSize(const std::string& hostPath);
// Creates the directory hostPath (its parent must exist); true when it was created.
bool MakeDirectory(const std::string& hostPath);

}  // namespace host
