// Indexed images as PNG files: pictures of any size survive a write and a read with
// their indices, palette and transparent index; other kinds of PNG read as RGBA; a
// damaged or oversized file is refused with a reason.
#include "host/video/image_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "support/png_file.h"
#include "support/run_program.h"

namespace {

using testing_support::ScratchDir;

// Index values wrap at 256, so a picture of more than a few pixels uses widely spread indices:
// pixel (20, 10) gives 140 + 130 = 270, stored as 14. Pixel (0, 0) is always index 0, which the
// alpha check in the round-trip test relies on.
host::IndexedImage Pattern(int32_t w, int32_t h) {
  host::IndexedImage image(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) image.At(x, y) = static_cast<uint8_t>(x * 7 + y * 13);
  // Red equals the index, so no two of the 256 entries are alike and a shifted or reordered
  // palette cannot compare equal.
  for (int i = 0; i < 256; ++i)
    image.palette.push_back(
        {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)});
  return image;
}

// Returns a value, so it can use only EXPECT: after a failed decode the test goes on with whatever
// the picture holds. Callers therefore assert on the result before they index into it.
host::PngPicture Decode(const std::vector<uint8_t>& bytes, int32_t maxSide = 32767) {
  host::PngPicture picture;
  std::string error;
  EXPECT_TRUE(host::DecodePng(bytes, maxSide, picture, error)) << error;
  return picture;
}

TEST(ImagePng, IndexedPicturesOfAnySizeSurviveAWriteAndARead) {
  struct Case {
    int32_t w, h;
    // Empty means no transparent index, which must stay distinct from index 0; the cases hold
    // both.
    std::optional<uint8_t> transparent;
  };
  for (const Case& c :
       std::vector<Case>{{1, 1, {}}, {3, 700, 0}, {700, 3, 5}, {320, 200, {}}, {257, 129, 255}}) {
    host::IndexedImage image = Pattern(c.w, c.h);
    image.transparent = c.transparent;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::EncodePng(image, bytes));
    const host::PngPicture back = Decode(bytes);
    ASSERT_TRUE(back.indexed);
    EXPECT_EQ(back.bitDepth, 8);
    EXPECT_EQ(back.image.width, c.w);
    EXPECT_EQ(back.image.height, c.h);
    EXPECT_EQ(back.image.pixels, image.pixels) << c.w << "x" << c.h;
    EXPECT_EQ(back.image.palette, image.palette);
    EXPECT_EQ(back.image.transparent, c.transparent);
    // Row 0 is the top row: the RGBA form has the top-left pixel first.
    const auto rgba = host::RgbaPixels(back);
    // Four bytes a pixel; asserted because the next lines read bytes 0 to 3.
    ASSERT_EQ(rgba.size(), image.pixels.size() * 4);
    EXPECT_EQ(rgba[0], image.palette[image.At(0, 0)][0]);
    // An empty optional never equals a value, so the opaque cases expect 255. The top-left index
    // is 0, so of the cases with a transparent index only 3 x 700, where it is 0, expects alpha 0;
    // 5 and 255 leave this pixel opaque.
    EXPECT_EQ(rgba[3], c.transparent == image.At(0, 0) ? 0 : 255);
  }
}

TEST(ImagePng, AShortPaletteIsFilledWithBlackAndEmptyPicturesAreRefused) {
  host::IndexedImage image(2, 1);
  // Index 200 lies far beyond the single palette entry set below, so it must come back unchanged
  // and find black in the filled palette.
  image.pixels = {0, 200};
  image.palette = {{10, 20, 30}};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::EncodePng(image, bytes));
  const host::PngPicture back = Decode(bytes);
  ASSERT_EQ(back.image.palette.size(), 256u);
  EXPECT_EQ(back.image.palette[0], (host::Colour{10, 20, 30}));
  EXPECT_EQ(back.image.palette[200], (host::Colour{0, 0, 0}));
  EXPECT_EQ(back.image.pixels, image.pixels);
  EXPECT_FALSE(host::EncodePng(host::IndexedImage(0, 5), bytes));
  host::IndexedImage wrong(3, 3);
  // Eight indices for a picture of nine pixels: the size of the buffer must match width times
  // height.
  wrong.pixels.pop_back();
  EXPECT_FALSE(host::EncodePng(wrong, bytes));
}

