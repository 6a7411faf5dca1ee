// Draws a one-pixel border of one palette index around an indexed PNG, in place, the
// way an artist's edit would: draw_cell_border PICTURE.png INDEX
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/core/dos_files.h"
#include "host/video/image_png.h"

// Decodes the whole picture, overwrites its outermost rows and columns in memory, then writes it
// back to the same path, so a failure to read or decode leaves the file untouched. The exit status
// is 2 for wrong arguments and 1 for a file that cannot be read, decoded or written.
int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 0 || std::atoi(argv[2]) > 255) {
    std::fprintf(stderr, "usage: draw_cell_border PICTURE.png INDEX\n");
    return 2;
  }
  const auto bytes = host::ReadWholeFile(argv[1]);
  host::PngPicture png;
  std::string error;
  if (!bytes || !host::DecodePng(*bytes, 32767, png, error) || !png.indexed) {
    std::fprintf(stderr, "draw_cell_border: %s: not an indexed PNG %s\n", argv[1], error.c_str());
    return 1;
  }
  host::IndexedImage& image = png.image;
  const auto index = static_cast<uint8_t>(std::atoi(argv[2]));
  // Both loops set the corners; in a picture one pixel high the first and last row are the same.
  for (int32_t x = 0; x < image.width; ++x) image.At(x, 0) = image.At(x, image.height - 1) = index;
  for (int32_t y = 0; y < image.height; ++y) image.At(0, y) = image.At(image.width - 1, y) = index;
  if (!host::WritePngFile(image, argv[1], host::ReplacingFile::Flush::kNoFlush)) {
    std::fprintf(stderr, "draw_cell_border: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: a border of colour %d around its %d x %d pixels\n", argv[1], index, image.width,
              image.height);
  return 0;
}
