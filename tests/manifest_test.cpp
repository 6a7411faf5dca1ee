// manifest.json: written in record order with one-line slot lists, read back with the
// defaults a hand-written description may rely on, and refused with the JSON path of
// the fault.
#include "pictures/manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pictures::Manifest;
using pictures::ReadManifest;

// A small hand-written sprite: one action of 32 views of one sequence of two frames.
std::string Sprite(const std::string& frames = R"([{"cell": 0}, {"cell": 0, "xShift": 4}])",
                   const std::string& header = R"("xScale": 1, "yScale": 2, "apWax": [0])",
                   const std::string& cells = R"([{"png": "a.png"}])") {
  // Gives the action 32 views that all refer to sequence 0.
  std::string views = "[";
  for (int v = 0; v < 32; ++v) views += v ? ", 0" : "0";
  views += "]";
  // The header argument is spliced in between braces already here, so it is a bare list of fields
  // and a test can leave one out; frames and cells bring their own brackets. The sequence is fixed
  // to frames 0 and 1, so a frames argument with fewer than two entries is itself a fault.
  return R"({"kind": "wax", "header": {)" + header +
         R"(}, "actions": [{"worldWidth": 5, "worldHeight": 6, "frameRate": 7, "apSeq": )" + views +
         R"(}], "sequences": [{"apFrame": [0, 1]}], "frames": )" + frames + R"(, "cells": )" +
         cells + "}";
}

// ReadManifest gets only text, so a.png need not exist. The shifts depend on the picture's size
// and are therefore filled in by a second step, ApplyDefaultShifts, once the cell has its image.
TEST(Manifest, AHandWrittenDescriptionGetsTheDefaults) {
  Manifest m = ReadManifest(Sprite(), "m.json");
  const auto& s = m.sprite;
  EXPECT_EQ(s.header.version, 0x00011000);
  // A missing count stays unset instead of becoming 0, so it can be told apart from one that was
  // given.
  EXPECT_FALSE(s.header.nSeqs.has_value());
  EXPECT_EQ(s.header.apWax[0], 0);
  // The list gives one slot; the slots after it read as empty, not as 0, which would refer to
  // action 0.
  EXPECT_EQ(s.header.apWax[1], pictures::kEmpty);
  EXPECT_EQ(s.actions[0].pad4, 0);
  EXPECT_EQ(s.sequences[0].apFrame[1], 1);
  EXPECT_EQ(s.sequences[0].apFrame[2], pictures::kEmpty);
  EXPECT_TRUE(s.cells[0].compressed);
  // ApplyDefaultShifts needs this image: its width of 7 gives xShift -3, half the width with the
  // fraction dropped, and its height of 10 gives yShift -10.
  m.sprite.cells[0].image = host::IndexedImage(7, 10);
  pictures::ApplyDefaultShifts(m);
  EXPECT_EQ(m.sprite.frames[0].xShift, -3);  // the centre of the bottom row
  EXPECT_EQ(m.sprite.frames[0].yShift, -10);
  EXPECT_EQ(m.sprite.frames[1].xShift, 4);  // given
  // Each shift gets its default separately: this frame keeps its given xShift of 4 and still gets
  // the yShift it left out.
  EXPECT_EQ(m.sprite.frames[1].yShift, -10);
}

TEST(Manifest, WrittenInRecordOrderAndReadBackTheSame) {
  Manifest m = ReadManifest(Sprite(), "m.json");
  // The count does not match the single sequence and is negative; it has to come back as it stands
  // instead of being recomputed or refused.
  m.sprite.header.nSeqs = -7;
  // The largest value a 32-bit field can hold; the fault cases refuse 2147483648, one more.
  m.sprite.frames[1].pad3 = 2147483647;
  const std::string text = pictures::WriteManifest(m.sprite);
  // Comparing the text of a second writing with the first finds a field lost or changed in reading
  // without comparing the structures member by member.
  EXPECT_EQ(pictures::WriteManifest(ReadManifest(text, "m.json").sprite), text);
  // Keys in record order, slot lists on one line with empty slots as null.
  EXPECT_LT(text.find("\"version\""), text.find("\"nSeqs\""));
  EXPECT_LT(text.find("\"xShift\""), text.find("\"cell\""));
  // The closing quote is part of the search, so "cells" does not match here.
  EXPECT_LT(text.find("\"cell\""), text.find("\"unitwidth\""));
  // Slots after the last used one are left out of the written list; the null below is kept because
  // a used slot follows it and would otherwise move from 1 to 0.
  EXPECT_NE(text.find("\"apFrame\": [0, 1]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"nSeqs\": -7"), std::string::npos);
  Manifest gaps = ReadManifest(
      Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": [null, 0])"),
      "m.json");
  EXPECT_NE(pictures::WriteManifest(gaps.sprite).find("\"apWax\": [null, 0]"), std::string::npos);
}

