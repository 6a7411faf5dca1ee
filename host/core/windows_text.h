// Text for the wide-character Windows calls: the toolkit's strings are UTF-8, the
// system's are UTF-16. Windows build only.
#pragma once

#include <string>

namespace host {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace host
