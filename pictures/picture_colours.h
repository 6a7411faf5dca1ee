// A picture's pixels as palette indices. An image editor may save a picture with its
// palette reordered, as RGB or as RGBA, so indices are taken as they are only from a
// picture whose palette is the one unpack wrote; every other picture is read by its
// colours:
// - alpha 0, or the colour unpack gave transparent pixels (entry 0 of its palette),
//   is index 0;
// - every other colour must be that of an entry 1 to 255 of the sprite's palette (the
//   lowest such entry when several hold it), or, with `nearest`, takes the nearest
//   entry of the colour set (a pixel of alpha below 128 then becomes 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/video/image_png.h"
#include "pictures/game_palette.h"

namespace pictures {

struct ColourRule {
  // The palette unpack wrote the pictures with; empty when the description records none
  // (then an indexed picture is taken by its indices, whatever its palette).
  const std::vector<host::Colour>& recorded;
  // The sprite's palette, which colours are matched against; empty when there is none.
  const std::vector<host::Colour>& palette;
  bool nearest = false;
  ColourSet colours = ColourSet::kSafe;
};

struct PictureIndices {
  host::IndexedImage image;  // the indices; no palette
  bool byColour = false;
  int64_t nearestPixels = 0;  // pixels that took the nearest entry
  int64_t nearestColours = 0;
};

// The indices of the decoded picture (its pixels are moved out). BadInput
// "NAME: ..." for a picture read by colour without a palette, and for colours that
// match no entry without `nearest`: each named with its pixel count and first pixel
// (x, y from the top left), the most used first.
PictureIndices IndicesOf(host::PngPicture& png, const ColourRule& rule, const std::string& name);

// "#rrggbb", and back (false for any other text).
std::string ColourText(const host::Colour& colour);
bool ParseColourText(const std::string& text, host::Colour& colour);

// The palette that unpack writes the pictures with: the given one, with entry 0 (the
// colour of transparent pixels, never drawn) made a colour that no other entry holds,
// so that a picture saved without transparency still tells its transparent pixels.
std::vector<host::Colour> PaletteForPictures(std::vector<host::Colour> palette);

}  // namespace pictures
