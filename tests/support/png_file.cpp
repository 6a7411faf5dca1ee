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

namespace {

// A PNG chunk's check value: the CRC-32 of its type and data.
uint32_t ChunkCrc(const uint8_t* typeAndData, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= typeAndData[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

}  // namespace

std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  const uint8_t pixel[4] = {1, 2, 3, 255};
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixel, 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, pixel, 0, nullptr);
  png.resize(size);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);  // IHDR's data follows the signature, its length and its type
  put(20, height);
  put(29, ChunkCrc(png.data() + 12, 17));
  return png;
}

}  // namespace testing_support
