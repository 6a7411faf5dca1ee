#include "pictures/sprite_pictures.h"

#include <cstddef>
#include <cstdio>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// to[c * toStride + r] = from[r * fromStride + c] for an 8 x 8 block of bytes.
void TransposeBlock(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride) {
#if defined(__SSE2__) || defined(_M_X64)
  // Rows of 8 bytes interleaved by bytes, pairs, then fours: each half of a result
  // is one column.
  auto row = [&](int r) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + r * fromStride));
  };
  const __m128i a0 = _mm_unpacklo_epi8(row(0), row(1)), a1 = _mm_unpacklo_epi8(row(2), row(3)),
                a2 = _mm_unpacklo_epi8(row(4), row(5)), a3 = _mm_unpacklo_epi8(row(6), row(7));
  const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1),
                b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
  const __m128i columns[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2),
                              _mm_unpacklo_epi32(b1, b3), _mm_unpackhi_epi32(b1, b3)};
  for (const __m128i& pair : columns) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), pair);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + toStride), _mm_srli_si128(pair, 8));
    to += 2 * toStride;
  }
#else
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) to[c * toStride + r] = from[r * fromStride + c];
#endif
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
  BodyOrderTo(image, body.data());
}

void BodyOrderTo(const host::IndexedImage& image, uint8_t* body) {
  if (image.pixels.empty()) return;
  const ptrdiff_t w = image.width, h = image.height;
  Transpose(image.pixels.data() + (h - 1) * w, -w, body, h, h, w);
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
