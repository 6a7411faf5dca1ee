// PLAYPAL: the game's palettes, 768 bytes each (256 entries of 8-bit red, green and
// blue); DOOM's lump holds 14, for the pain, pick-up and radiation-suit tints. Palette 0
// is the one the pictures are drawn in.
#pragma once

#include <vector>

#include "host/core/byte_reader.h"
#include "host/video/indexed_image.h"

namespace wad {

constexpr int kPaletteBytes = 768;

// The 256 colours of palette 0. Throws PictureError when the lump is shorter than one
// palette.
std::vector<host::Colour> ReadPlaypal(const host::ByteView& lump);

}  // namespace wad
