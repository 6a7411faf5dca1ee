/*
 * Decodes a PNG with the host's decoder and cuts the result back to the channels the file stores,
 * so that a test compares stored values and not the decoder's RGBA. A failure at any step returns
 * the image with ok still false.
 */
#include "support/png_file.h"

#include <png.h>

#include "host/video/image_png.h"
#include "support/run_program.h"

namespace testing_support {

PngImage ReadPng(const std::string& path) {
  PngImage out;
  if (!FileExistsOnHost(path)) return out;
  const std::vector<uint8_t> bytes = ReadBytes(path);
  host::PngPicture picture;
  std::string error;
  if (!host::DecodePng(bytes, 1 << 20, picture, error)) return out;
  out.width = static_cast<uint32_t>(picture.image.width);
  out.height = static_cast<uint32_t>(picture.image.height);
  out.bitDepth = picture.bitDepth;
  out.colourType = picture.colourType;
  for (const auto& c : picture.image.palette) out.palette.push_back(c);
  // An indexed picture keeps one palette index per pixel, so At gives an index there and not a
  // colour.
  if (picture.indexed) {
    out.pixels = std::move(picture.image.pixels);
    out.channels = 1;
  } else {
    // The stored channels, taken from the decoder's RGBA.
    std::vector<int> taken;
    switch (picture.colourType) {
      case PNG_COLOR_TYPE_GRAY:
        taken = {0};
        break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        taken = {0, 3};
        break;
      case PNG_COLOR_TYPE_RGB:
        taken = {0, 1, 2};
        break;
      default:
        taken = {0, 1, 2, 3};
        break;
    }
    out.channels = static_cast<int>(taken.size());
    // A 2 × 1 RGB picture has 8 bytes of RGBA: 8 / 4 * 3 reserves 6, and the loop keeps bytes 0,
    // 1, 2, 4, 5 and 6.
    out.pixels.reserve(picture.rgba.size() / 4 * taken.size());
    for (size_t at = 0; at < picture.rgba.size(); at += 4)
      for (int k : taken) out.pixels.push_back(picture.rgba[at + k]);
  }
  out.ok = true;
  return out;
}

}  // namespace testing_support
