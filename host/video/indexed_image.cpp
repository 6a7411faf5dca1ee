/*
 * Converts 6-bit palette levels to 8-bit colours, one at a time or as a full table.
 */
#include "host/video/indexed_image.h"

namespace host {

uint8_t ExpandLevel(uint8_t level) {
  const uint8_t v = level & 63;
  // The top bits refill the low ones: 63 gives 252 | 3 = 255.
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

std::vector<Colour> PaletteFromLevels(const uint8_t* levels) {
  std::vector<Colour> palette(256);
  for (size_t i = 0; i < 256; ++i)
    palette[i] = {ExpandLevel(levels[3 * i]), ExpandLevel(levels[3 * i + 1]),
                  ExpandLevel(levels[3 * i + 2])};
  return palette;
}

}  // namespace host
