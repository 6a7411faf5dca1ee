// What check warns about, one fault at a time, and silence for a sprite the game
// takes as it is.
#include "pictures/picture_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pictures/game_palette.h"
#include "sprite/cell_encode.h"
#include "tools/samples/wax_writer.h"

namespace {

using pictures::SpritePictures;

// Two actions of 32 views; each view shows one of two sequences of two frames.
SpritePictures Clean() {
  // Every sequence, frame and cell built here is reached and the header's counts agree with them.
  // That keeps the check silent, so a test that changes one thing gets a warning for that thing
  // alone.
  SpritePictures s;
  s.kind = pictures::Kind::kWax;
  for (int a = 0; a < 2; ++a) {
    s.header.apWax[a] = a;
    pictures::ActionFields action;
    // Even views show sequence 0 and odd views sequence 1. All 32 slots are filled, and both
    // sequences are equally long, so the views' frame counts agree.
    for (int v = 0; v < 32; ++v) action.apSeq[v] = v % 2;
    s.actions.push_back(action);
  }
  for (int q = 0; q < 2; ++q) {
    pictures::SeqFields seq;
    // Sequence 0 holds frames 0 and 1, sequence 1 frames 2 and 3, which makes the four distinct
    // frames that nFrames has to state.
    seq.apFrame[0] = 2 * q;
    seq.apFrame[1] = 2 * q + 1;
    s.sequences.push_back(seq);
  }
  // The fourth value picks the cell: frames 0 and 2 share cell 0, frames 1 and 3 share cell 1.
  for (int f = 0; f < 4; ++f) s.frames.push_back({0, 0, 0, f % 2, 0, 0, 0, 0});
  for (int c = 0; c < 2; ++c) {
    pictures::CellPicture cell;
    cell.png = "c.png";
    cell.image = host::IndexedImage(4, 4);
    // Colour 100 lies outside both 1-31 and 208-254, so an untouched cell adds nothing to the
    // counts of special colours.
    cell.image.pixels.assign(16, 100);
    s.cells.push_back(cell);
  }
  s.header.nSeqs = 2;
  s.header.nFrames = 4;
  s.header.nCells = 2;
  return s;
}

TEST(PictureCheck, EachFaultTheGameMindsIsWarnedAbout) {
  struct Case {
    std::string what;
    std::function<void(SpritePictures&)> fault;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"clean", [](SpritePictures&) {}, ""},
      {"views missing", [](SpritePictures& s) { s.actions[1].apSeq[31] = pictures::kEmpty; },
       "action 1 (slot 1): only 31 of its 32 view slots are filled (the game reads all 32)"},
      {"action gap",
       [](SpritePictures& s) {
         s.header.apWax[3] = 1;
         s.header.apWax[1] = pictures::kEmpty;
       },
       "header.apWax: slot 1 is empty but slot 3 is used"},
      {"frame gap",
       [](SpritePictures& s) {
         s.sequences[1].apFrame[0] = pictures::kEmpty;
         s.sequences[1].apFrame[2] = 2;
       },
       "sequence 1: apFrame slot 0 is empty but slot 2 is used"},
      {"views differ",
       [](SpritePictures& s) {
         pictures::SeqFields one;
         one.apFrame[0] = 0;
         s.sequences.push_back(one);
         s.actions[0].apSeq[5] = 2;
         s.header.nSeqs = 3;
       },
       "action 0 (slot 0): its views have different frame counts (1 to 2)"},
      {"count", [](SpritePictures& s) { s.header.nFrames = 9; },
       "header.nFrames is 9, but 4 distinct frames are reached"},
      {"tall", [](SpritePictures& s) { s.cells[1].image = host::IndexedImage(2, 257); },
       "cell 1 (c.png): compressed and 257 rows tall"},
      {"wider than the viewer's screen",
       [](SpritePictures& s) { s.cells[0].image = host::IndexedImage(320, 10); },
       "cell 0 (c.png): 320 x 10 pixels, which quilp shows cut at the edges of its 320 x 200 "
       "screen"},
  };
  for (const Case& c : cases) {
    SpritePictures s = Clean();
    c.fault(s);
    const pictures::CheckReport report = pictures::CheckSprite(s);
    if (c.warning.empty()) {
      EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    } else {
      ASSERT_FALSE(report.warnings.empty()) << c.what;
      EXPECT_EQ(report.warnings[0].substr(0, c.warning.size()), c.warning);
      // Only the viewer's warning may come along (a cell taller than its screen).
      for (size_t w = 1; w < report.warnings.size(); ++w)
        EXPECT_NE(report.warnings[w].find("which quilp shows cut"), std::string::npos)
            << c.what << ": " << report.warnings[w];
    }
  }
  // A raw cell may be tall.
  SpritePictures raw = Clean();
  raw.cells[1].image = host::IndexedImage(2, 199);
  raw.cells[1].compressed = false;
  EXPECT_TRUE(pictures::CheckSprite(raw).warnings.empty());
}

