#include "pictures/sprite_pictures.h"

#include <cstdio>

namespace pictures {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kWax:
      return "wax";
    case Kind::kFme:
      return "fme";
    case Kind::kBm:
      return "bm";
  }
  return "wax";
}

Slots EmptySlots() {
  Slots slots;
  slots.fill(kEmpty);
  return slots;
}

std::vector<uint8_t> BodyOrder(const host::IndexedImage& image) {
  std::vector<uint8_t> body(image.pixels.size());
  const size_t h = static_cast<size_t>(image.height);
  for (int32_t x = 0; x < image.width; ++x)
    for (int32_t y = 0; y < image.height; ++y)
      body[static_cast<size_t>(x) * h + static_cast<size_t>(image.height - 1 - y)] = image.At(x, y);
  return body;
}

void FillFromBodyOrder(host::IndexedImage& image, const uint8_t* body) {
  const size_t h = static_cast<size_t>(image.height);
  for (int32_t x = 0; x < image.width; ++x)
    for (int32_t y = 0; y < image.height; ++y)
      image.At(x, y) = body[static_cast<size_t>(x) * h + static_cast<size_t>(image.height - 1 - y)];
}

std::string NumberedName(const char* stem, size_t number) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03zu.png", stem, number);
  return name;
}

}  // namespace pictures
