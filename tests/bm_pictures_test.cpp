// DOOM pictures laid out as BM textures: heights made a power of two by repeating the
// rows from the top.
#include "wadlevel/bm_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PowerOfTwoHigh, RowsRepeatedFromTheTopWidthKept) {
  struct Case {
    int32_t width, height, made;
  };
  for (const Case& c : std::vector<Case>{{3, 1, 1},
                                         {1, 2, 2},
                                         {5, 3, 4},
                                         {2, 43, 64},
                                         {7, 64, 64},
                                         {4, 65, 128},
                                         {256, 128, 128}}) {
    host::IndexedImage picture(c.width, c.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
      picture.pixels[i] = static_cast<uint8_t>(i * 13 + 1);
    const host::IndexedImage out = wadlevel::PowerOfTwoHigh(picture);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.made);
    for (int32_t y = 0; y < c.made; ++y)
      for (int32_t x = 0; x < c.width; ++x)
        ASSERT_EQ(out.At(x, y), picture.At(x, y % c.height)) << c.height << ": " << x << "," << y;
  }
}

}  // namespace