// The viewer centres each cell on its 320 x 200 screen, a raw cell's rows from
// nearest((200 - height) / 2) + 1 down, a compressed cell's bottom row at
// nearest((height + 200) / 2): the largest cells it shows whole, and one more either
// way. FME files, which the viewer does not show, get no such warning.
TEST(PictureCheck, CellsTheViewerCannotShowWhole) {
  struct Case {
    int32_t width, height;
    bool compressed, warned;
  };
  for (const Case& c :
       {Case{319, 199, false, false}, Case{320, 1, false, true}, Case{1, 200, false, true},
        Case{319, 198, true, false}, Case{1, 199, true, true}, Case{1, 200, true, true},
        Case{400, 200, true, true}, Case{2000, 2000, false, true}}) {
    for (pictures::Kind kind : {pictures::Kind::kWax, pictures::Kind::kFme}) {
      SpritePictures s = Clean();
      s.kind = kind;
      s.cells[0].image = host::IndexedImage(c.width, c.height);
      s.cells[0].compressed = c.compressed;
      const bool warned = !pictures::CheckSprite(s).warnings.empty();
      EXPECT_EQ(warned, c.warned && kind == pictures::Kind::kWax)
          << c.width << " x " << c.height << (c.compressed ? " compressed" : " raw")
          << (kind == pictures::Kind::kFme ? ", FME" : "");
    }
  }
}

// A structure that reaches beyond the first 32000 bytes names the first record there.
TEST(PictureCheck, StructureBeyondTheViewersIndex) {
  for (int32_t padding : {31000, 32000}) {
    samples::WaxWriter w;
    w.AddBytes(std::vector<uint8_t>(static_cast<size_t>(padding), 0));
    std::array<int32_t, 32> frames{};
    frames[0] = w.AddFrame(w.AddRawCell(2, 2, {1, 2, 3, 4}));
    std::array<int32_t, 32> views{};
    const int32_t seq = w.AddSeq(frames);
    views.fill(seq);
    w.SetAction(0, w.AddWax(views));
    pictures::CheckReport report;
    pictures::CheckViewerIndex(w.Bytes(), report);
    if (padding == 31000) {
      EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    } else {
      ASSERT_EQ(report.warnings.size(), 1u);
      EXPECT_EQ(report.warnings[0], "the Wax record at offset " + std::to_string(seq + 144) +
                                        " reaches beyond the first 32000 bytes, which quilp "
                                        "indexes: it does not show the frames reached through it "
                                        "as they are");
    }
  }
}

