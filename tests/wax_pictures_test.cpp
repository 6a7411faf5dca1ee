// WAX and FME files to pictures and back: generated sprites survive unpack -> pack ->
// unpack with the same description and pixels, sprites in the game's layout pack to
// the very same bytes, and an edited cell changes only the frames that share it.
#include "pictures/wax_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pictures/manifest.h"
#include "sprite/cell_decode.h"
#include "sprite/cell_encode.h"
#include "sprite/frame_walk.h"
#include "tools/samples/wax_writer.h"

namespace {

using pictures::SpritePictures;
using Bytes = std::vector<uint8_t>;

// The sprite as pack sees it after a trip through the description's text.
SpritePictures ThroughDescription(const SpritePictures& sprite) {
  pictures::Manifest m = pictures::ReadManifest(pictures::WriteManifest(sprite), "manifest.json");
  for (size_t c = 0; c < sprite.cells.size(); ++c) m.sprite.cells[c].image = sprite.cells[c].image;
  pictures::ApplyDefaultShifts(m);
  return m.sprite;
}

void ExpectSamePictures(const SpritePictures& a, const SpritePictures& b, const std::string& what) {
  EXPECT_EQ(pictures::WriteManifest(a), pictures::WriteManifest(b)) << what;
  ASSERT_EQ(a.cells.size(), b.cells.size()) << what;
  for (size_t c = 0; c < a.cells.size(); ++c) {
    EXPECT_EQ(a.cells[c].image.width, b.cells[c].image.width) << what << " cell " << c;
    EXPECT_EQ(a.cells[c].image.pixels, b.cells[c].image.pixels) << what << " cell " << c;
  }
}

TEST(WaxPictures, GeneratedSpritesSurviveUnpackPackUnpack) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Any layout: shared records, empty slots, both size conventions, a cell at the end.
    const Bytes any = samples::GenerateWax(seed).bytes;
    const SpritePictures first = pictures::UnpackWax(any, "any.wax");
    const Bytes packed = pictures::PackWax(ThroughDescription(first));
    ExpectSamePictures(first, pictures::UnpackWax(packed, "packed.wax"),
                       "seed " + std::to_string(seed));
    // The frame walk visits the same number of frames.
    EXPECT_EQ(sprite::ListFrames(packed).frames.size(), sprite::ListFrames(any).frames.size());
  }
}

TEST(WaxPictures, SpritesInTheGameLayoutPackToTheirOwnBytes) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const Bytes game = samples::GenerateGameWax(seed, 1 + static_cast<int>(seed % 5)).bytes;
    const SpritePictures sprite = pictures::UnpackWax(game, "game.wax");
    const Bytes packed = pictures::PackWax(ThroughDescription(sprite));
    // A cell that no frame reaches is not taken apart; all the rest stays in place.
    if (static_cast<int32_t>(sprite.cells.size()) == *sprite.header.nCells) {
      EXPECT_EQ(packed, game) << "seed " << seed;
    } else {
      ASSERT_LT(packed.size(), game.size());
      EXPECT_TRUE(std::equal(packed.begin(), packed.end(), game.begin())) << "seed " << seed;
    }
  }
}

TEST(WaxPictures, CellsAreNumberedInTheOrderTheWalkFirstReachesThem) {
  // Frames reach the cells C, A, C, B: cell 0 is C, the cell of FME number 1.
  samples::WaxWriter w;
  const int32_t a = w.AddRawCell(1, 1, {1}), b = w.AddRawCell(1, 1, {2}),
                c = w.AddRawCell(1, 1, {3});
  std::array<int32_t, 32> frames{};
  frames[0] = w.AddFrame(c);
  frames[1] = w.AddFrame(a);
  frames[3] = w.AddFrame(c);
  frames[4] = w.AddFrame(b);
  std::array<int32_t, 32> seqs{};
  seqs.fill(w.AddSeq(frames));
  w.SetAction(2, w.AddWax(seqs));
  const SpritePictures sprite = pictures::UnpackWax(w.Bytes(), "order.wax");
  ASSERT_EQ(sprite.cells.size(), 3u);
  EXPECT_EQ(sprite.cells[0].image.pixels, Bytes{3});
  EXPECT_EQ(sprite.cells[1].image.pixels, Bytes{1});
  EXPECT_EQ(sprite.cells[2].image.pixels, Bytes{2});
  EXPECT_EQ(sprite.cells[0].png, "cell-001.png");
  ASSERT_EQ(sprite.frames.size(), 4u);
  EXPECT_EQ(sprite.frames[2].cell, 0);  // the second frame of cell C
  EXPECT_EQ(sprite.sequences[0].apFrame[2], pictures::kEmpty);
  EXPECT_EQ(sprite.header.apWax[2], 0);
  EXPECT_EQ(sprite.header.apWax[0], pictures::kEmpty);
  // Packed in the game's layout: header, action, sequence, frames, cells in first use.
  const Bytes packed = pictures::PackWax(ThroughDescription(sprite));
  const host::ByteView view(packed);
  EXPECT_EQ(view.I32(32 + 8), 160);
  EXPECT_EQ(view.I32(160 + 28), 160 + 156);
  const int32_t firstFrame = 160 + 156 + 144;
  EXPECT_EQ(view.I32(160 + 156 + 16), firstFrame);
  EXPECT_EQ(view.I32(firstFrame + 12), firstFrame + 4 * 32);           // C, written first
  EXPECT_EQ(view.I32(firstFrame + 2 * 32 + 12), firstFrame + 4 * 32);  // C shared, written once
  EXPECT_EQ(static_cast<int>(packed.size()), firstFrame + 4 * 32 + 3 * 25);
}