// A palette list of 256 entries, the last one given.
std::string Palette(const std::string& last) {
  std::string list = "[";
  for (int i = 0; i < 255; ++i) list += "\"#0a0B0c\", ";
  return list + "\"" + last + "\"]";
}

TEST(Manifest, ThePaletteThePicturesWereWrittenWithIsRecordedAfterTheRecords) {
  const Manifest m = ReadManifest(
      R"({"kind": "fme", "frame": {}, "cell": {"png": "c.png"}, "palette": )" + Palette("#FFfe01") +
          "}",
      "m.json");
  ASSERT_EQ(m.sprite.palette.size(), 256u);
  EXPECT_EQ(m.sprite.palette[0], (host::Colour{10, 11, 12}));
  EXPECT_EQ(m.sprite.palette[255], (host::Colour{255, 254, 1}));
  const std::string text = pictures::WriteManifest(m.sprite);
  EXPECT_EQ(pictures::WriteManifest(ReadManifest(text, "m.json").sprite), text);
  // Sixteen a line, in the order of the entries.
  EXPECT_NE(text.find("\"palette\": [\n    \"#0a0b0c\", \"#0a0b0c\","), std::string::npos) << text;
  EXPECT_NE(text.find("\"#0a0b0c\", \"#fffe01\"\n  ]\n}\n"), std::string::npos) << text;
  EXPECT_LT(text.find("\"cell\""), text.find("\"palette\""));
}

// The two kinds with a single picture use "frame" and "cell" or "texture" in place of lists. In
// memory they use the same vectors as a wax, so the picture of a bm is cells[0] too.
TEST(Manifest, FmeAndBmDescriptions) {
  Manifest fme = ReadManifest(
      R"({"kind": "fme", "frame": {"flip": 1}, "cell": {"png": "c.png", "compressed": false}})",
      "m");
  EXPECT_EQ(fme.sprite.kind, pictures::Kind::kFme);
  EXPECT_EQ(fme.sprite.frames[0].flip, 1);
  EXPECT_FALSE(fme.sprite.cells[0].compressed);
  Manifest bm =
      ReadManifest(R"({"kind": "bm", "texture": {"png": "t.png", "transparent": 62}})", "m");
  bm.sprite.cells[0].image = host::IndexedImage(64, 32);
  pictures::ApplyDefaultShifts(bm);
  // The description gave no idemX or idemY, so both come from the image, 64 wide and 32 high.
  EXPECT_EQ(bm.sprite.texture.idemX, 64);
  EXPECT_EQ(bm.sprite.texture.idemY, 32);
  EXPECT_EQ(bm.sprite.texture.transparent, 0x3E);
  // The manifest read back has no image to take a size from, so 64 can only come from the text:
  // the writer has to store the filled-in value.
  EXPECT_EQ(ReadManifest(pictures::WriteManifest(bm.sprite), "m").sprite.texture.idemX, 64);
}

