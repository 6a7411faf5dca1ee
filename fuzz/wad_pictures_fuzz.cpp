// DOOM's picture readers and the compositing on any bytes. The input is three lumps,
// the first two each after a 2-byte little-endian length: PNAMES, TEXTURE1, and the
// rest, read as a patch (every PNAMES index draws it), a flat and a PLAYPAL. Whatever
// is taken composites to a picture whose holes are exactly its 0 pixels, and lays out
// as a BM that reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pictures/bm_texture.h"
#include "pictures/sprite_pictures.h"
#include "wad/flats.h"
#include "wad/patch_picture.h"
#include "wad/picture_error.h"
#include "wad/texture_compose.h"
#include "wad/texture_defs.h"
#include "wad/wad_palette.h"
#include "wadlevel/bm_pictures.h"

namespace {

// Compositing allocates the texture's size: the fuzzer's textures stay small.
constexpr int32_t kLargestSide = 512;

host::ByteView Part(host::ByteView& rest) {
  const uint16_t n = rest.U16(0).value_or(0);
  const host::ByteView part = rest.Sub(2, n);
  rest = rest.Sub(2 + static_cast<int64_t>(part.size()), static_cast<int64_t>(rest.size()));
  return part;
}

void Composite(const wad::TextureDef& def, const wad::PatchPicture* patch) {
  wad::ColourTable table;
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(1 + i % 255);
  const wad::ComposedTexture t = wad::ComposeTexture(
      def, [&](int32_t) { return patch; }, table);
  const bool zero =
      std::find(t.image.pixels.begin(), t.image.pixels.end(), 0) != t.image.pixels.end();
  if (t.image.width != def.width || t.image.height != def.height || zero != t.holes)
    __builtin_trap();
  const host::IndexedImage tall = wadlevel::PowerOfTwoHigh(t.image);
  if (tall.width == 1 && tall.height != 1) return;  // a BM would take it for an animation
  const std::vector<uint8_t> bm = wadlevel::BmFile(tall, t.holes, "T.BM");
  if (pictures::UnpackBm(bm, "T.BM").cells[0].image.pixels != tall.pixels) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ByteView rest(data, size);
  const host::ByteView pnamesLump = Part(rest), textureLump = Part(rest);
  size_t pnameCount = 4;
  try {
    pnameCount = wad::ReadPnames(pnamesLump).size();
  } catch (const wad::PictureError&) {
  }
  std::optional<wad::PatchPicture> patch;
  try {
    patch = wad::ReadPatch(rest, "P");
  } catch (const wad::PictureError&) {
  }
  try {
    for (const wad::TextureDef& def : wad::ReadTextureDefs(textureLump, "TEXTURE1", pnameCount))
      if (def.width <= kLargestSide && def.height <= kLargestSide)
        Composite(def, patch ? &*patch : nullptr);
  } catch (const wad::PictureError&) {
  }
  try {
    wad::ColourTable identity;
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<uint8_t>(i);
    const host::IndexedImage flat = wadlevel::FlatPicture(wad::FlatPixels(rest, "F"), identity);
    if (flat.At(63, 0) != rest.data()[0]) __builtin_trap();
  } catch (const wad::PictureError&) {
  }
  try {
    wad::ReadPlaypal(rest);
  } catch (const wad::PictureError&) {
  }
  return 0;
}