TEST(WaxPictures, CountsLeftOutAreThoseOfTheRecordsWrittenUnreachedOnesLast) {
  const Bytes game = samples::GenerateGameWax(4, 2).bytes;
  SpritePictures sprite = pictures::UnpackWax(game, "game.wax");
  sprite.header.nSeqs.reset();
  sprite.header.nFrames.reset();
  sprite.header.nCells = 99;  // given: written as it is
  pictures::CellPicture spare;
  spare.png = "spare.png";
  spare.image = host::IndexedImage(2, 3);
  spare.image.pixels = {1, 2, 3, 4, 5, 6};
  spare.compressed = false;
  sprite.cells.insert(sprite.cells.begin(), spare);  // first in the list, reached by nothing
  for (auto& frame : sprite.frames) ++frame.cell;
  const Bytes packed = pictures::PackWax(sprite);
  const host::ByteView view(packed);
  EXPECT_EQ(view.I32(4), static_cast<int32_t>(sprite.sequences.size()));
  EXPECT_EQ(view.I32(8), static_cast<int32_t>(sprite.frames.size()));
  EXPECT_EQ(view.I32(12), 99);
  // The spare cell closes the file.
  EXPECT_EQ(Bytes(packed.end() - 6, packed.end()), (Bytes{5, 3, 1, 6, 4, 2}));
  EXPECT_EQ(pictures::UnpackWax(packed, "packed.wax").cells.size(), sprite.cells.size() - 1);
}

// Pixels of every visited frame's cell, in walk order.
std::vector<Bytes> FramePixels(const Bytes& wax) {
  struct Sink : sprite::PixelSink {
    Bytes px;
    void Plot(int32_t column, int32_t row, uint8_t colour) override {
      px.insert(px.end(), {static_cast<uint8_t>(column), static_cast<uint8_t>(row), colour});
    }
  };
  std::vector<Bytes> out;
  for (const auto& visited : sprite::ListFrames(wax).frames) {
    Sink sink;
    auto cell = sprite::ReadCell(wax, visited.frame.pCell);
    sink.px = {static_cast<uint8_t>(cell->width), static_cast<uint8_t>(cell->height)};
    sprite::DecodeCellAt(wax, visited.frame.pCell, sink);
    out.push_back(sink.px);
  }
  return out;
}

