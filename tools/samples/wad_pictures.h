// DOOM's picture lumps built in memory for the tests, the fuzz seeds and the demo:
// PLAYPAL, PNAMES, TEXTURE1/2, patches and flats, written from the reader's own records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/video/indexed_image.h"
#include "wad/texture_defs.h"

namespace samples {

// A marker for "no pixel here" in the pictures given to PatchLump.
constexpr int kNoPixel = -1;

// A patch of width × height whose pixel (x, y) is pixels[y * width + x], kNoPixel for
// a hole: each run of pixels down a column is one post (a run longer than 255 rows is
// split).
std::vector<uint8_t> PatchLump(int16_t width, int16_t height, const std::vector<int>& pixels);

std::vector<uint8_t> PnamesLump(const std::vector<std::string>& names);
// TEXTURE1 or TEXTURE2 with the textures in order, each right after the offsets.
std::vector<uint8_t> TextureLump(const std::vector<wad::TextureDef>& textures);
// PLAYPAL with the given palette as palette 0 and count palettes in all, the later ones
// copies of it.
std::vector<uint8_t> PlaypalLump(const std::vector<host::Colour>& palette, int count = 14);
// A flat whose pixel (x, y) is (x * 7 + y * 3 + seed) mod 256.
std::vector<uint8_t> FlatLump(int seed);

}  // namespace samples
