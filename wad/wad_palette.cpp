#include "wad/wad_palette.h"

#include <string>

#include "wad/picture_error.h"

namespace wad {

std::vector<host::Colour> ReadPlaypal(const host::ByteView& lump) {
  auto bytes = lump.Exact(0, kPaletteBytes);
  if (!bytes)
    throw PictureError("PLAYPAL",
                       "a palette needs 768 bytes, the lump holds " + std::to_string(lump.size()));
  std::vector<host::Colour> palette(256);
  for (size_t i = 0; i < 256; ++i)
    palette[i] = {bytes->data()[3 * i], bytes->data()[3 * i + 1], bytes->data()[3 * i + 2]};
  return palette;
}

}  // namespace wad