TEST(PictureCheck, PixelsInTheSpecialColourRangesAreCounted) {
  SpritePictures s = Clean();
  // 1, 31 and the eight 5s make 10; 208 and 254 make 2. The values 0, 32, 207 and 255 sit just
  // outside the ranges and must not count.
  s.cells[0].image.pixels = {0, 1, 31, 32, 207, 208, 254, 255, 5, 5, 5, 5, 5, 5, 5, 5};
  const auto report = pictures::CheckSprite(s);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(report.notes[0],
            "10 pixels in the full-bright colours 1-31, 2 in the level-dependent colours 208-254");
  // Counts beyond what 16 bits hold, in a cell of an odd number of pixels.
  s.cells[1].image = host::IndexedImage(999, 201);
  s.cells[1].image.pixels.assign(s.cells[1].image.pixels.size(), 5);
  s.cells[1].image.pixels.back() = 254;
  EXPECT_EQ(
      pictures::CheckSprite(s).notes[0],
      "200808 pixels in the full-bright colours 1-31, 3 in the level-dependent colours 208-254");
  // Every colour, at every place in a long run of pixels, counted as a plain count does.
  int64_t bright = 10, level = 2;  // those of cell 0
  for (size_t i = 0; i < s.cells[1].image.pixels.size(); ++i) {
    // Steps of 7 run through all 256 values, as 7 is odd, and i / 1000 shifts the pattern by one
    // every 1000 pixels so that colours fall at varying places.
    const uint8_t v = static_cast<uint8_t>(i * 7 + i / 1000);
    s.cells[1].image.pixels[i] = v;
    bright += v >= 1 && v <= 31;
    level += v >= 208 && v <= 254;
  }
  EXPECT_EQ(pictures::CheckSprite(s).notes[0],
            std::to_string(bright) + " pixels in the full-bright colours 1-31, " +
                std::to_string(level) + " in the level-dependent colours 208-254");
}

TEST(PictureCheck, TexturesWhoseHeightIsNotAPowerOfTwo) {
  for (int32_t transparent : {0x36, 0x08}) {
    SpritePictures t;
    t.kind = pictures::Kind::kBm;
    t.texture.transparent = transparent;
    // The same 48-row cell is warned about with 0x36 and accepted with 0x08, so the transparent
    // field decides.
    t.cells.push_back({"frame-001.png", host::IndexedImage(64, 48), false, 0, 0});
    EXPECT_EQ(pictures::CheckSprite(t).warnings.size(), transparent == 0x08 ? 0u : 1u);
  }
}

TEST(PictureCheck, CellsWhoseColumnsDecodePastTheirEnd) {
  struct Case {
    std::string what;
    std::vector<uint8_t> cell;
    std::string warning;
  };
  std::vector<Case> cases;
  cases.push_back({"sound",
                   sprite::EncodeCell({2, 3, 1, 0, 0, 0}, std::vector<uint8_t>{1, 0, 2, 0, 0, 3}),
                   ""});
  {
    // Column 0 says 5 pixels follow but holds only 1 before column 1 begins.
    samples::WaxWriter w;
    // The 5 announces five literal pixels but only the 9 follows; 131 is a run of 131 - 128 = 3
    // transparent pixels, which fills column 1.
    w.AddCompressedCell(2, 3, {{5, 9}, {131}});
    // The cell is the first thing added, so it begins after the writer's leading 160 bytes. Both
    // iterators must belong to one vector, which requires Bytes() to return a reference.
    cases.push_back({"literal past column",
                     {w.Bytes().begin() + 160, w.Bytes().end()},
                     "c: column 0 decodes past its end"});
  }
  {
    samples::WaxWriter w;
    // Two literal pixels, then 130 for a run of two: 4 rows against a height of 3.
    w.AddCompressedCell(1, 3, {{2, 1, 1, 130}});
    cases.push_back({"too many rows",
                     {w.Bytes().begin() + 160, w.Bytes().end()},
                     "c: column 0 decodes to 4 rows, more than its height 3"});
  }
  {
    std::vector<uint8_t> cut =
        sprite::EncodeCell({2, 3, 1, 0, 0, 0}, std::vector<uint8_t>{1, 0, 2, 0, 0, 3});
    // This is the sound cell from above, short of its last byte only.
    cut.pop_back();
    cases.push_back({"cut", cut, "c: its column table and data"});
  }
  {
    samples::WaxWriter w;
    w.AddCompressedCell(2, 3, {{131}, {131}}, false, 0);
    std::vector<uint8_t> bad(w.Bytes().begin() + 160, w.Bytes().end());
    host::StoreU32(bad.data() + 28, 9000);
    cases.push_back({"table outside", bad, "c: column 0's table entry points outside"});
  }
  for (const Case& c : cases) {
    pictures::CheckReport report;
    // The name "c" given here is what the expected warnings open with.
    pictures::CheckCellBytes(c.cell, 0, "c", report);
    if (c.warning.empty()) {
      EXPECT_TRUE(report.warnings.empty()) << c.what;
    } else {
      ASSERT_EQ(report.warnings.size(), 1u) << c.what;
      EXPECT_EQ(report.warnings[0].substr(0, c.warning.size()), c.warning) << report.warnings[0];
    }
  }
}

