// DOOM's wall textures are made of patches, pictures drawn at origins in a texture:
//
//   PNAMES              int32 count, then count 8-byte patch names (lump names)
//   TEXTURE1, TEXTURE2  int32 count, int32 offsets[count] from the lump's start; at
//                       each offset a texture:
//     0   name[8]
//     8   int32 masked            not used in pictures
//     12  int16 width, height
//     16  int32 column directory  unused
//     20  int16 patch count, then 10 bytes a patch:
//         int16 origin x, origin y (from the texture's top left, may be negative),
//         int16 PNAMES index, two unused int16
//
// Names are 8 bytes cut at the first NUL; the game compares them without regard to
// case, so they are read upper-cased.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/byte_reader.h"

namespace wad {

struct PatchPlacement {
  int32_t originX = 0, originY = 0;
  int32_t patch = 0;  // index into PNAMES
};

struct TextureDef {
  std::string name;
  int32_t width = 0, height = 0;
  std::vector<PatchPlacement> patches;  // in drawing order
};

// The patch names of PNAMES. Throws PictureError when the count is negative or the
// names run past the lump.
std::vector<std::string> ReadPnames(const host::ByteView& lump);

// The textures of TEXTURE1 or TEXTURE2 (lumpName names it in messages), in the lump's
// order. Throws PictureError for a count or an offset that points outside the lump, a
// texture whose patches run past it, a width or height below 1, a negative patch count
// and a PNAMES index outside 0 to pnameCount - 1.
std::vector<TextureDef> ReadTextureDefs(const host::ByteView& lump, std::string_view lumpName,
                                        size_t pnameCount);

}  // namespace wad
