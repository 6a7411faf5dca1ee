// Puts pictures side by side on one sheet: make_contact_sheet OUT.png COLUMNS IN.png...
// Each picture takes one tile of the size of the largest, in rows of COLUMNS tiles with
// a grey gap between them; the sheet is an RGB PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "host/video/image_png.h"
#include "tools/samples/save_file.h"

namespace {

// Loads every picture into memory as RGB before laying anything out, because a tile takes the
// largest width and the largest height among them, which may come from different pictures. main
// then fills a grey sheet, copies each picture to the top left corner of its tile and encodes the
// result. One unreadable picture ends the run before the output is written.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool Load(const char* path, Picture& picture) {
  auto bytes = host::ReadWholeFile(path);
  host::PngPicture png;
  std::string error;
  if (!bytes || !host::DecodePng(*bytes, 1 << 16, png, error)) return false;
  picture.width = static_cast<uint32_t>(png.image.width);
  picture.height = static_cast<uint32_t>(png.image.height);
  const std::vector<uint8_t> rgba = host::RgbaPixels(png);
  // Pictures with transparency are shown on black.
  picture.rgb.clear();
  // Colour times alpha over 255 blends with black: 200 at alpha 128 gives 100, and alpha 0 gives
  // black.
  for (size_t at = 0; at < rgba.size(); at += 4)
    for (int k = 0; k < 3; ++k)
      picture.rgb.push_back(static_cast<uint8_t>(rgba[at + k] * rgba[at + 3] / 255));
  return true;
}

constexpr uint32_t kGap = 4;
constexpr uint8_t kGapGrey = 96;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: make_contact_sheet OUT.png COLUMNS IN.png...\n");
    return 2;
  }
  const uint32_t columns = static_cast<uint32_t>(std::atoi(argv[2]));
  std::vector<Picture> pictures(static_cast<size_t>(argc - 3));
  uint32_t tileW = 0, tileH = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!Load(argv[i + 3], pictures[i])) {
      std::fprintf(stderr, "make_contact_sheet: cannot read %s\n", argv[i + 3]);
      return 1;
    }
    tileW = std::max(tileW, pictures[i].width);
    tileH = std::max(tileH, pictures[i].height);
  }
  // Fewer pictures than columns narrow the sheet. The argument check ensures at least one picture
  // and one column, so cols is never zero in the divisions below.
  const uint32_t cols = std::min<uint32_t>(columns, static_cast<uint32_t>(pictures.size()));
  // Rounds up: 5 pictures in 3 columns give (5 + 2) / 3 = 2 rows.
  const uint32_t rows = static_cast<uint32_t>((pictures.size() + cols - 1) / cols);
  // One gap more than tiles: two tiles 10 wide give 4 + 2 * 14 = 32.
  const uint32_t sheetW = kGap + cols * (tileW + kGap), sheetH = kGap + rows * (tileH + kGap);
  // Whatever no picture covers stays grey, including the rest of a tile around a smaller picture.
  std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 3, kGapGrey);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const uint32_t left = kGap + static_cast<uint32_t>(i % cols) * (tileW + kGap);
    const uint32_t top = kGap + static_cast<uint32_t>(i / cols) * (tileH + kGap);
    const Picture& p = pictures[i];
    for (uint32_t y = 0; y < p.height; ++y)
      std::copy_n(p.rgb.begin() + static_cast<size_t>(y) * p.width * 3, p.width * 3,
                  sheet.begin() + (static_cast<size_t>(top + y) * sheetW + left) * 3);
  }
  std::vector<uint8_t> encoded;
  const bool done = host::EncodeRgbPng(static_cast<int32_t>(sheetW), static_cast<int32_t>(sheetH),
                                       sheet, encoded);
  if (!(done && samples::SaveFile(argv[1], encoded))) {
    std::fprintf(stderr, "make_contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu pictures, %u x %u\n", argv[1], pictures.size(), sheetW, sheetH);
  return 0;
}
