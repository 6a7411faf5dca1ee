#include "pictures/sprite_pictures.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>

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

namespace {

// to[c * toStride + r] = from[r * fromStride + c] for an 8 x 8 block of bytes. On a
// little-endian machine a row of 8 bytes is one 64-bit word, and three rounds of
// swaps between words (single bytes of neighbouring rows, then pairs of bytes of rows
// two apart, then fours of bytes of rows four apart) transpose the block.
void TransposeBlock(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride) {
  if constexpr (std::endian::native == std::endian::little) {
    auto load = [](const uint8_t* p) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      return v;
    };
    uint64_t v0 = load(from), v1 = load(from + fromStride), v2 = load(from + 2 * fromStride),
             v3 = load(from + 3 * fromStride), v4 = load(from + 4 * fromStride),
             v5 = load(from + 5 * fromStride), v6 = load(from + 6 * fromStride),
             v7 = load(from + 7 * fromStride);
    // Each step is written out, so that the eight rows stay in registers.
    auto swap = [](uint64_t& a, uint64_t& b, int shift, uint64_t mask) {
      const uint64_t t = ((a >> shift) ^ b) & mask;
      b ^= t;
      a ^= t << shift;
    };
    constexpr uint64_t kOnes = 0x00FF00FF00FF00FFull, kTwos = 0x0000FFFF0000FFFFull,
                       kFours = 0x00000000FFFFFFFFull;
    swap(v0, v1, 8, kOnes), swap(v2, v3, 8, kOnes), swap(v4, v5, 8, kOnes), swap(v6, v7, 8, kOnes);
    swap(v0, v2, 16, kTwos), swap(v1, v3, 16, kTwos), swap(v4, v6, 16, kTwos);
    swap(v5, v7, 16, kTwos);
    swap(v0, v4, 32, kFours), swap(v1, v5, 32, kFours), swap(v2, v6, 32, kFours);
    swap(v3, v7, 32, kFours);
    for (const uint64_t v : {v0, v1, v2, v3, v4, v5, v6, v7}) {
      std::memcpy(to, &v, 8);
      to += toStride;
    }
  } else {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) to[c * toStride + r] = from[r * fromStride + c];
  }
}

// to[c * toStride + r] = from[r * fromStride + c] for r < rows and c < columns, in
// blocks of 8 x 8 so that the reads and the writes both go 8 bytes at a time.
void Transpose(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride,
               ptrdiff_t rows, ptrdiff_t columns) {
  ptrdiff_t r = 0;
  for (; r + 8 <= rows; r += 8) {
    ptrdiff_t c = 0;
    for (; c + 8 <= columns; c += 8)
      TransposeBlock(from + r * fromStride + c, fromStride, to + c * toStride + r, toStride);
    for (; c < columns; ++c)
      for (ptrdiff_t k = r; k < r + 8; ++k) to[c * toStride + k] = from[k * fromStride + c];
  }
  for (; r < rows; ++r)
    for (ptrdiff_t c = 0; c < columns; ++c) to[c * toStride + r] = from[r * fromStride + c];
}

}  // namespace

std::vector<uint8_t> BodyOrder(const host::IndexedImage& image) {
  std::vector<uint8_t> body;
  BodyOrderInto(image, body);
  return body;
}

// Body column x, from the bottom, is picture column x read from the last row up: the
// picture transposed, its rows taken from the last.
void BodyOrderInto(const host::IndexedImage& image, std::vector<uint8_t>& body) {
  body.resize(image.pixels.size());
  if (body.empty()) return;
  const ptrdiff_t w = image.width, h = image.height;
  Transpose(image.pixels.data() + (h - 1) * w, -w, body.data(), h, h, w);
}

void FillFromBodyOrder(host::IndexedImage& image, const uint8_t* body) {
  if (image.pixels.empty()) return;
  const ptrdiff_t w = image.width, h = image.height;
  Transpose(body, h, image.pixels.data() + (h - 1) * w, -w, w, h);
}

std::string NumberedName(const char* stem, size_t number) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03zu.png", stem, number);
  return name;
}

}  // namespace pictures
