#include "wad/texture_compose.h"

#include <algorithm>

namespace wad {

ComposedTexture ComposeTexture(const TextureDef& def, const PatchLookup& patches,
                               const ColourTable& colours) {
  ComposedTexture out;
  out.image = host::IndexedImage(def.width, def.height);
  const int64_t width = def.width, height = def.height;
  for (const PatchPlacement& place : def.patches) {
    const PatchPicture* patch = patches(place.patch);
    if (!patch) continue;
    const int64_t firstX = std::max<int64_t>(0, -int64_t{place.originX});
    const int64_t lastX = std::min<int64_t>(patch->width, width - place.originX);
    for (int64_t x = firstX; x < lastX; ++x) {
      const int64_t tx = place.originX + x;
      const PatchPicture::Column& column = patch->columns[static_cast<size_t>(x)];
      for (uint32_t p = column.first; p < column.first + column.count; ++p) {
        const PatchPost& post = patch->posts[p];
        const int64_t top = int64_t{place.originY} + post.top;
        const int64_t from = std::max<int64_t>(0, -top);
        const int64_t to = std::min<int64_t>(post.length, height - top);
        if (from >= to) continue;
        const uint8_t* source = patch->pixels.data() + post.pixels + from;
        uint8_t* target = out.image.pixels.data() + (top + from) * width + tx;
        for (int64_t i = from; i < to; ++i, target += width) *target = colours[*source++];
      }
    }
  }
  out.holes =
      std::find(out.image.pixels.begin(), out.image.pixels.end(), 0) != out.image.pixels.end();
  return out;
}

}  // namespace wad
