#include "pictures/game_palette.h"

#include <algorithm>
#include <cstdio>

#include "pictures/sprite_pictures.h"

namespace pictures {

std::vector<host::Colour> ReadPalette(const host::ByteView& file, const std::string& name) {
  auto levels = file.Exact(0, 768);
  if (!levels)
    throw BadInput(name + ": a palette needs 768 bytes, the file holds " +
                   std::to_string(file.size()));
  return host::PaletteFromLevels(levels->data());
}

std::vector<host::Colour> GreyRamp() {
  std::vector<host::Colour> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  return palette;
}

ColourMatcher::ColourMatcher(const std::vector<host::Colour>& palette, ColourSet set)
    : ColourMatcher(palette, set == ColourSet::kSafe ? kFullBrightLast + 1 : 1,
                    set == ColourSet::kSafe ? kLevelFirst - 1 : kLevelLast) {}

ColourMatcher::ColourMatcher(const std::vector<host::Colour>& palette, int first, int last)
    : palette_(palette) {
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(palette_.size()); ++i)
    allowed_.push_back(i);
}

uint8_t ColourMatcher::Match(uint8_t red, uint8_t green, uint8_t blue, bool& exact) {
  const uint32_t key = uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
  // A cached entry holds the index in its low byte and the exact flag above it: index 40 matched
  // exactly is stored as 0x128.
  if (auto it = cache_.find(key); it != cache_.end()) {
    exact = (it->second >> 8) != 0;
    return static_cast<uint8_t>(it->second & 0xFF);
  }
  // With no permitted index the result is 0 and exact is false, since bestDistance stays at -1.
  int best = allowed_.empty() ? 0 : allowed_[0];
  long bestDistance = -1;
  for (int i : allowed_) {
    const long dr = long{palette_[i][0]} - red, dg = long{palette_[i][1]} - green,
               db = long{palette_[i][2]} - blue;
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower index on a tie.
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  exact = bestDistance == 0;
  cache_[key] = static_cast<uint16_t>(best | (exact ? 0x100 : 0));
  return static_cast<uint8_t>(best);
}

std::string GimpPalette(const std::vector<host::Colour>& palette, const std::string& title) {
  std::string out = "GIMP Palette\nName: " + title + "\nColumns: 16\n#\n";
  for (int i = 0; i < 256; ++i) {
    // Entries past the end of a short palette get a default Colour.
    const host::Colour c = i < static_cast<int>(palette.size()) ? palette[i] : host::Colour{};
    // The tests run in order, so 0 is caught before the full-bright range; 32 to 207 and 255 get
    // no remark.
    const char* range = i == 0                                ? " (never drawn)"
                        : i <= kFullBrightLast                ? " (full-bright)"
                        : i >= kLevelFirst && i <= kLevelLast ? " (changes by level)"
                                                              : "";
    char line[96];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d%s\n", c[0], c[1], c[2], i, range);
    out += line;
  }
  return out;
}

host::IndexedImage Swatches(const std::vector<host::Colour>& palette) {
  host::IndexedImage image(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) image.At(x, y) = static_cast<uint8_t>((y / 16) * 16 + x / 16);
  image.palette = palette;
  return image;
}

}  // namespace pictures
