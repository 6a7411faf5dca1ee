// The PNG reader on any bytes: a picture it takes has as many pixels as its size says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/video/image_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::PngPicture picture;
  std::string error;
  // A smaller limit than dfpng's keeps each input fast; the limit's own test is elsewhere.
  if (!host::DecodePng(host::ByteView(data, size), 1024, picture, error)) return 0;
  const size_t pixels =
      static_cast<size_t>(picture.image.width) * static_cast<size_t>(picture.image.height);
  if ((picture.indexed ? picture.image.pixels.size() : picture.rgba.size() / 4) != pixels)
    __builtin_trap();
  if (host::RgbaPixels(picture).size() != 4 * pixels) __builtin_trap();
  return 0;
}
