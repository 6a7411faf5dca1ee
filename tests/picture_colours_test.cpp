// Pictures read by their colours: the colour that stands for transparency in pictures
// saved without it, and exact matches against the sprite's palette.
#include "pictures/picture_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using host::Colour;

TEST(PictureColours, ColourZeroOfThePicturesIsOneNoOtherEntryHolds) {
  std::vector<Colour> unique(256);
  for (int i = 0; i < 256; ++i) unique[i] = {static_cast<uint8_t>(i), 1, 2};
  EXPECT_EQ(pictures::PaletteForPictures(unique), unique);
  // Black at 0 and at 16, as game palettes have it; and a palette holding the first
  // candidates that could stand in for it.
  std::vector<Colour> blacks(256, Colour{5, 5, 5});
  blacks[0] = blacks[16] = {0, 0, 0};
  std::vector<Colour> crowded(256);
  for (int i = 1; i < 256; ++i) crowded[i] = {255, static_cast<uint8_t>(i - 1), 255};
  crowded[0] = crowded[1];
  for (const auto& palette : {blacks, crowded}) {
    const std::vector<Colour> written = pictures::PaletteForPictures(palette);
    EXPECT_TRUE(std::equal(written.begin() + 1, written.end(), palette.begin() + 1));
    EXPECT_EQ(std::find(written.begin() + 1, written.end(), written[0]), written.end());
  }
}

TEST(PictureColours, AnRgbPictureTellsTransparentPixelsFromBlackOnes) {
  std::vector<Colour> palette(256, Colour{5, 5, 5});
  palette[0] = palette[16] = {0, 0, 0};
  palette[17] = {9, 9, 9};
  const std::vector<Colour> written = pictures::PaletteForPictures(palette);
  // Transparent, black, entry 17: as an editor saves them without alpha.
  host::PngPicture png;
  png.image.width = 3;
  png.image.height = 1;
  png.rgba = {written[0][0], written[0][1], written[0][2], 255, 0, 0, 0, 255, 9, 9, 9, 255};
  const pictures::ColourRule rule{written, palette};
  const pictures::PictureIndices indices = pictures::IndicesOf(png, rule, "c.png");
  EXPECT_TRUE(indices.byColour);
  EXPECT_EQ(indices.image.pixels, (std::vector<uint8_t>{0, 16, 17}));
}

}  // namespace
