// An indexed picture of any size: one palette index per pixel, row by row from the
// top, the 8-bit colours of the indices and the index shown fully transparent. The
// form of the screen captures, the screenshots and the cell and texture pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

using Colour = std::array<uint8_t, 3>;  // 8-bit red, green, blue

struct IndexedImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width × height indices, row 0 at the top
  std::vector<Colour> palette;  // the colours of indices 0, 1, ... (at most 256)
  std::optional<uint8_t> transparent;

  IndexedImage() = default;
  IndexedImage(int32_t w, int32_t h)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

  uint8_t At(int32_t x, int32_t y) const { return pixels[Index(x, y)]; }
  uint8_t& At(int32_t x, int32_t y) { return pixels[Index(x, y)]; }

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
};

// The 8-bit value a 6-bit DAC level is shown as: the low 6 bits v give (v << 2) | (v >> 4).
uint8_t ExpandLevel(uint8_t level);

// 256 colours from 768 bytes of 6-bit levels (red, green, blue per entry).
std::vector<Colour> PaletteFromLevels(const uint8_t* levels);

}  // namespace host
