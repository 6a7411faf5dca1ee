// The change of pixel order between a picture's rows and a cell's columns, for sizes
// that fill whole blocks of 8 x 8 pixels, sizes that leave a part block on either
// side, and single rows and columns.
#include "pictures/sprite_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

host::IndexedImage Numbered(int32_t w, int32_t h) {
  host::IndexedImage image(w, h);
  uint32_t x = static_cast<uint32_t>(w * 7919 + h);
  for (uint8_t& p : image.pixels) {
    x = x * 1664525u + 1013904223u;
    p = static_cast<uint8_t>(x >> 24);
  }
  return image;
}

TEST(SpritePictures, BodyOrderIsColumnsFromTheLeftEachFromTheBottomRowUp) {
  const struct {
    int32_t w, h;
  } kSizes[] = {{1, 1},  {8, 8},  {16, 24},   {7, 9},     {9, 7},    {1, 13},
                {13, 1}, {17, 3}, {244, 244}, {240, 246}, {63, 130}, {130, 63}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    const host::IndexedImage image = Numbered(size.w, size.h);
    const std::vector<uint8_t> body = pictures::BodyOrder(image);
    ASSERT_EQ(body.size(), image.pixels.size());
    size_t wrong = 0;
    for (int32_t x = 0; x < size.w; ++x)
      for (int32_t j = 0; j < size.h; ++j)
        wrong += body[static_cast<size_t>(x) * size.h + j] != image.At(x, size.h - 1 - j);
    EXPECT_EQ(wrong, 0u);
    host::IndexedImage back(size.w, size.h);
    pictures::FillFromBodyOrder(back, body.data());
    EXPECT_EQ(back.pixels, image.pixels);
    // Scratch space of another size is made to fit.
    std::vector<uint8_t> scratch(5, 1);
    pictures::BodyOrderInto(image, scratch);
    EXPECT_EQ(scratch, body);
  }
}

}  // namespace
