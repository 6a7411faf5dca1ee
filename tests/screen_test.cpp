#include "host/video/screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

namespace {

using host::Screen;

// Screens are 64 kB: keep them off the stack.
std::unique_ptr<Screen> Blank(uint8_t colour = 0) {
  auto s = std::make_unique<Screen>();
  s->pixels.fill(colour);
  return s;
}

int CountColour(const Screen& s, uint8_t colour) {
  int n = 0;
  for (uint8_t p : s.pixels) n += p == colour;
  return n;
}

TEST(Palette, LevelsExpandToEightBits) {
  const struct {
    int level, shown;
  } cases[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {63, 255}, {64, 0}, {255, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(host::ExpandLevel(static_cast<uint8_t>(c.level)), c.shown) << c.level;
}

TEST(Palette, RangeKeepsLowSixBitsAndOnlyTheBytesGiven) {
  auto s = Blank();
  s->dac.fill(9);
  const uint8_t rgb[] = {63, 64, 255, 1, 2, 3, 40};  // two entries and one byte of a third
  host::SetPaletteRange(*s, 10, 20, rgb, sizeof rgb);
  EXPECT_EQ(s->dac[30], 63);
  EXPECT_EQ(s->dac[31], 0);
  EXPECT_EQ(s->dac[32], 63);
  EXPECT_EQ(s->dac[33], 1);
  EXPECT_EQ(s->dac[35], 3);
  EXPECT_EQ(s->dac[36], 40);
  EXPECT_EQ(s->dac[37], 9);  // its green and blue were not given
  EXPECT_EQ(s->dac[29], 9);  // entry 9 untouched
  EXPECT_EQ(s->dac[39], 9);  // entry 13 untouched
}

TEST(Palette, EntriesOutsideTheDacAreSkipped) {
  auto s = Blank();
  std::vector<uint8_t> rgb(3 * 6, 7);
  host::SetPaletteRange(*s, -2, 3, rgb.data(), rgb.size());  // -2, -1 lie outside
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s->dac[i], 7) << i;
  EXPECT_EQ(s->dac[12], 0);
  host::SetPaletteRange(*s, 254, 300, rgb.data(), rgb.size());
  EXPECT_EQ(s->dac[767], 7);
  host::SetPaletteRange(*s, 100, 99, rgb.data(), rgb.size());  // empty range
  EXPECT_EQ(s->dac[300], 0);
}

TEST(Plot, ClipsToTheScreen) {
  auto s = Blank();
  const struct {
    int32_t x, y;
    bool drawn;
  } cases[] = {{0, 0, true},
               {319, 0, true},
               {0, 199, true},
               {319, 199, true},
               {-1, 0, false},
               {320, 0, false},
               {0, -1, false},
               {0, 200, false},
               {INT32_MIN, 5, false},
               {5, INT32_MAX, false},
               {INT32_MAX, INT32_MAX, false}};
  int expected = 0;
  for (const auto& c : cases) {
    host::PlotPixel(*s, c.x, c.y, 5);
    expected += c.drawn;
    EXPECT_EQ(CountColour(*s, 5), expected) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(s->At(c.x, c.y), 5);
    }
  }
}

TEST(Box, CornersInEitherOrderAreInclusive) {
  const int32_t corners[4][4] = {
      {10, 20, 14, 22}, {14, 22, 10, 20}, {14, 20, 10, 22}, {10, 22, 14, 20}};
  for (const auto& c : corners) {
    auto s = Blank();
    host::FilledBox(*s, 1, 3, c[0], c[1], c[2], c[3]);
    EXPECT_EQ(CountColour(*s, 3), 5 * 3);
    EXPECT_EQ(s->At(10, 20), 3);
    EXPECT_EQ(s->At(14, 22), 3);
    EXPECT_EQ(s->At(15, 22), 0);
    EXPECT_EQ(s->At(10, 23), 0);
  }
}

TEST(Box, ClipsAtEveryEdge) {
  auto s = Blank();
  host::FilledBox(*s, 1, 4, 0, 0, 639, 479);  // the players' way of clearing the screen
  EXPECT_EQ(CountColour(*s, 4), 320 * 200);
  s = Blank();
  host::FilledBox(*s, 1, 4, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(CountColour(*s, 4), 320 * 200);
  s = Blank();
  host::FilledBox(*s, 1, 4, -5, 198, 1, 400);  // bottom-left corner
  EXPECT_EQ(CountColour(*s, 4), 2 * 2);
  EXPECT_EQ(s->At(0, 199), 4);
  EXPECT_EQ(s->At(1, 198), 4);
  s = Blank();
  host::FilledBox(*s, 1, 4, 320, 0, 400, 199);  // wholly right of the screen
  host::FilledBox(*s, 1, 4, -10, -10, -1, -1);  // wholly above and left
  EXPECT_EQ(CountColour(*s, 4), 0);
}

TEST(Fill, WholeScreen) {
  auto s = Blank(3);
  host::FillScreen(*s, 0);
  EXPECT_EQ(CountColour(*s, 0), 320 * 200);
}

// A block in the kit's layout: width - 1, height - 1, then bytes packed low byte first.
std::vector<uint16_t> Block(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint16_t> w = {static_cast<uint16_t>(width - 1), static_cast<uint16_t>(height - 1)};
  for (size_t i = 0; i < pixels.size(); i += 2)
    w.push_back(
        static_cast<uint16_t>(pixels[i] | (i + 1 < pixels.size() ? pixels[i + 1] << 8 : 0)));
  return w;
}

TEST(Block, RowsFromTheTopLowByteFirstColourZeroCopied) {
  auto s = Blank(9);
  auto b = Block(3, 2, {1, 2, 3, 4, 0, 6});
  host::PutBlock(*s, 1, 100, 50, b.data(), b.size());
  EXPECT_EQ(s->At(100, 50), 1);
  EXPECT_EQ(s->At(101, 50), 2);
  EXPECT_EQ(s->At(102, 50), 3);
  EXPECT_EQ(s->At(100, 51), 4);
  EXPECT_EQ(s->At(101, 51), 0);  // nothing is transparent
  EXPECT_EQ(s->At(102, 51), 6);
  EXPECT_EQ(CountColour(*s, 9), 320 * 200 - 6);
}

TEST(Block, ClipsAtTheCorners) {
  std::vector<uint8_t> px(16);
  for (int i = 0; i < 16; ++i) px[i] = static_cast<uint8_t>(10 + i);
  const auto b = Block(4, 4, px);
  const struct {
    int32_t x, y;
    int sx, sy;  // the screen corner pixel
    int colour;  // the block pixel found there
  } cases[] = {{-2, -3, 0, 0, 10 + 3 * 4 + 2},
               {318, -1, 319, 0, 10 + 1 * 4 + 1},
               {-3, 198, 0, 199, 10 + 1 * 4 + 3},
               {317, 197, 319, 199, 10 + 2 * 4 + 2}};
  for (const auto& c : cases) {
    auto s = Blank();
    host::PutBlock(*s, 1, c.x, c.y, b.data(), b.size());
    EXPECT_EQ(s->At(c.sx, c.sy), c.colour) << c.x << "," << c.y;
  }
  auto s = Blank();
  host::PutBlock(*s, 1, INT32_MIN, INT32_MAX, b.data(), b.size());
  host::PutBlock(*s, 1, INT32_MAX, 0, b.data(), b.size());
  EXPECT_EQ(CountColour(*s, 0), 320 * 200);
}

TEST(Block, LargerThanItsBufferDrawsOnlyThePixelsPresent) {
  auto s = Blank(9);
  auto b = Block(10, 10, {1, 2, 3, 4, 5});  // 100 pixels claimed, 6 bytes present
  host::PutBlock(*s, 1, 0, 0, b.data(), b.size());
  EXPECT_EQ(s->At(4, 0), 5);
  EXPECT_EQ(s->At(5, 0), 0);  // the high byte of the last word
  EXPECT_EQ(s->At(6, 0), 9);
  EXPECT_EQ(s->At(0, 1), 9);
  EXPECT_EQ(CountColour(*s, 9), 320 * 200 - 6);

  // A whole row beyond the buffer, and the block clipped on its left.
  s = Blank(9);
  b = Block(3, 5, {1, 2, 3, 4, 5, 6, 7});  // rows 0 and 1 and one pixel of row 2
  host::PutBlock(*s, 1, -1, 0, b.data(), b.size());
  EXPECT_EQ(s->At(0, 0), 2);
  EXPECT_EQ(s->At(1, 1), 6);
  EXPECT_EQ(s->At(0, 2), 0);  // pixel 7 of the padded last word: (8 - 1) = byte 8 -> 0
  EXPECT_EQ(s->At(0, 3), 9);

  // The widest block the header can state, with one word of pixels.
  s = Blank(9);
  const uint16_t wide[] = {0xFFFF, 0xFFFF, 0x0201};
  host::PutBlock(*s, 1, 318, 199, wide, 3);
  EXPECT_EQ(s->At(318, 199), 1);
  EXPECT_EQ(s->At(319, 199), 2);
  EXPECT_EQ(CountColour(*s, 9), 320 * 200 - 2);
}

TEST(Block, WithoutACompleteHeaderDrawsNothing) {
  auto s = Blank(9);
  const uint16_t words[] = {0, 0, 7};
  host::PutBlock(*s, 1, 0, 0, words, 0);
  host::PutBlock(*s, 1, 0, 0, words, 1);
  host::PutBlock(*s, 1, 0, 0, nullptr, 5);
  host::PutBlock(*s, 1, 0, 0, words, 2);  // a 1x1 block with no pixel bytes
  EXPECT_EQ(CountColour(*s, 9), 320 * 200);
  host::PutBlock(*s, 1, 0, 0, words, 3);
  EXPECT_EQ(s->At(0, 0), 7);
}

// The screen's cell at (x, y) holds glyph c in fg on bg.
void ExpectGlyph(const Screen& s, int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
  for (int r = 0; r < host::kGlyphHeight; ++r)
    for (int col = 0; col < host::kGlyphWidth; ++col) {
      const bool on = host::GlyphRow(c, r) & (0x80 >> col);
      ASSERT_EQ(s.At(x + col, y + r), on ? fg : bg)
          << "char " << int{c} << " r" << r << " c" << col;
    }
}

TEST(Text, GlyphsInForegroundOnBackgroundSideBySide) {
  auto s = Blank(7);
  host::DrawText(*s, 1, 15, 0, "Viewing A", 1, 185);
  const std::string text = "Viewing A";
  for (size_t i = 0; i < text.size(); ++i)
    ExpectGlyph(*s, 1 + 8 * static_cast<int>(i), 185, text[i], 15, 0);
  // The line covers rows 185..198 and columns 1..72, nothing else.
  EXPECT_EQ(CountColour(*s, 7), 320 * 200 - 14 * 72);
  EXPECT_EQ(s->At(0, 190), 7);
  EXPECT_EQ(s->At(73, 190), 7);
  EXPECT_EQ(s->At(10, 199), 7);
}

TEST(Text, ClipsAtTheEdges) {
  auto s = Blank(7);
  host::DrawText(*s, 1, 2, 1, "ABC", 316, 190);  // A half on screen, B and C off it
  for (int r = 0; r < 10; ++r)
    for (int col = 0; col < 4; ++col) {
      const bool on = host::GlyphRow('A', r) & (0x80 >> col);
      EXPECT_EQ(s->At(316 + col, 190 + r), on ? 2 : 1);
    }
  EXPECT_EQ(CountColour(*s, 7), 320 * 200 - 4 * 10);
  s = Blank(7);
  host::DrawText(*s, 1, 2, 1, "ABC", -12, -5);             // rows 5..13 only
  EXPECT_EQ(CountColour(*s, 7), 320 * 200 - (4 + 8) * 9);  // B from column 4 on, all of C
  s = Blank(7);
  host::DrawText(*s, 1, 2, 1, std::string(100, 'W'), INT32_MAX - 10, 0);
  host::DrawText(*s, 1, 2, 1, "W", INT32_MIN, 0);
  EXPECT_EQ(CountColour(*s, 7), 320 * 200);
}

TEST(Font, PrintableGlyphsAreDistinctAndLeaveALineGap) {
  std::set<std::vector<uint8_t>> shapes;
  for (int c = 0; c < 256; ++c) {
    std::vector<uint8_t> rows;
    for (int r = 0; r < host::kGlyphHeight; ++r)
      rows.push_back(host::GlyphRow(static_cast<uint8_t>(c), r));
    const bool blank = std::all_of(rows.begin(), rows.end(), [](uint8_t v) { return v == 0; });
    if (c == 0 || c == ' ' || c == 255) {
      EXPECT_TRUE(blank) << c;
      continue;
    }
    EXPECT_FALSE(blank) << c;
    EXPECT_TRUE(shapes.insert(rows).second) << "glyph " << c << " repeats another";
    if (c > ' ' && c < 127) {
      EXPECT_EQ(rows[0] | rows[1] | rows[13], 0) << c;
      for (uint8_t v : rows) EXPECT_EQ(v & 1, 0) << c;  // column 7 parts the characters
    }
  }
}

}  // namespace
