#include "viewer/screenshot.h"

#include <cstdio>

#include "host/core/dos_files.h"
#include "host/core/host_system.h"
#include "host/video/video.h"

namespace viewer {

std::string SaveScreenshot(const host::Screen& screen, const std::string& dir) {
  const std::string temp = dir + "/.quilp-shot-" + std::to_string(host::ProcessId()) + ".tmp";
  bool written = false;
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "QUILP%03d.PNG", n);
    const std::string target = dir + "/" + name;
    if (host::FindFirstFile(target)) continue;
    if (!written) {
      if (!host::WriteScreenPng(screen, temp)) {
        host::RemoveFile(temp);
        return {};
      }
      written = true;
    }
    // A file that appeared meanwhile is never replaced: the next number is tried.
    host::MoveResult moved = host::MoveToNewName(temp, target);
    if (moved == host::MoveResult::kMoved) return name;
    if (moved == host::MoveResult::kFailed) break;
  }
  host::RemoveFile(temp);
  return {};
}

}  // namespace viewer
