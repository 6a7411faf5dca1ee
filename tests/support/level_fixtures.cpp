#include "support/level_fixtures.h"

#include "pictures/bm_texture.h"

namespace testing_support {

std::vector<uint8_t> BmTexture(int width, int height) {
  pictures::SpritePictures texture;
  texture.kind = pictures::Kind::kBm;
  pictures::CellPicture picture;
  picture.image = host::IndexedImage(width, height);
  for (size_t i = 0; i < picture.image.pixels.size(); ++i)
    picture.image.pixels[i] = static_cast<uint8_t>(32 + i % 200);
  texture.cells.push_back(std::move(picture));
  return pictures::PackBm(texture);
}

}  // namespace testing_support
