#include "host/video/screen_capture.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/core/exit_hooks.h"
#include "host/video/video.h"

namespace host {

void ScreenCapture::Take(const Screen& screen, int64_t retraces, int64_t idle) {
  if (count_ == 0 && ::mkdir(dir_.c_str(), 0777) != 0 && errno != EEXIST)
    Fail("DFKIT_CAPTURE: cannot make the directory " + dir_ + ": " + std::strerror(errno));
  ++count_;
  char number[16];
  std::snprintf(number, sizeof number, "%06d", count_);
  const std::string png = dir_ + "/" + number + ".png";
  if (!WriteScreenPng(screen, png)) Fail("DFKIT_CAPTURE: cannot write " + png);
  const std::string logPath = dir_ + "/log.txt";
  std::FILE* log = std::fopen(logPath.c_str(), count_ == 1 ? "w" : "a");
  bool ok = log != nullptr;
  if (ok) {
    ok = std::fprintf(log, "%s retraces=%lld idle=%lld\n", number, static_cast<long long>(retraces),
                      static_cast<long long>(idle)) > 0;
    ok = (std::fclose(log) == 0) && ok;
  }
  if (!ok) Fail("DFKIT_CAPTURE: cannot write " + logPath);
}

}  // namespace host
