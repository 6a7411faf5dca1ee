// F12 in the viewer: the screen as a PNG in the current directory.
#pragma once

#include <string>

#include "host/video/screen.h"

namespace viewer {

// Writes the screen as QUILP000.PNG, QUILP001.PNG, ... in dir: the first number whose
// name no file has (case ignored); an existing file is never replaced and a
// half-written one never appears under its name. The name written, or empty when none
// of the 1000 names is free or the file cannot be written.
std::string SaveScreenshot(const host::Screen& screen, const std::string& dir = ".");

}  // namespace viewer
