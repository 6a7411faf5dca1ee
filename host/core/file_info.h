// What the file system says about a file: small queries, one function each, answered by
// the host's own implementation (posix_file_info.cpp).
#pragma once

#include <string>

namespace host {

// True when both host paths name one existing file: the same device and inode, links
// followed, so that a hard link, a symbolic link or another spelling of a name counts
// as that file. False when either does not exist.
bool SameFile(const std::string& hostPathA, const std::string& hostPathB);

// True when the host path names a directory (a link to one counts).
bool IsDirectory(const std::string& hostPath);

}  // namespace host
