#include "sprite/cell_decode.h"

#include <gtest/gtest.h>

#include <map>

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
  EXPECT_EQ(g.px, (std::map<std::pair<int, int>, int>{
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
    int32_t cell =
        w.AddCompressedCell(2, 4, {{130, 2, 7, 8}, {0, 128, 1, 9}}, fromHeader, fromHeader ? 0 : 500);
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

}  // namespace
