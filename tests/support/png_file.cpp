#include "support/png_file.h"

#include <png.h>

#include <algorithm>

#include "support/run_program.h"

namespace testing_support {

namespace {

struct Source {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (src->pos + n > src->bytes.size()) png_error(png, "truncated");
  std::copy_n(src->bytes.begin() + static_cast<std::ptrdiff_t>(src->pos), n, out);
  src->pos += n;
}

}  // namespace

PngImage ReadPng(const std::string& path) {
  PngImage out;
  if (!FileExistsOnHost(path)) return out;
  const std::vector<uint8_t> bytes = ReadBytes(path);
  Source src{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.ok = false;
    return out;
  }
  png_set_read_fn(png, &src, ReadFromSource);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  out.channels = png_get_channels(png, info);
  png_colorp pal = nullptr;
  int n = 0;
  if (png_get_PLTE(png, info, &pal, &n) != 0)
    for (int i = 0; i < n; ++i) out.palette.push_back({pal[i].red, pal[i].green, pal[i].blue});
  const size_t rowBytes = png_get_rowbytes(png, info);
  out.pixels.resize(rowBytes * out.height);
  for (uint32_t y = 0; y < out.height; ++y) png_read_row(png, &out.pixels[y * rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.ok = true;
  return out;
}

}  // namespace testing_support
