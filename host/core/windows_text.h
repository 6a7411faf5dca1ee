// Text for the wide-character Windows calls: the toolkit's strings are UTF-8, the
// system's are UTF-16. Windows build only.
#pragma once

#include <string>

namespace host {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// A path for the wide-character file calls. One of 248 characters or more (the longest
// a directory may be created under; 260 for a file) is made absolute, with
// backslashes, and given the prefix "\\?\" ("\\?\UNC\" for a share), under which
// the calls take paths of up to 32767 characters on every Windows, whatever its setting
// for long paths; a shorter path stays as it is.
std::wstring WidePath(const std::string& utf8);

}  // namespace host
