// PNG files through libpng, for pictures of any size. Writing gives an 8-bit indexed
// PNG (PLTE of 256 entries, tRNS when an index is transparent); reading keeps the
// indices of an indexed PNG and turns every other kind into 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/replace_file.h"
#include "host/video/indexed_image.h"

namespace host {

// The PNG bytes of the image; false when libpng gives up (a width or height of 0, or
// more pixels than libpng takes). Palettes shorter than 256 entries are filled with
// black, so that every index has a colour.
bool EncodePng(const IndexedImage& image, std::vector<uint8_t>& out);

// Encodes the image and writes it through a ReplacingFile at the host path; the
// system's reason when it cannot be written (std::errc::invalid_argument when it cannot
// be encoded). The target is unchanged then.
FileResult WritePngFile(const IndexedImage& image, const std::string& hostPath,
                        ReplacingFile::Flush flush);

// A decoded PNG. indexed is true for a colour-type-3 PNG: image holds its indices as
// stored (bit depths below 8 widened to a byte per pixel), its palette and, when its
// tRNS marks exactly one index fully transparent and the rest opaque, that index.
// Otherwise rgba holds 4 bytes per pixel, row by row, and image only the size.
struct PngPicture {
  IndexedImage image;
  bool indexed = false;
  // An indexed picture's tRNS: the alpha of the first entries (the rest are opaque).
  std::vector<uint8_t> paletteAlpha;
  int bitDepth = 0;    // as stored
  int colourType = 0;  // as stored: 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
  std::vector<uint8_t> rgba;
};

// Decodes PNG bytes. A picture wider or taller than maxSide, or whose rows need more
// bytes than its compressed image data can inflate to, is refused before its pixels are
// allocated. On failure, error says why ("not a PNG file", "the picture is 40000 x 10
// pixels, more than 32767 either way", "the picture declares 32767 x 32767 pixels, more
// than its 13 bytes of image data can hold", "not enough memory for a picture of ...",
// libpng's own message for a damaged file).
bool DecodePng(const ByteView& bytes, int32_t maxSide, PngPicture& out, std::string& error);

// Every pixel of the picture as 8-bit RGBA, whichever form it was decoded in (an index
// without a palette entry is opaque black).
std::vector<uint8_t> RgbaPixels(const PngPicture& picture);

// An 8-bit RGB PNG (3 bytes per pixel, row by row), for sheets of many pictures.
bool EncodeRgbPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                  std::vector<uint8_t>& out);

// An 8-bit RGB PNG of 32-bit pixels as cairo's RGB24 surfaces hold them (0x00RRGGBB in
// the machine's byte order, rows stride bytes apart), for drawn pictures: written without
// row filters and with fast compression, which for a picture of flat areas and thin
// lines gives a file as small as the default settings do in a fifth of the time.
bool EncodeXrgbPng(int32_t width, int32_t height, const uint8_t* pixels, size_t stride,
                   std::vector<uint8_t>& out);

}  // namespace host