// Encodes through libpng's simplified API. The pixels must be packed without gaps, since a row
// stride of 0 makes libpng work it out from the width and format.
std::vector<uint8_t> SimplePng(uint32_t w, uint32_t h, uint32_t format,
                               const std::vector<uint8_t>& px) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = format;
  png_alloc_size_t size = 0;
  // With no buffer, this call only reports in size how many bytes are needed; the second call
  // fills the buffer and sets size to the bytes written.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST(ImagePng, OtherKindsOfPngReadAsRgba) {
  struct Case {
    uint32_t format;
    std::vector<uint8_t> pixels;  // 2 x 1
    std::vector<uint8_t> rgba;
  };
  const std::vector<Case> cases = {
      {PNG_FORMAT_GRAY, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
      {PNG_FORMAT_GA, {50, 0, 60, 255}, {50, 50, 50, 0, 60, 60, 60, 255}},
      {PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
      {PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    const host::PngPicture back = Decode(SimplePng(2, 1, c.format, c.pixels));
    EXPECT_FALSE(back.indexed);
    EXPECT_EQ(back.image.width, 2);
    EXPECT_EQ(back.rgba, c.rgba) << c.format;
    EXPECT_EQ(host::RgbaPixels(back), c.rgba);
  }
}

// Drawn pictures come as 32-bit words 0x00RRGGBB, rows a stride apart that may be wider
// than the row; the file holds their RGB, top row first.
TEST(ImagePng, ThirtyTwoBitPixelsAreWrittenAsRgb) {
  struct Case {
    int32_t w, h;
    size_t stride;  // in words
  };
  for (const Case& c : std::vector<Case>{{1, 1, 1}, {3, 2, 5}, {300, 17, 300}}) {
    std::vector<uint32_t> words(c.stride * static_cast<size_t>(c.h), 0xdeadbeef);
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        const uint8_t r = static_cast<uint8_t>(x), g = static_cast<uint8_t>(y * 3),
                      b = static_cast<uint8_t>(200 - x);
        words[static_cast<size_t>(y) * c.stride + static_cast<size_t>(x)] =
            0xaa000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        rgba.insert(rgba.end(), {r, g, b, 255});
      }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::EncodeXrgbPng(c.w, c.h, reinterpret_cast<const uint8_t*>(words.data()),
                                    c.stride * 4, bytes));
    const host::PngPicture back = Decode(bytes);
    EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(back.image.width, c.w);
    EXPECT_EQ(back.image.height, c.h);
    EXPECT_EQ(back.rgba, rgba) << c.w << "x" << c.h;
  }
  std::vector<uint8_t> bytes;
  const uint32_t word = 0;
  EXPECT_FALSE(host::EncodeXrgbPng(0, 1, reinterpret_cast<const uint8_t*>(&word), 4, bytes));
  EXPECT_FALSE(host::EncodeXrgbPng(2, 1, reinterpret_cast<const uint8_t*>(&word), 4, bytes));
}

// A PNG written with libpng's own calls, its rows as stored (packed below 8 bits; none
// given: rows of zero), indexed pictures with a palette of `entries` black colours.
std::vector<uint8_t> LibpngPng(uint32_t w, uint32_t h, int depth, int colourType, int interlace,
                               std::vector<std::vector<png_byte>> rows = {}, int entries = 16) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), d, d + n);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, w, h, depth, colourType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(static_cast<size_t>(entries));
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), entries);
  png_write_info(png, info);
  if (rows.empty()) rows.assign(h, std::vector<png_byte>(png_get_rowbytes(png, info), 0));
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(ImagePng, IndicesOfLowBitDepthsAreWidenedToBytes) {
  const host::PngPicture back = Decode(
      LibpngPng(3, 2, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, {{0x12, 0x30}, {0xFE, 0xD0}}));
  ASSERT_TRUE(back.indexed);
  EXPECT_EQ(back.bitDepth, 4);
  EXPECT_EQ(back.image.pixels, (std::vector<uint8_t>{1, 2, 3, 15, 14, 13}));
}

