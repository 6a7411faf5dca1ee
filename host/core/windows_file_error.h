// The generic error (the words of the toolkit's messages on every host) for a Windows
// error code. Windows build only.
#pragma once

#include <system_error>

namespace host {

std::error_code FromWindowsError(unsigned long error);

}  // namespace host
