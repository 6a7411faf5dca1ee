// The game's 256-colour palette: PAL files (768 bytes of 6-bit levels), the colour
// ranges that matter to sprite artists, matching of true-colour pixels to palette
// indices, and the palette written for image editors.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/video/indexed_image.h"

namespace pictures {

// Indices 1 to 31 are drawn full-bright (and hold the status display's colours),
// 208 to 254 change from level to level; 0 is never drawn.
constexpr int kFullBrightFirst = 1, kFullBrightLast = 31;
constexpr int kLevelFirst = 208, kLevelLast = 254;

// The 256 colours of a PAL file's first 768 bytes, widened to 8 bits; BadInput naming
// the file when it is shorter.
std::vector<host::Colour> ReadPalette(const host::ByteView& file, const std::string& name);

// Index i shown as grey i, for pictures written without a palette.
std::vector<host::Colour> GreyRamp();

// Which indices a true-colour pixel may become: kSafe the colours that are the same in
// every level (32 to 207), kAll every drawable one (1 to 254).
enum class ColourSet { kSafe, kAll };

class ColourMatcher {
 public:
  ColourMatcher(const std::vector<host::Colour>& palette, ColourSet set);
  // Any range of indices, first to last inclusive (level textures take 32 to 255).
  ColourMatcher(const std::vector<host::Colour>& palette, int first, int last);
  // The nearest allowed index (squared distance in 8-bit RGB, the lowest index on a
  // tie); exact says whether its colour is the pixel's own.
  uint8_t Match(uint8_t red, uint8_t green, uint8_t blue, bool& exact);

 private:
  std::vector<host::Colour> palette_;
  std::vector<int> allowed_;
  std::unordered_map<uint32_t, uint16_t> cache_;  // rgb -> index | exact << 8
};

// A GIMP palette: 256 entries named by index and range.
std::string GimpPalette(const std::vector<host::Colour>& palette, const std::string& title);

// A 256 × 256 picture of 16 × 16 swatches, index 0 at the top left, row by row.
host::IndexedImage Swatches(const std::vector<host::Colour>& palette);

}  // namespace pictures
