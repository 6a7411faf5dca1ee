// The plainest form of dfpng's work on pictures, for its benchmarks: the same pixels
// as PNG files, with the same libpng settings, and nothing else.
//   baseline_png write PIXELS DIR   PIXELS: per picture 32-bit width, height, then its
//                                   rows; DIR/cell-001.png ... written plainly
//   baseline_png read DIR N         decodes DIR/cell-001.png ... cell-N.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "host/video/image_png.h"

namespace {

std::string Name(const std::string& dir, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/cell-%03d.png", n);
  return dir + name;
}

int Write(const std::string& pixelsPath, const std::string& dir) {
  auto bytes = host::ReadWholeFile(pixelsPath);
  if (!bytes) return 1;
  const host::ByteView all(*bytes);
  int64_t at = 0;
  std::vector<host::Colour> grey(256);
  for (int i = 0; i < 256; ++i) grey[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
  for (int n = 1; at < static_cast<int64_t>(all.size()); ++n) {
    host::IndexedImage image(*all.I32(at), *all.I32(at + 4));
    at += 8;
    auto px = all.Exact(at, static_cast<int64_t>(image.pixels.size()));
    if (!px) return 1;
    image.pixels.assign(px->data(), px->data() + px->size());
    at += static_cast<int64_t>(px->size());
    image.palette = grey;
    image.transparent = 0;
    std::vector<uint8_t> png;
    if (!host::EncodePng(image, png)) return 1;
    std::FILE* f = std::fopen(Name(dir, n).c_str(), "wb");
    const bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (!(f && std::fclose(f) == 0 && ok)) return 1;
  }
  return 0;
}

int Read(const std::string& dir, int count) {
  uint64_t sum = 0;
  for (int n = 1; n <= count; ++n) {
    auto bytes = host::ReadWholeFile(Name(dir, n));
    host::PngPicture picture;
    std::string error;
    if (!bytes || !host::DecodePng(*bytes, 32767, picture, error)) return 1;
    sum += picture.image.pixels.size();
  }
  return sum > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "write") return Write(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "read") return Read(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: baseline_png write PIXELS DIR | read DIR N\n");
  return 2;
}
