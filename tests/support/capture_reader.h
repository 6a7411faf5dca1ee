// Reading back what a graphics program wrote under DFKIT_CAPTURE: the indexed PNG
// screens and the lines of log.txt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct CapturedScreen {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;   // palette indices, row by row
  std::vector<uint8_t> palette;  // 8-bit red, green, blue per entry
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Nothing when the file is missing or not an 8-bit indexed PNG.
std::optional<CapturedScreen> ReadCapturePng(const std::string& path);

// DIR/000001.png for 1.
std::string CapturePath(const std::string& dir, int number);

struct CaptureLogLine {
  int number = 0;
  int64_t retraces = 0;
  int64_t idle = 0;
};

// The lines of DIR/log.txt; empty when there is none.
std::vector<CaptureLogLine> ReadCaptureLog(const std::string& dir);

}  // namespace testing_support