TEST(WaxPictures, AnEditedCellChangesOnlyTheFramesThatShareIt) {
  const Bytes original = samples::GenerateGameWax(11, 3).bytes;
  const SpritePictures sprite = pictures::UnpackWax(original, "game.wax");
  // The walk's frames and which cell each shows.
  std::vector<int32_t> cellOfFrame;
  for (const auto& visited : sprite::ListFrames(original).frames)
    cellOfFrame.push_back(visited.frame.pCell);
  struct Edit {
    std::string what;
    int extraColumns, extraRows;
  };
  for (const Edit& edit : std::vector<Edit>{{"one pixel", 0, 0}, {"larger than its room", 9, 13}}) {
    SpritePictures edited = ThroughDescription(sprite);
    host::IndexedImage& image = edited.cells[1].image;
    host::IndexedImage grown(image.width + edit.extraColumns, image.height + edit.extraRows);
    for (int32_t y = 0; y < image.height; ++y)
      for (int32_t x = 0; x < image.width; ++x) grown.At(x, y) = image.At(x, y);
    grown.At(0, 0) = static_cast<uint8_t>(image.At(0, 0) == 77 ? 78 : 77);
    image = grown;
    edited.cells[1].writtenWidth = grown.width;  // as the packed file's description has it
    edited.cells[1].writtenHeight = grown.height;
    const Bytes packed = pictures::PackWax(edited);
    const std::vector<Bytes> before = FramePixels(original), after = FramePixels(packed);
    ASSERT_EQ(before.size(), after.size());
    // The cell offsets of the original tell which frames share cell 1 (the second cell
    // the walk reaches).
    std::vector<int32_t> order;
    for (int32_t p : cellOfFrame)
      if (std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
    int changed = 0;
    for (size_t f = 0; f < before.size(); ++f) {
      const bool shares = cellOfFrame[f] == order[1];
      EXPECT_EQ(before[f] != after[f], shares) << edit.what << ", frame " << f + 1;
      changed += shares;
    }
    EXPECT_GT(changed, 0);
    ExpectSamePictures(edited, pictures::UnpackWax(packed, "packed.wax"), edit.what);
  }
}

TEST(WaxPictures, FmeFilesKeepTheirFrameFieldsAndGetTheCellRightAfterTheHeader) {
  const Bytes cell = sprite::EncodeCell({3, 2, 1, 0, 0, 0}, Bytes{1, 0, 3, 4, 0, 6});
  Bytes fme = samples::MakeFme(cell, 40);  // a cell that does not follow the header
  host::StoreU32(fme.data(), static_cast<uint32_t>(-5));
  host::StoreU32(fme.data() + 28, 9);
  const SpritePictures sprite = pictures::UnpackFme(fme, "x.fme");
  EXPECT_EQ(sprite.frames[0].xShift, -5);
  EXPECT_EQ(sprite.frames[0].pad4, 9);
  const Bytes packed = pictures::PackFme(ThroughDescription(sprite));
  EXPECT_EQ(host::ByteView(packed).I32(12), 32);
  EXPECT_EQ(Bytes(packed.begin() + 32, packed.end()), cell);
  ExpectSamePictures(sprite, pictures::UnpackFme(packed, "y.fme"), "fme");
  // Top row first: the top row of the cell is 3 4 ... read from the body's row 1.
  EXPECT_EQ(sprite.cells[0].image.At(0, 0), 0);
  EXPECT_EQ(sprite.cells[0].image.At(0, 1), 1);
  EXPECT_EQ(sprite.cells[0].image.At(1, 0), 4);
}

TEST(WaxPictures, DamagedFilesAreRefusedWithTheRecordNamed) {
  struct Case {
    std::string what;
    Bytes bytes;
    std::string message;
    bool fme = false;
  };
  std::vector<Case> cases;
  cases.push_back({"short header", Bytes(100, 0),
                   "bad.wax: the WaxHeader record at offset 0 lies outside the file"});
  {
    samples::WaxWriter w;
    w.SetAction(0, 5000);
    cases.push_back({"action outside", w.Bytes(),
                     "bad.wax: the Wax record at offset 5000 lies outside the file"});
  }
  auto oneCell = [](const std::array<int32_t, 6>& header, const Bytes& body) {
    samples::WaxWriter w;
    const int32_t cell = w.AddCellHeader(header, body);
    std::array<int32_t, 32> frames{};
    frames[0] = w.AddFrame(cell);
    std::array<int32_t, 32> seqs{};
    seqs.fill(w.AddSeq(frames));
    w.SetAction(0, w.AddWax(seqs));
    return std::pair{w.Bytes(), cell};
  };
  {
    auto [bytes, at] = oneCell({3, 3, 7, 0, 0, 0}, Bytes(9, 1));
    cases.push_back({"compression 7", bytes,
                     "bad.wax: the cell at offset " + std::to_string(at) +
                         " has compression 7, which defines no body size"});
  }
  {
    auto [bytes, at] = oneCell({100, 100, 0, 0, 0, 0}, Bytes(9, 1));
    cases.push_back({"raw cell cut", bytes,
                     "bad.wax: the cell at offset " + std::to_string(at) + " needs 10000 bytes"});
  }
  {
    // A compressed cell that claims hundreds of millions of pixels in a few bytes.
    auto [bytes, at] = oneCell({30000, 30000, 1, 4, 0, 0}, Bytes(4, 0));
    cases.push_back(
        {"huge claim", bytes,
         "bad.wax: the cell at offset " + std::to_string(at) + " claims 30000 x 30000 pixels"});
  }
  // Compressed cells cut by the end of the FME file: the column data, the column table.
  auto fme = [](const std::array<int32_t, 6>& header, const Bytes& body) {
    Bytes cell;
    for (int32_t v : header) host::PutI32(cell, v);
    cell.insert(cell.end(), body.begin(), body.end());
    return samples::MakeFme(cell);
  };
  cases.push_back({"compressed cell cut", fme({2, 3, 1, 40, 0, 0}, Bytes(11, 1)),
                   "bad.fme: the cell at offset 32 runs past the end of the file: its header "
                   "and size 40 reach 29 bytes beyond it",
                   true});
  cases.push_back({"column table cut", fme({40, 3, 1, 0, 0, 0}, Bytes(12, 0)),
                   "bad.fme: the cell at offset 32 runs past the end of the file: its column "
                   "table of 160 bytes reaches 148 bytes beyond it",
                   true});
  {
    auto [bytes, at] = oneCell({0, 4, 0, 0, 0, 0}, {});
    cases.push_back({"no columns", bytes,
                     "bad.wax: the cell at offset " + std::to_string(at) + " is 0 x 4 pixels"});
  }
  for (const Case& c : cases) {
    try {
      if (c.fme)
        pictures::UnpackFme(c.bytes, "bad.fme");
      else
        pictures::UnpackWax(c.bytes, "bad.wax");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const pictures::BadInput& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace
