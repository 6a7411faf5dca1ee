// The cell encoder: what it writes byte for byte for small columns, and that every
// cell it writes decodes through the one decoder to exactly the pixels it was given.
#include "sprite/cell_encode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "sprite/cell_decode.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(CellEncode, ColumnsBecomeTransparentAndLiteralRunsOfAtMost127) {
  struct Case {
    std::string what;
    Bytes pixels, encoded;
  };
  // A control byte below 128 is a count of literal pixels; one above it is 128 plus a count of
  // transparent rows. So 300 transparent rows become 255, 255 and 174, for 127 + 127 + 46.
  std::vector<Case> cases = {
      {"empty", {}, {}},
      {"two transparent rows under two pixels", {0, 0, 7, 8}, {130, 2, 7, 8}},
      {"pixels then transparent", {5, 0}, {1, 5, 129}},
      {"127 transparent rows", Bytes(127, 0), {255}},
      {"128 transparent rows", Bytes(128, 0), {255, 129}},
      {"300 transparent rows", Bytes(300, 0), {255, 255, 128 + 46}},
  };
  Bytes literal(130, 9);
  Bytes expected = {127};
  expected.insert(expected.end(), 127, 9);
  expected.insert(expected.end(), {3, 9, 9, 9});
  cases.push_back({"130 pixels", literal, expected});
  for (const Case& c : cases) EXPECT_EQ(sprite::EncodeColumn(c.pixels), c.encoded) << c.what;
}

// A pixel plotted as 0 and one never plotted look the same in pixels, so plotted counts the calls
// separately.
struct Collect : sprite::PixelSink {
  int32_t width, height;
  Bytes pixels;  // body order; 0 where nothing was plotted
  int plotted = 0;
  Collect(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  void Plot(int32_t column, int32_t row, uint8_t colour) override {
    ASSERT_TRUE(column >= 0 && column < width && row >= 0 && row < height);
    pixels[static_cast<size_t>(column) * height + row] = colour;
    ++plotted;
  }
};

// The fixed seed gives the same picture on each run. Non-zero values come from 1 + rng() % 255,
// which is 1..255, so zeroPercent alone decides which pixels are 0.
Bytes Picture(int32_t w, int32_t h, uint32_t seed, int zeroPercent) {
  std::mt19937 rng(seed);
  Bytes px(static_cast<size_t>(w) * h);
  for (auto& p : px)
    p = static_cast<int>(rng() % 100) < zeroPercent ? 0 : static_cast<uint8_t>(1 + rng() % 255);
  return px;
}

TEST(CellEncode, EveryCellDecodesToExactlyItsPixels) {
  struct Case {
    int32_t w, h;
    int zeroPercent;
  };
  const std::vector<Case> cases = {{1, 1, 0},   {1, 1, 100},  {3, 2, 50},     {40, 300, 90},
                                   {300, 2, 0}, {17, 260, 5}, {8, 1000, 100}, {64, 64, 30}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    for (int32_t compression : {0, 1}) {
      const Bytes px = Picture(c.w, c.h, seed++, c.zeroPercent);
      const Bytes cell = sprite::EncodeCell({c.w, c.h, compression, 0, 7, 9}, px);
      ASSERT_FALSE(cell.empty());
      const host::ByteView view(cell);
      auto header = sprite::ReadCell(view, 0);
      ASSERT_TRUE(header);
      EXPECT_EQ(header->width, c.w);
      EXPECT_EQ(header->height, c.h);
      EXPECT_EQ(header->compression, compression);
      EXPECT_EQ(header->aOffsets, 7);
      EXPECT_EQ(header->pad1, 9);
      if (compression == 1) {
        // The game's convention: the table counts from the header, size is the whole cell.
        EXPECT_EQ(header->size, static_cast<int32_t>(cell.size()));
        // The header takes 24 bytes and the table 4 bytes a column: with width 3, column 0 begins
        // at 24 + 12 = 36.
        EXPECT_EQ(view.I32(24), 24 + 4 * c.w);
      } else {
        EXPECT_EQ(cell.size(), 24 + px.size());
      }
      Collect sink(c.w, c.h);
      ASSERT_TRUE(sprite::DecodeCellAt(view, 0, sink));
      EXPECT_EQ(sink.pixels, px) << c.w << "x" << c.h << " compression " << compression;
      // A raw cell also reports its zero pixels, so the count must cover the whole area.
      // Compressed cells skip transparent rows, so no such count is expected of them.
      if (compression == 0) {
        EXPECT_EQ(sink.plotted, c.w * c.h);
      }
    }
  }
}

TEST(CellEncode, EachColumnEndsWhereTheNextBegins) {
  // Every column decodes to exactly its height, also read on its own from the table.
  const int32_t w = 5, h = 140;
  const Bytes px = Picture(w, h, 77, 60);
  const Bytes cell = sprite::EncodeCell({w, h, 1, 0, 0, 0}, px);
  const host::ByteView view(cell);
  for (int32_t col = 0; col < w; ++col) {
    const int64_t start = *view.I32(24 + 4 * col);
    // The last column has no following table entry, so the end of the cell closes it.
    const int64_t end =
        col + 1 < w ? *view.I32(24 + 4 * (col + 1)) : static_cast<int64_t>(cell.size());
    int64_t rows = 0;
    // Walks the runs of one column without the decoder. A literal run moves pos past its pixels as
    // well; a transparent run is its control byte alone.
    for (int64_t pos = start; pos < end;) {
      const uint8_t control = cell[pos++];
      // Controls 0 and 128 stand for runs of no rows, which the encoder must not emit.
      ASSERT_NE(control, 0);
      ASSERT_NE(control, 128);
      if (control < 128) {
        rows += control;
        pos += control;
      } else {
        rows += control - 128;
      }
      ASSERT_LE(pos, end);
    }
    EXPECT_EQ(rows, h) << "column " << col;
  }
}

TEST(CellEncode, NothingIsWrittenForFieldsThatDoNotMatchThePixels) {
  const Bytes six(6, 1);
  // In turn: 9 pixels claimed for 6, a compression of 2, and negative sizes whose product is still
  // 6. The last shows that comparing the product with the pixel count is not enough.
  EXPECT_TRUE(sprite::EncodeCell({3, 3, 1, 0, 0, 0}, six).empty());
  EXPECT_TRUE(sprite::EncodeCell({3, 2, 2, 0, 0, 0}, six).empty());
  EXPECT_TRUE(sprite::EncodeCell({-3, -2, 0, 0, 0, 0}, six).empty());
  // An empty picture is valid and gives the bare 24-byte header.
  EXPECT_EQ(sprite::EncodeCell({0, 0, 1, 0, 0, 0}, {}).size(), 24u);
}

}  // namespace
