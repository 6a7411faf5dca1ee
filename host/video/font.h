// The kit's 8×14 font, as bit rows. It needs nothing but the C++ runtime, so that
// programs drawing through other libraries can carry the same glyphs.
#pragma once

#include <cstdint>

namespace host {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 14;
// Row r (0 at the top) of the glyph for byte c; bit 7 is the leftmost pixel.
uint8_t GlyphRow(uint8_t c, int r);

}  // namespace host
