// The viewer's drawing of a pass: cells centred with their origins, both encodings,
// clipping, transparency, the two text lines, and what each key does to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "host/core/dos_files.h"
#include "host/video/screen.h"
#include "host/video/video.h"
#include "sprite/cell_encode.h"
#include "support/run_program.h"
#include "support/viewer_sprite.h"
#include "tools/samples/wax_writer.h"
#include "viewer/cell_draw.h"
#include "viewer/display_loop.h"
#include "viewer/viewer_state.h"
#include "viewer/wax_index.h"

namespace {

using samples::WaxWriter;
using testing_support::ScratchDir;

// Columns given bottom row first, as a cell stores them.
using Columns = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> RawBody(const Columns& columns) {
  std::vector<uint8_t> body;
  for (const auto& c : columns) body.insert(body.end(), c.begin(), c.end());
  return body;
}

// A file that holds what the writer built, opened for the drawing code.
class WaxOnDisk {
 public:
  explicit WaxOnDisk(const std::vector<uint8_t>& bytes) {
    testing_support::WriteBytes(dir_ / "T.WAX", bytes);
    EXPECT_TRUE(file_.Open(dir_ / "T.WAX"));
  }
  const host::InFile& file() const { return file_; }

 private:
  ScratchDir dir_;
  host::InFile file_;
};

host::Screen Filled(uint8_t colour) {
  host::Screen s;
  host::FillScreen(s, colour);
  return s;
}

// Every pixel of screen that differs from background, as (x, y, colour).
struct Pixel {
  int x, y, colour;
  bool operator==(const Pixel&) const = default;
};
std::vector<Pixel> Changed(const host::Screen& screen, uint8_t background) {
  std::vector<Pixel> out;
  for (int y = 0; y < host::kScreenHeight; ++y)
    for (int x = 0; x < host::kScreenWidth; ++x)
      if (screen.At(x, y) != background) out.push_back({x, y, screen.At(x, y)});
  return out;
}

// originX = nearest((320 - 3) / 2) = 158 (158.5, to even); raw originY = nearest(99) =
// 99: columns at x 159..161, the bottom row at y 101, the top row at 100.
TEST(CellDraw, RawCellIsPlacedColumnByColumnFromTheBottom) {
  WaxWriter w;
  int32_t cell = w.AddRawCell(3, 2, {1, 2, 3, 4, 5, 6});
  WaxOnDisk wax(w.Bytes());
  host::Screen screen = Filled(0xEE);
  viewer::CellEntry entry = viewer::DrawCell(screen, wax.file(), cell);
  EXPECT_EQ(entry.width, 3);
  EXPECT_EQ(entry.height, 2);
  EXPECT_EQ(Changed(screen, 0xEE), (std::vector<Pixel>{{159, 100, 2},
                                                       {160, 100, 4},
                                                       {161, 100, 6},
                                                       {159, 101, 1},
                                                       {160, 101, 3},
                                                       {161, 101, 5}}));
}

TEST(CellDraw, CompressedColumnsGoUpFromTheBottomRowAndKeepTransparentRows) {
  WaxWriter w;
  // Column 1: two transparent rows, then 7 and 8. Column 2: all transparent. Column 3:
  // a zero-length literal run and a 128 (both change nothing), then 9.
  int32_t cell = w.AddCompressedCell(3, 4, {{130, 2, 7, 8}, {132}, {0, 128, 1, 9}});
  WaxOnDisk wax(w.Bytes());
  host::Screen screen = Filled(0xEE);
  viewer::DrawCell(screen, wax.file(), cell);
  // originX 158; originY = nearest((4 + 200) / 2) = 102 is the bottom row.
  EXPECT_EQ(Changed(screen, 0xEE),
            (std::vector<Pixel>{{159, 99, 8}, {159, 100, 7}, {161, 102, 9}}));
}

// The bottom rows of a raw and a compressed cell of the same size: the same row for an
// even height; for an odd height they differ by one, as the two origins round their
// halves to even: raw nearest((200 - h) / 2) + h, compressed nearest((h + 200) / 2).
TEST(CellDraw, BottomRowsOfBothEncodings) {
  struct Case {
    int height, rawY, packedY;
  };
  for (const Case& c :
       {Case{2, 101, 101}, Case{3, 101, 102}, Case{4, 102, 102}, Case{5, 103, 102}}) {
    WaxWriter w;
    std::vector<uint8_t> column(c.height, 0);
    column[0] = 1;  // only the bottom pixel is coloured
    int32_t raw = w.AddRawCell(1, c.height, column);
    int32_t packed = w.AddCompressedCell(1, c.height, {{1, 1}});
    WaxOnDisk wax(w.Bytes());
    host::Screen a, b;
    viewer::DrawCell(a, wax.file(), raw);
    viewer::DrawCell(b, wax.file(), packed);
    // Width 1: originX = nearest(159.5) = 160, the column at x = 161.
    EXPECT_EQ(Changed(a, 0), (std::vector<Pixel>{{161, c.rawY, 1}})) << c.height;
    EXPECT_EQ(Changed(b, 0), (std::vector<Pixel>{{161, c.packedY, 1}})) << c.height;
  }
}

// Clipped at the screen's edges: a raw cell 400 wide starts at x = -39, so x 0 shows
// column 40 (on row nearest(99.5) + 1 = 101); a tall one is cut at the top and bottom.
TEST(CellDraw, CellsLargerThanTheScreenAreClipped) {
  WaxWriter w;
  std::vector<uint8_t> wide(400);
  for (int i = 0; i < 400; ++i) wide[i] = static_cast<uint8_t>(i % 251 + 1);
  int32_t wideCell = w.AddRawCell(400, 1, wide);
  std::vector<uint8_t> tall(260);
  for (int j = 0; j < 260; ++j) tall[j] = static_cast<uint8_t>(j % 251 + 1);
  int32_t tallCell = w.AddRawCell(1, 260, tall);
  WaxOnDisk wax(w.Bytes());

  host::Screen screen;
  viewer::DrawCell(screen, wax.file(), wideCell);
  for (int x = 0; x < 320; ++x) ASSERT_EQ(screen.At(x, 101), wide[x + 39]) << x;

  screen = host::Screen{};
  viewer::DrawCell(screen, wax.file(), tallCell);
  // originY = nearest(-30) = -30: row j at y = 230 - j; y 199 is row 31, y 0 row 230.
  for (int y = 0; y < 200; ++y) ASSERT_EQ(screen.At(161, y), tall[230 - y]) << y;
}

// A picture whose pixel (x, y) is known, drawn from a raw cell and from a compressed
// one (with both conventions of size) larger than 32767 bytes, and larger than 65535
// bytes (a size whose low half alone would cut the cell to a strip): each shown whole,
// cut only at the screen's edges.
TEST(CellDraw, LargeCellsAreShownWhole) {
  struct Case {
    int width, height;
  };
  // 61000 pixels, as in the game's largest cells; 80000 and 4 million, as dfpng writes.
  for (const Case& c : {Case{250, 244}, Case{400, 200}, Case{2000, 2000}}) {
    SCOPED_TRACE(c.width);
    Columns columns(c.width);
    for (int x = 0; x < c.width; ++x)
      for (int y = 0; y < c.height; ++y)
        columns[x].push_back(static_cast<uint8_t>((x * 7 + y) % 200 + 20));
    Columns encoded;
    for (const auto& col : columns) encoded.push_back(sprite::EncodeColumn(col));
    WaxWriter w;
    int32_t raw = w.AddRawCell(c.width, c.height, RawBody(columns));
    int32_t packed = w.AddCompressedCell(c.width, c.height, encoded);
    int32_t gameStyle = w.AddCompressedCell(c.width, c.height, encoded, true, 0);
    WaxOnDisk wax(w.Bytes());
    // Column m (from 0) at x = originX + 1 + m, raw row j at y = originY + height - j.
    const int originX = static_cast<int>(std::nearbyint((320.0 - c.width) / 2));
    const int originY = static_cast<int>(std::nearbyint((200.0 - c.height) / 2));
    host::Screen rawScreen;
    viewer::DrawCell(rawScreen, wax.file(), raw);
    for (int x = 0; x < 320; ++x)
      for (int y = 0; y < 200; ++y) {
        const int m = x - originX - 1, j = originY + c.height - y;
        const bool inCell = m >= 0 && m < c.width && j >= 0 && j < c.height;
        ASSERT_EQ(rawScreen.At(x, y), inCell ? columns[m][j] : 0) << x << "," << y;
      }
    for (int32_t cell : {packed, gameStyle}) {
      host::Screen s;
      viewer::CellEntry entry = viewer::DrawCell(s, wax.file(), cell);
      EXPECT_GT(entry.size, 32767);
      EXPECT_EQ(s.pixels, rawScreen.pixels) << cell;
    }
  }
}

// The game's own tools count size from the cell header's start: decoding by byte
// positions runs 24 bytes into the next record, whose bytes must not show above the
// sprite. The cell looks as the well-formed one does.
TEST(CellDraw, GameCellsShowNothingAboveTheirHeight) {
  Columns encoded = {{2, 5, 6}, {2, 7, 8}};
  WaxWriter w;
  int32_t wellFormed = w.AddCompressedCell(2, 2, encoded);
  int32_t game = w.AddCompressedCell(2, 2, encoded, true);
  // What follows: bytes that decode as literal runs.
  w.AddBytes({5, 40, 41, 42, 43, 44, 3, 50, 51, 52, 1, 60, 2, 61, 62, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  WaxOnDisk wax(w.Bytes());
  host::Screen a, b;
  viewer::DrawCell(a, wax.file(), wellFormed);
  viewer::DrawCell(b, wax.file(), game);
  EXPECT_EQ(Changed(a, 0).size(), 4u);
  EXPECT_EQ(b.pixels, a.pixels);
}

// Bytes past the end of the file read as 0: a raw cell cut short shows colour 0 where
// its missing pixels are, a compressed one decodes its zeros as empty runs.
TEST(CellDraw, BytesPastTheEndOfTheFileReadAsZero) {
  WaxWriter w;
  int32_t raw = w.AddCellHeader({3, 2, 0, 0, 0, 0}, {1, 2, 3});
  WaxOnDisk rawFile(w.Bytes());
  host::Screen screen = Filled(0xEE);
  viewer::DrawCell(screen, rawFile.file(), raw);
  EXPECT_EQ(Changed(screen, 0xEE), (std::vector<Pixel>{{159, 100, 2},
                                                       {160, 100, 0},
                                                       {161, 100, 0},
                                                       {159, 101, 1},
                                                       {160, 101, 3},
                                                       {161, 101, 0}}));

  WaxWriter c;
  int32_t packed = c.AddCellHeader({2, 4, 1, 40, 0, 0}, {0, 0, 0, 0, 3, 0, 0, 0, 2, 9});
  WaxOnDisk packedFile(c.Bytes());
  screen = Filled(0xEE);
  viewer::DrawCell(screen, packedFile.file(), packed);
  // originX 159, originY 102: column 1 is a run of two, 9 and a 0 from past the end;
  // column 2 is all zeros, empty runs.
  EXPECT_EQ(Changed(screen, 0xEE), (std::vector<Pixel>{{160, 101, 0}, {160, 102, 9}}));
}

TEST(CellDraw, EmptyAndNegativeSizesDrawNothing) {
  WaxWriter w;
  const std::vector<std::array<int32_t, 6>> headers = {
      {0, 5, 0, 0, 0, 0},   {5, 0, 0, 0, 0, 0},      {-3, 4, 0, 0, 0, 0},
      {4, -3, 0, 0, 0, 0},  {-3, -4, 0, 0, 0, 0},    {0, 5, 1, 40, 0, 0},
      {-2, 5, 1, 40, 0, 0}, {0x10000, 2, 0, 0, 0, 0}};  // the high half plays no part
  std::vector<int32_t> cells;
  for (const auto& h : headers) cells.push_back(w.AddCellHeader(h, std::vector<uint8_t>(48, 7)));
  WaxOnDisk wax(w.Bytes());
  for (size_t i = 0; i < cells.size(); ++i) {
    host::Screen screen = Filled(0xEE);
    viewer::DrawCell(screen, wax.file(), cells[i]);
    EXPECT_TRUE(Changed(screen, 0xEE).empty()) << i;
  }
}

// Where a cell may put pixels: raw cells fill their rectangle, compressed columns go up
// from their bottom row by at most the cell's height; nothing for an empty width.
struct Area {
  int left, right, top, bottom;  // inclusive; left > right when nothing is drawn
};
Area CellArea(const viewer::CellEntry& e) {
  const int originX = static_cast<int>(std::nearbyint((320.0 - e.width) / 2));
  if (e.width <= 0 || e.height <= 0) return {1, 0, 1, 0};
  if (e.compression == 0) {
    const int originY = static_cast<int>(std::nearbyint((200.0 - e.height) / 2));
    return {originX + 1, originX + e.width, originY + 1, originY + e.height};
  }
  const int originY = static_cast<int>(std::nearbyint((e.height + 200.0) / 2));
  return {originX + 1, originX + e.width, originY - e.height + 1, originY};
}

// Damaged files: indexing either stops at a table limit or lists frames within its
// limits, whose cells draw only inside their own area, the same way each time, with
// the header the file holds at pCell (the sanitizer build checks that no buffer is
// read outside).
TEST(CellDraw, DamagedFilesIndexAndDrawSafely) {
  const auto sprite = testing_support::MakeViewerSprite(2, 2, 3);
  std::mt19937 rng(11);
  int indexed = 0, drawn = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes = sprite.bytes;
    const int changes = 1 + static_cast<int>(rng() % 12);
    for (int c = 0; c < changes; ++c) {
      const size_t at = rng() % bytes.size();
      bytes[at] = static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng());
    }
    if (round % 5 == 0) bytes.resize(rng() % bytes.size());
    viewer::QuilpState state;
    std::vector<uint8_t> first(bytes.begin(),
                               bytes.begin() + std::min<size_t>(bytes.size(), viewer::kFileBytes));
    if (!viewer::IndexWax(state, viewer::LoadFileLongs(host::ByteView(first)))) continue;
    ++indexed;
    const size_t limit = static_cast<size_t>(state.nFrames()) + 1;
    ASSERT_GT(state.nFrames(), 0);
    ASSERT_LE(state.uniqueSeqs.size(), limit);
    ASSERT_LE(state.frameOffsets.size(), limit);
    ASSERT_LE(state.frameTable.size(), static_cast<size_t>(state.nFrames()));
    WaxOnDisk wax(bytes);
    const int32_t last = std::min(state.nFrames(), 40);
    for (int32_t f = 1; f <= last; ++f) {
      const int32_t pCell = state.FrameAt(f).pCell;
      if (pCell < 0) continue;  // a run-time stop in the program
      host::Screen dark = Filled(0x11), light = Filled(0xEE);
      const viewer::CellEntry entry = viewer::DrawCell(dark, wax.file(), pCell);
      viewer::DrawCell(light, wax.file(), pCell);
      const viewer::CellEntry again = viewer::ReadCellEntry(wax.file(), pCell);
      ASSERT_EQ(entry.width, again.width);
      ASSERT_EQ(entry.height, again.height);
      ASSERT_EQ(entry.compression, again.compression);
      ASSERT_EQ(entry.size, again.size);
      const Area area = CellArea(entry);
      auto changed = Changed(dark, 0x11), lit = Changed(light, 0xEE);
      changed.insert(changed.end(), lit.begin(), lit.end());
      for (const Pixel& p : changed) {
        ASSERT_TRUE(p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom)
            << "frame " << f << " pixel " << p.x << "," << p.y;
      }
      // Both screens got the same pixels where the cell drew.
      for (const Pixel& p : changed) {
        if (p.colour != 0x11 && p.colour != 0xEE) {
          ASSERT_EQ(dark.At(p.x, p.y), light.At(p.x, p.y));
        }
      }
      if (!changed.empty()) ++drawn;
    }
  }
  // The damage leaves many files that index and cells that draw.
  EXPECT_GT(indexed, 50);
  EXPECT_GT(drawn, 50);
}

TEST(FrameLine, NumbersHaveALeadingBlankAndTheLineTwoTrailingOnes) {
  EXPECT_EQ(viewer::FrameLine(3, 12), "Frame  3 of  12  ");
  EXPECT_EQ(viewer::FrameLine(10, 12).size(), viewer::FrameLine(9, 12).size() + 1);
  EXPECT_EQ(viewer::FrameLine(1, 1), "Frame  1 of  1  ");
}

// The lower line first, then the cell, then the upper line: a cell as tall as the
// screen covers the lower line where it lies, the upper line covers the cell.
TEST(DrawPass, TextLinesAndTheCellInTheirOrder) {
  WaxWriter w;
  int32_t cell = w.AddRawCell(300, 200, std::vector<uint8_t>(60000, 3));
  WaxOnDisk wax(w.Bytes());
  viewer::QuilpState state;
  state.waxName = "SOME/LONGER/PATH/T.WAX";
  state.headerLongs[2] = 12;
  state.frameTable = {{0, 0, 0, cell}};
  state.currentFrame = 1;
  host::Screen screen;
  viewer::DrawPass(state, screen, wax.file());

  host::Screen lower, upper;
  const std::string top = "Frame  1 of  12  ", bottom = "Viewing SOME/LONGER/PATH/T.WAX";
  host::DrawText(upper, 1, 15, 0, top, 1, 1);
  host::DrawText(lower, 1, 15, 0, bottom, 1, 185);
  // The cell fills x 11..310 and y 1..199 (originY = 0: its rows lie at y 1..200).
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inTop = y >= 1 && y < 15 && x >= 1 && x < 1 + 8 * static_cast<int>(top.size());
      const bool inBottom =
          y >= 185 && y < 199 && x >= 1 && x < 1 + 8 * static_cast<int>(bottom.size());
      const bool inCell = x >= 11 && x <= 310 && y >= 1;
      int expected = 0;
      if (inTop)
        expected = upper.At(x, y);
      else if (inCell)
        expected = 3;
      else if (inBottom)
        expected = lower.At(x, y);
      ASSERT_EQ(screen.At(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(state.currentCell.height, 200);
}

TEST(ActOnKey, ArrowsStepWithWrapAroundAndClearOtherKeysDoNot) {
  struct Case {
    int32_t nFrames, from, key, to;
    bool cleared, goesOn;
  };
  const Case cases[] = {
      {5, 1, host::kKeyUp, 2, true, true},   {5, 5, host::kKeyUp, 1, true, true},
      {5, 1, host::kKeyDown, 5, true, true}, {5, 3, host::kKeyDown, 2, true, true},
      {1, 1, host::kKeyUp, 1, true, true},   {1, 1, host::kKeyDown, 1, true, true},
      {5, 2, 'x', 2, false, true},           {5, 2, host::kKeyLeft, 2, false, true},
      {5, 2, host::kKeyF12, 2, false, true}, {5, 2, host::kKeyEscape, 2, false, false},
  };
  for (const Case& c : cases) {
    viewer::QuilpState state;
    state.headerLongs[2] = c.nFrames;
    state.currentFrame = c.from;
    host::Screen screen = Filled(9);
    EXPECT_EQ(viewer::ActOnKey(state, screen, c.key), c.goesOn) << c.key;
    EXPECT_EQ(state.currentFrame, c.to) << c.key;
    EXPECT_EQ(Changed(screen, 0).empty(), c.cleared) << c.key;
  }
}

}  // namespace
