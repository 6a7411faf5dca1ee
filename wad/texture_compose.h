// A wall texture drawn from its patches: each patch at its origin, in the texture's
// order over the earlier ones, clipped to the texture. Pixels that no post covers are
// holes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "host/video/indexed_image.h"
#include "wad/patch_picture.h"
#include "wad/texture_defs.h"

namespace wad {

// The index each palette index of a patch is drawn as. Index 0 is left for the holes: a
// colour drawn as 0 would read as one.
using ColourTable = std::array<uint8_t, 256>;

struct ComposedTexture {
  host::IndexedImage image;  // the texture's size; holes are 0
  bool holes = false;        // some pixel is 0: covered by no post
};

// The patch of a PNAMES index, or nullptr for one that is found nowhere, which draws
// nothing.
using PatchLookup = std::function<const PatchPicture*(int32_t pnameIndex)>;

ComposedTexture ComposeTexture(const TextureDef& def, const PatchLookup& patches,
                               const ColourTable& colours);

}  // namespace wad
