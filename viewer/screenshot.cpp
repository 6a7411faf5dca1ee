#include "viewer/screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/core/dos_files.h"
#include "host/video/video.h"

namespace viewer {

std::string SaveScreenshot(const host::Screen& screen, const std::string& dir) {
  const std::string temp = dir + "/.quilp-shot-" + std::to_string(::getpid()) + ".tmp";
  bool written = false;
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "QUILP%03d.PNG", n);
    const std::string target = dir + "/" + name;
    if (host::FindFirstFile(target)) continue;
    if (!written) {
      if (!host::WriteScreenPng(screen, temp)) {
        ::unlink(temp.c_str());
        return {};
      }
      written = true;
    }
    // link() fails rather than replace a file that appeared meanwhile.
    if (::link(temp.c_str(), target.c_str()) == 0) {
      ::unlink(temp.c_str());
      return name;
    }
    if (errno != EEXIST) break;
  }
  ::unlink(temp.c_str());
  return {};
}

}  // namespace viewer
