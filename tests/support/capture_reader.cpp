#include "support/capture_reader.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

std::optional<CapturedScreen> ReadCapturePng(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::optional<CapturedScreen> result;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
      CapturedScreen s;
      s.width = static_cast<int>(png_get_image_width(png, info));
      s.height = static_cast<int>(png_get_image_height(png, info));
      s.pixels.resize(static_cast<size_t>(s.width) * s.height);
      std::vector<png_bytep> rows(s.height);
      for (int y = 0; y < s.height; ++y) rows[y] = &s.pixels[static_cast<size_t>(y) * s.width];
      png_read_image(png, rows.data());
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      for (int i = 0; i < count; ++i) {
        s.palette.push_back(colours[i].red);
        s.palette.push_back(colours[i].green);
        s.palette.push_back(colours[i].blue);
      }
      result = std::move(s);
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(f);
  return result;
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
    if (std::sscanf(line.c_str(), "%d retraces=%lld idle=%lld", &l.number, &r, &i) == 3) {
      l.retraces = r;
      l.idle = i;
      lines.push_back(l);
    }
  }
  return lines;
}

}  // namespace testing_support
