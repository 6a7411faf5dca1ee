// DOOM's pictures laid out as the game's BM textures. A wall texture keeps its width
// and is made a power of two high by repeating its rows from the top, as DOOM repeats a
// texture downward (row h + i is row i); it is transparent when some pixel is a hole,
// which is colour 0. A flat stays 64 × 64 and is laid face down: the game draws a
// floor's or ceiling's picture with left and right exchanged against the map, so the
// flat's columns are exchanged here and the surface looks as it does in DOOM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/video/indexed_image.h"
#include "wad/texture_compose.h"

namespace wadlevel {

// The picture with its height made the next power of two.
host::IndexedImage PowerOfTwoHigh(host::IndexedImage picture);

// The BM picture of a flat's 4096 pixels in the colours given.
host::IndexedImage FlatPicture(const host::ByteView& pixels, const wad::ColourTable& colours);

// The toolkit's texture for a surface whose texture no WAD holds: 64 × 64, a checker of
// 8-pixel squares in the two colours given (the conversion takes the level's greys).
host::IndexedImage MissingPicture(uint8_t dark, uint8_t light);

// The BM file of a picture (a power of two high for a wall); Transparent 0x3E when
// colour 0 shows through, 0x36 otherwise. Throws pictures::BadInput naming the file for
// a picture 1 pixel wide and more high, which the game would take for an animation.
std::vector<uint8_t> BmFile(host::IndexedImage picture, bool transparent, const std::string& name);

}  // namespace wadlevel
