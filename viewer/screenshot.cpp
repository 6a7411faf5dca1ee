#include "viewer/screenshot.h"

#include <cstdio>

#include "host/core/dos_files.h"
#include "host/video/video.h"

namespace viewer {

std::string SaveScreenshot(const host::Screen& screen, const std::string& dir) {
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "QUILP%03d.PNG", n);
    const std::string target = host::JoinPath(dir, name);
    if (host::FindFirstFile(target)) continue;
    // The file appears only under a name still free: one that a file took meanwhile
    // moves on to the next number.
    host::FileResult written = host::WriteNewScreenPng(screen, target);
    if (written) return name;
    if (written.error != std::errc::file_exists) break;
  }
  return {};
}

}  // namespace viewer