TEST(Manifest, FaultsAreNamedByTheirJsonPath) {
  struct Case {
    std::string text, message;
  };
  const std::vector<Case> cases = {
      {"{\"kind\": \"wax\",", "m.json: invalid JSON: "},
      {"[1, 2]", "m.json: must be a JSON object"},
      {R"({"kind": "png"})", "m.json: kind: must be \"wax\", \"fme\" or \"bm\""},
      {R"({"frame": {}})", "m.json: kind: missing field"},
      {Sprite(R"([{"xShift": 1}, {"cell": 0}])"), "m.json: frames[0].cell: missing field"},
      {Sprite(R"([{"cell": 0}, {"cell": 3}])"),
       "m.json: frames[1].cell: refers to cell 3, but there is 1 cell (numbered from 0)"},
      {Sprite(R"([{"cell": 0}, {"cell": -1}])"), "m.json: frames[1].cell: refers to cell -1"},
      {Sprite(R"([{"cell": 0}, {"cell": "0"}])"),
       "m.json: frames[1].cell: must be the index of a cell"},
      {Sprite(R"([{"cell": 0}, {"cell": 0, "xShift": 2147483648}])"),
       "m.json: frames[1].xShift: 2147483648 is out of range (-2147483648 to 2147483647)"},
      {Sprite(R"([{"cell": 0}, {"cell": 0, "yShift": 1.5}])"),
       "m.json: frames[1].yShift: must be a whole number"},
      {Sprite(R"([{"cell": 0}, {"cell": 0, "xshift": 1}])"),
       "m.json: frames[1].xshift: unknown field"},
      {Sprite(R"([{"cell": 0}])"),
       "m.json: sequences[0].apFrame[1]: refers to frame 1, but there is 1 frame"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": [1])"),
       "m.json: header.apWax[0]: refers to action 1, but there is 1 action"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("yScale": 2, "apWax": [0])"),
       "m.json: header.xScale: missing field"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])",
              R"("xScale": 1, "yScale": 2, "apWax": [0], "nCells": "3")"),
       "m.json: header.nCells: must be a whole number"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": {"0": 0})"),
       "m.json: header.apWax: must be a list"},
      {Sprite(
           R"([{"cell": 0}, {"cell": 0}])",
           R"("xScale": 1, "yScale": 2, "apWax": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0])"),
       "m.json: header.apWax: holds 33 slots, more than 32"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": [0])",
              R"([{"png": "../x.png"}])"),
       "m.json: cells[0].png: \"../x.png\" must be the name of a file in the directory"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": [0])",
              R"([{"png": "a.png", "compressed": 1}])"),
       "m.json: cells[0].compressed: must be true or false"},
      {R"({"kind": "bm", "texture": {"png": "t.png", "transparent": 256}})",
       "m.json: texture.transparent: 256 is out of range (0 to 255)"},
      {R"({"kind": "fme", "frame": {}})", "m.json: cell: missing field"},
      {R"({"kind": "fme", "frame": {"cell": 0}, "cell": {"png": "c.png"}})",
       "m.json: frame.cell: unknown field"},
      {R"({"kind": "bm", "texture": {"png": "t.png"}, "frames": []})",
       "m.json: frames: unknown field"},
      // A key given twice counts with its last value, as in a document tree; the first
      // fault in record order is named, wherever its key stands.
      {R"({"kind": "bm", "texture": {"png": "t.png"}, "texture": 5})",
       "m.json: texture: must be an object"},
      {R"({"cells": [], "kind": "wax", "frames": [], "sequences": [], "actions": []})",
       "m.json: header: missing field"},
      {Sprite(R"([{"cell": 0, "xShift": "a"}, {"cell": 0, "flip": "b"}])",
              R"("apWax": [0], "yScale": 2, "xScale": 1, "xScale": true)"),
       "m.json: header.xScale: must be a whole number"},
      {Sprite(R"([{"cell": 0}, {"cell": 0}])", R"("xScale": 1, "yScale": 2, "apWax": [0])",
              R"([{"png": "a.png", "png": 7}])"),
       "m.json: cells[0].png: must be a file name"},
      {R"({"kind": "wax", "kind": "cel"})", "m.json: kind: must be \"wax\", \"fme\" or \"bm\""},
      {R"({"kind": "bm", "texture": {"png": "t.png"}, "palette": ["#000000"]})",
       "m.json: palette: must be a list of 256 colours"},
      {R"({"kind": "bm", "texture": {"png": "t.png"}, "palette": )" + Palette("#00000g") + "}",
       "m.json: palette[255]: must be a colour written \"#rrggbb\""},
  };
  for (const Case& c : cases) {
    try {
      ReadManifest(c.text, "m.json");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const pictures::BadInput& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
}

}  // namespace
