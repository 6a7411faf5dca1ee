#include "sprite/cell_decode.h"

#include <gtest/gtest.h>

#include <map>

#include "sprite/frame_walk.h"
#include "tools/samples/wax_writer.h"

namespace {

struct Grid : sprite::PixelSink {
  std::map<std::pair<int, int>, int> px;  // (column, row) -> colour
  void Plot(int32_t c, int32_t r, uint8_t colour) override {
    EXPECT_TRUE(px.emplace(std::make_pair(c, r), colour).second) << "plotted twice";
    px[{c, r}] = colour;
  }
};

TEST(CellDecode, RawCellIsColumnsFromTheBottomUp) {
  std::vector<uint8_t> body = {1, 2, 3, 4, 5, 6};
  Grid g;
  sprite::DecodeRawCell(body, 3, 2, g);
  // Bottom row 1 3 5, top row 2 4 6.
  EXPECT_EQ(g.px,
            (std::map<std::pair<int, int>, int>{
                {{0, 0}, 1}, {{1, 0}, 3}, {{2, 0}, 5}, {{0, 1}, 2}, {{1, 1}, 4}, {{2, 1}, 6}}));
  Grid cut;
  sprite::DecodeRawCell(host::ByteView(body.data(), 3), 3, 2, cut);  // body cut short
  EXPECT_EQ(cut.px.size(), 3u);
}

TEST(CellDecode, CompressedRunsInBothSizeConventions) {
  for (bool fromHeader : {false, true}) {
    samples::WaxWriter w;
    // Column 0: two transparent rows, then 7 and 8. Column 1: a zero control byte,
    // a 128 (both change nothing), then one literal.
    int32_t cell = w.AddCompressedCell(2, 4, {{130, 2, 7, 8}, {0, 128, 1, 9}}, fromHeader,
                                       fromHeader ? 0 : 500);
    w.AddBytes({3, 42, 42, 42});  // what follows the cell must never be drawn
    Grid g;
    ASSERT_TRUE(sprite::DecodeCellAt(w.Bytes(), cell, g));
    EXPECT_EQ(g.px, (std::map<std::pair<int, int>, int>{{{0, 2}, 7}, {{0, 3}, 8}, {{1, 0}, 9}}))
        << fromHeader;
  }
}

TEST(CellDecode, HostileCellsStayInsideTheirBytes) {
  struct Case {
    const char* what;
    std::array<int32_t, 6> header;
    std::vector<uint8_t> body;
  };
  std::vector<uint8_t> table(8, 0);
  host::StoreU32(table.data() + 4, 0x7ffffff0u);  // column 1 starts far away
  std::vector<uint8_t> lit = table;
  lit.insert(lit.end(), {127, 1, 2});  // a literal run longer than the data
  std::vector<Case> cases = {
      {"huge size", {2, 4, 1, 0x7fffffff, 0, 0}, lit},
      {"negative size", {2, 4, 1, -5, 0, 0}, lit},
      {"huge width", {0x40000000, 4, 1, 100, 0, 0}, lit},
      {"negative height", {2, -4, 1, 100, 0, 0}, lit},
      {"raw overflow", {0x10000, 0x10000, 0, 0, 0, 0}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    samples::WaxWriter w;
    int32_t cell = w.AddCellHeader(c.header, c.body);
    Grid g;
    sprite::DecodeCellAt(w.Bytes(), cell, g);
    for (const auto& [pos, colour] : g.px) {
      EXPECT_GE(pos.second, 0) << c.what;
      EXPECT_LT(pos.second, std::max(c.header[1], 0)) << c.what;
    }
  }
  samples::WaxWriter w;
  Grid g;
  EXPECT_FALSE(sprite::DecodeCellAt(w.Bytes(), w.AddCellHeader({1, 1, 2, 0, 0, 0}, {5}), g));
}

struct Counter : sprite::PixelSink {
  int64_t plots = 0;
  void Plot(int32_t, int32_t, uint8_t) override { ++plots; }
};

// Rows at or above the height lie outside the cell: a literal run that goes on past the
// top, or one that starts above it after a skip, reports none of them.
TEST(CellDecode, RowsAboveTheHeightAreNeverReported) {
  struct Case {
    const char* what;
    int32_t height;
    std::vector<uint8_t> column;
    std::map<std::pair<int, int>, int> expected;
  };
  std::vector<Case> cases = {
      {"literal past the top", 2, {3, 7, 8, 9}, {{{0, 0}, 7}, {{0, 1}, 8}}},
      {"skip, then past the top", 3, {130, 2, 5, 6}, {{{0, 2}, 5}}},
      {"skip beyond the top", 2, {133, 1, 4}, {}},
      {"two runs, the second cut",
       3,
       {2, 1, 2, 4, 3, 4, 5, 6},
       {{{0, 0}, 1}, {{0, 1}, 2}, {{0, 2}, 3}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> table(4, 0);
    Grid g;
    sprite::DecodeCompressedColumns(table, c.column, static_cast<int64_t>(c.column.size()), 1,
                                    c.height, g);
    EXPECT_EQ(g.px, c.expected) << c.what;
  }
}

// A frame walk may visit 32768 frames, all showing the same few cells, and a cell header
// may claim hundreds of millions of pixels. Decoding every distinct cell once costs at
// most the bytes that are there, not the frames times the claim.
TEST(CellDecode, WalkAndDecodeFollowTheFileNotWhatItClaims) {
  samples::WaxWriter w;
  const int32_t frameA = w.AddFrame(0), frameB = w.AddFrame(0);
  std::array<int32_t, 32> frames;
  for (int f = 0; f < 32; ++f) frames[f] = f % 2 ? frameB : frameA;
  std::array<int32_t, 32> seqs;
  for (int s = 0; s < 32; ++s) seqs[s] = w.AddSeq(frames);
  const int32_t wax = w.AddWax(seqs);
  for (int a = 0; a < 32; ++a) w.SetAction(a, wax);
  const int32_t cellA =
      w.AddCellHeader({202089143, 6397952, 0, 0, 0, 0}, std::vector<uint8_t>(700, 3));
  const int32_t cellB =
      w.AddCellHeader({6397952, 202089143, 0, 0, 0, 0}, std::vector<uint8_t>(300, 4));
  w.Patch(frameA + 12, cellA);
  w.Patch(frameB + 12, cellB);
  const std::vector<uint8_t>& file = w.Bytes();

  auto walk = sprite::ListFrames(file);
  ASSERT_FALSE(walk.outside);
  EXPECT_EQ(walk.frames.size(), 32768u);
  auto cells = sprite::DistinctCells(walk);
  EXPECT_EQ(cells, (std::vector<int32_t>{cellA, cellB}));
  Counter total;
  for (int32_t pCell : cells) {
    Counter one;
    ASSERT_TRUE(sprite::DecodeCellAt(file, pCell, one));
    // Every byte from the body's start to the end of the file, and no more.
    EXPECT_EQ(one.plots, static_cast<int64_t>(file.size()) - pCell - 24);
    total.plots += one.plots;
  }
  EXPECT_LE(total.plots, 2 * static_cast<int64_t>(file.size()));
}

// A damaged compressed cell whose column offsets go back and forth makes every column
// start inside the same long run of bytes. The decoder's steps stay within the data's
// size plus 2 × (height + 1) a column, whatever the offsets say.
TEST(CellDecode, ColumnsThatReadTheSameBytesAgainCostLittle) {
  struct Case {
    const char* what;
    uint8_t filler;  // the bytes of the shared run
    int32_t height;
  };
  const int32_t width = 4000;
  const int64_t length = 40000;
  for (const Case& c : {Case{"empty controls", 0, 1}, Case{"empty skips", 128, 2},
                        Case{"one-row skips", 129, 3}, Case{"literals", 1, 2}}) {
    std::vector<uint8_t> table;
    for (int i = 0; i < width; ++i) host::PutI32(table, i % 2 ? static_cast<int32_t>(length) : 0);
    std::vector<uint8_t> data(length, c.filler);
    Counter sink;
    int64_t steps = sprite::DecodeCompressedColumns(table, data, length, width, c.height, sink);
    EXPECT_LE(steps, length + 2 * int64_t{width} * (c.height + 1)) << c.what;
    EXPECT_LE(sink.plots, int64_t{width} * c.height) << c.what;
  }
}

}  // namespace
