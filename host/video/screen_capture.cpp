#include "host/video/screen_capture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/core/dos_files.h"
#include "host/core/program_main.h"
#include "host/video/video.h"

namespace host {

void ScreenCapture::Take(const Screen& screen, int64_t retraces, int64_t idle) {
  if (count_ == 0) {
    std::error_code error;
    std::filesystem::create_directory(dir_, error);
    if (error)
      throw Failure("DFKIT_CAPTURE: cannot make the directory " + dir_ + ": " + error.message());
  }
  ++count_;
  char number[16];
  std::snprintf(number, sizeof number, "%06d", count_);
  const std::string png = JoinPath(dir_, std::string(number) + ".png");
  if (FileResult written = WriteScreenPng(screen, png); !written)
    throw Failure("DFKIT_CAPTURE: cannot write " + png + ReasonText(written.error));
  const std::string logPath = JoinPath(dir_, "log.txt");
  std::FILE* log = std::fopen(logPath.c_str(), count_ == 1 ? "w" : "a");
  bool ok = log != nullptr;
  if (ok) {
    ok = std::fprintf(log, "%s retraces=%lld idle=%lld\n", number, static_cast<long long>(retraces),
                      static_cast<long long>(idle)) > 0;
    ok = (std::fclose(log) == 0) && ok;
  }
  if (!ok) throw Failure("DFKIT_CAPTURE: cannot write " + logPath);
}

}  // namespace host