TEST(GamePalette, TrueColoursMatchTheNearestAllowedIndex) {
  std::vector<uint8_t> levels(768, 0);
  levels[3 * 5] = 63;    // 5: bright red, full-bright range
  levels[3 * 40] = 60;   // 40: nearly as red, safe
  levels[3 * 220] = 63;  // 220: red, level-dependent
  const auto palette = pictures::ReadPalette(levels, "p.pal");
  EXPECT_EQ(palette[5], (host::Colour{255, 0, 0}));
  bool exact = true;
  pictures::ColourMatcher safe(palette, pictures::ColourSet::kSafe);
  EXPECT_EQ(safe.Match(255, 0, 0, exact), 40);
  EXPECT_FALSE(exact);
  pictures::ColourMatcher all(palette, pictures::ColourSet::kAll);
  EXPECT_EQ(all.Match(255, 0, 0, exact), 5);  // the lowest index of equal colours
  EXPECT_TRUE(exact);
  EXPECT_EQ(all.Match(0, 0, 0, exact), 1);  // black, but never index 0
  pictures::ColourMatcher level(palette, 32, 255);
  EXPECT_EQ(level.Match(255, 0, 0, exact), 220);  // 5 lies outside the range
  EXPECT_TRUE(exact);
  const std::vector<uint8_t> shortPalette(767, 0);
  EXPECT_THROW(pictures::ReadPalette(shortPalette, "p.pal"), pictures::BadInput);
}

TEST(GamePalette, GimpPaletteAndSwatches) {
  const auto grey = pictures::GreyRamp();
  const std::string gpl = pictures::GimpPalette(grey, "GREY.PAL");
  EXPECT_EQ(gpl.substr(0, 13), "GIMP Palette\n");
  EXPECT_NE(gpl.find("Name: GREY.PAL\n"), std::string::npos);
  EXPECT_NE(gpl.find("  7   7   7\tIndex 7 (full-bright)\n"), std::string::npos);
  EXPECT_NE(gpl.find("255 255 255\tIndex 255\n"), std::string::npos);
  // Four heading lines and one line for each colour, the last one ended by a newline too.
  EXPECT_EQ(std::count(gpl.begin(), gpl.end(), '\n'), 4 + 256);
  const host::IndexedImage sw = pictures::Swatches(grey);
  EXPECT_EQ(sw.width, 256);
  // Swatches are 16 x 16 pixels, 16 to a row, so the index is y / 16 * 16 + x / 16: (15, 15) is
  // still 0, (16, 0) is 1 and (0, 16) is 16.
  EXPECT_EQ(sw.At(15, 15), 0);
  EXPECT_EQ(sw.At(16, 0), 1);
  EXPECT_EQ(sw.At(0, 16), 16);
  EXPECT_EQ(sw.At(255, 255), 255);
}

}  // namespace
