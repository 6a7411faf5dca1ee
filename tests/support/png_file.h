// Reading the PNG files the programs write (captures, screenshots), for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PngImage {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // indexed images only
  std::vector<uint8_t> pixels;  // indices (indexed) or bytes per channel, row by row
  int channels = 1;

  uint8_t At(uint32_t x, uint32_t y) const { return pixels[(size_t{y} * width + x) * channels]; }
};

// The image as stored (indices, or the stored channels at 8 bits each); ok is false when the file is missing or
// not a PNG libpng accepts.
PngImage ReadPng(const std::string& path);

// A PNG of one RGBA pixel whose header declares width x height pixels: a few dozen bytes
// that claim far more than their image data holds.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height);

}  // namespace testing_support
