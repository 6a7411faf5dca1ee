/*
 * Turns what a captured run left on disk into plain structs: a picture goes through ReadPng and is
 * refused unless it is palette based with 8 bits per pixel, and the log is parsed line by line.
 */
#include "support/capture_reader.h"

#include <png.h>

#include "support/png_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

std::optional<CapturedScreen> ReadCapturePng(const std::string& path) {
  PngImage png = ReadPng(path);
  if (!png.ok || png.colourType != PNG_COLOR_TYPE_PALETTE || png.bitDepth != 8) return std::nullopt;
  CapturedScreen s;
  s.width = static_cast<int>(png.width);
  s.height = static_cast<int>(png.height);
  s.pixels = std::move(png.pixels);
  // The entries are laid end to end, so the colour of index i starts at palette[3 * i].
  for (const auto& rgb : png.palette) s.palette.insert(s.palette.end(), rgb.begin(), rgb.end());
  return s;
}

std::string CapturePath(const std::string& dir, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/%06d.png", number);
  return dir + name;
}

std::vector<CaptureLogLine> ReadCaptureLog(const std::string& dir) {
  std::vector<CaptureLogLine> lines;
  std::ifstream in(dir + "/log.txt");
  std::string line;
  while (std::getline(in, line)) {
    CaptureLogLine l;
    long long r = 0, i = 0;
    // A line that does not yield all three numbers is skipped, not reported.
    if (std::sscanf(line.c_str(), "%d retraces=%lld idle=%lld", &l.number, &r, &i) == 3) {
      l.retraces = r;
      l.idle = i;
      lines.push_back(l);
    }
  }
  return lines;
}

}  // namespace testing_support