TEST(ImagePng, PicturesPackedTightlyAreTakenAndSizesTheirDataCannotHoldAreNot) {
  // Rows of zeros, near the thousand to one that deflate reaches, interlaced or not:
  // taken.
  for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
    const std::vector<uint8_t> tight = LibpngPng(3000, 3000, 8, PNG_COLOR_TYPE_PALETTE, interlace);
    EXPECT_GT(size_t{3000} * 3000 / tight.size(), 900u) << "not packed tightly: " << tight.size();
    const host::PngPicture back = Decode(tight);
    EXPECT_EQ(back.image.pixels.size(), size_t{3000} * 3000) << interlace;
  }
  // A few bytes that declare 4 GiB of pixels: refused before anything is allocated.
  const std::vector<uint8_t> claim = testing_support::PngDeclaring(32767, 32767);
  EXPECT_LT(claim.size(), 100u);
  host::PngPicture picture;
  std::string error;
  EXPECT_FALSE(host::DecodePng(claim, 32767, picture, error));
  EXPECT_EQ(error,
            "the picture declares 32767 x 32767 pixels, more than its 13 bytes of image data can "
            "hold");
  EXPECT_TRUE(picture.rgba.empty());
}

TEST(ImagePng, DamagedAndOversizedFilesAreRefusedWithAReason) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(host::EncodePng(Pattern(40, 30), good));
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    int32_t maxSide;
    // Empty where the wording is left open; the test then asks only for some message.
    std::string reason;
  };
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> flipped = good;
  // Inverting all the bits guarantees that the byte really changes, whatever it was.
  flipped[good.size() / 2] ^= 0xFF;
  const std::vector<Case> cases = {
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 100, "not a PNG file"},
      {"empty", {}, 100, "not a PNG file"},
      {"cut", cut, 100, ""},
      {"damaged", flipped, 100, ""},
      {"wide", good, 39, "the picture is 40 x 30 pixels, more than 39 either way"},
  };
  for (const Case& c : cases) {
    host::PngPicture picture;
    std::string error;
    EXPECT_FALSE(host::DecodePng(c.bytes, c.maxSide, picture, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    if (!c.reason.empty()) {
      EXPECT_EQ(error, c.reason) << c.what;
    }
    // A refusal must leave no partly decoded pixels, even when the file fails halfway through as
    // in the cut case.
    EXPECT_TRUE(picture.image.pixels.empty() && picture.rgba.empty()) << c.what;
  }
}

TEST(ImagePng, AFileThatCannotBeWrittenLeavesTheTargetAsItWas) {
  ScratchDir dir;
  const std::string target = dir / "cell.png";
  testing_support::WriteText(target, "old");
  // A picture without pixels cannot be encoded, and the failure must come without touching the
  // existing file.
  EXPECT_FALSE(
      host::WritePngFile(host::IndexedImage(0, 0), target, host::ReplacingFile::Flush::kNoFlush));
  EXPECT_EQ(testing_support::ReadText(target), "old");
  EXPECT_FALSE(host::WritePngFile(Pattern(2, 2), dir / "missing/cell.png",
                                  host::ReplacingFile::Flush::kNoFlush));
  // The same target now accepts a valid picture and loses its old content, so the refusal above
  // was due to the picture and not the path.
  ASSERT_TRUE(host::WritePngFile(Pattern(2, 2), target, host::ReplacingFile::Flush::kNoFlush));
  EXPECT_EQ(Decode(testing_support::ReadBytes(target)).image.pixels, Pattern(2, 2).pixels);
}

}  // namespace
