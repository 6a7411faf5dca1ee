#include "pictures/sprite_pictures.h"

#include <algorithm>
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
  std::vector<uint8_t> body;
  BodyOrderInto(image, body);
  return body;
}

// In bands of rows, so that the columns being written stay in the cache.
void BodyOrderInto(const host::IndexedImage& image, std::vector<uint8_t>& body) {
  body.resize(image.pixels.size());
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  constexpr size_t kBand = 16;
  for (size_t top = 0; top < h; top += kBand) {
    const size_t end = std::min(h, top + kBand);
    for (size_t x = 0; x < w; ++x) {
      uint8_t* column = body.data() + x * h;
      for (size_t y = top; y < end; ++y) column[h - 1 - y] = image.pixels[y * w + x];
    }
  }
}

void FillFromBodyOrder(host::IndexedImage& image, const uint8_t* body) {
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  for (size_t y = 0; y < h; ++y) {
    uint8_t* row = image.pixels.data() + y * w;
    const uint8_t* in = body + (h - 1 - y);
    for (size_t x = 0; x < w; ++x) row[x] = in[x * h];
  }
}

std::string NumberedName(const char* stem, size_t number) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03zu.png", stem, number);
  return name;
}

}  // namespace pictures
