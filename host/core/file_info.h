// What the host's file system says about a path, without opening it.
#pragma once

#include <string>

namespace host {

// True when path names a directory (a link to one counts).
bool IsDirectory(const std::string& path);

}  // namespace host
