// Flats, the pictures of floors and ceilings: 64 × 64 palette indices row by row from
// the top, 4096 bytes with no header. A WAD holds them between the markers F_START and
// F_END (a patch WAD's editors write FF_START and FF_END), with the markers of its parts
// (F1_START ... F3_END) inside.
#pragma once

#include <string_view>
#include <vector>

#include "host/core/byte_reader.h"
#include "wad/wad_directory.h"

namespace wad {

constexpr int kFlatSide = 64;
constexpr int kFlatBytes = kFlatSide * kFlatSide;

// The flats of a directory in its order: every lump after a start marker up to the next
// end marker, except the markers of the parts and empty lumps.
std::vector<const LumpEntry*> FlatEntries(const std::vector<LumpEntry>& entries);

// The flat's 4096 pixels; a longer lump's further bytes are not part of the picture.
// Throws PictureError naming the flat when the lump is shorter.
host::ByteView FlatPixels(const host::ByteView& lump, std::string_view name);

}  // namespace wad
