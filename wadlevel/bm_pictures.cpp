#include "wadlevel/bm_pictures.h"

#include <algorithm>

#include "pictures/bm_texture.h"
#include "wad/flats.h"

namespace wadlevel {
namespace {

constexpr int32_t kNormal = 0x36, kTransparent = 0x3E;
constexpr int32_t kMissingSide = 64, kMissingSquare = 8;

}  // namespace

host::IndexedImage PowerOfTwoHigh(host::IndexedImage picture) {
  int32_t height = 1;
  while (height < picture.height) height *= 2;
  const size_t rowBytes = static_cast<size_t>(picture.width);
  picture.pixels.resize(rowBytes * static_cast<size_t>(height));
  for (int32_t y = picture.height; y < height; ++y)
    std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>((y - picture.height) * rowBytes),
                rowBytes, picture.pixels.begin() + static_cast<ptrdiff_t>(y * rowBytes));
  picture.height = height;
  return picture;
}

host::IndexedImage FlatPicture(const host::ByteView& pixels, const wad::ColourTable& colours) {
  host::IndexedImage out(wad::kFlatSide, wad::kFlatSide);
  const uint8_t* from = pixels.data();
  for (int32_t y = 0; y < wad::kFlatSide; ++y)
    for (int32_t x = 0; x < wad::kFlatSide; ++x)
      out.At(wad::kFlatSide - 1 - x, y) = colours[from[y * wad::kFlatSide + x]];
  return out;
}

host::IndexedImage MissingPicture(uint8_t dark, uint8_t light) {
  host::IndexedImage out(kMissingSide, kMissingSide);
  for (int32_t y = 0; y < kMissingSide; ++y)
    for (int32_t x = 0; x < kMissingSide; ++x)
      out.At(x, y) = (x / kMissingSquare + y / kMissingSquare) % 2 ? light : dark;
  return out;
}

std::vector<uint8_t> BmFile(host::IndexedImage picture, bool transparent, const std::string& name) {
  pictures::SpritePictures texture;
  texture.kind = pictures::Kind::kBm;
  texture.texture.idemX = picture.width;  // the size, as in the game's own textures
  texture.texture.idemY = picture.height;
  texture.texture.transparent = transparent ? kTransparent : kNormal;
  pictures::CellPicture cell;
  cell.png = name;
  cell.image = std::move(picture);
  cell.compressed = false;
  texture.cells.push_back(std::move(cell));
  return pictures::PackBm(texture);
}

}  // namespace wadlevel
