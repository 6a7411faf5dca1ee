/*
 * Draws numbered test pictures and writes them into a WAX file in two passes. MakeViewerSprite
 * first writes frames, sequences and views with a cell offset of 0, noting where each frame lies,
 * then adds the pictures as cells and patches their offsets into the finished bytes. Pictures,
 * frame offsets and cell offsets are kept in the same order, and the patching relies on that.
 */
#include "support/viewer_sprite.h"

#include <array>

#include "host/core/byte_reader.h"
#include "sprite/cell_encode.h"
#include "tools/samples/wax_writer.h"

namespace testing_support {

namespace {

// Size, colours and packing all follow from index: picture 1 is 19 × 28, compressed, with outline
// 33, bar 41 and top 49.
SpriteFrame Picture(int index) {
  SpriteFrame f;
  f.width = 12 + (index * 7) % 41;
  f.height = 17 + (index * 11) % 60;
  f.compressed = index % 2 == 1;
  const uint8_t outline = static_cast<uint8_t>(32 + index % 16), bar = 40 + index % 8,
                top = static_cast<uint8_t>(48 + index % 8);
  for (int32_t x = 0; x < f.width; ++x) {
    for (int32_t y = 0; y < f.height; ++y) {
      uint8_t c = 0;
      // The first match wins, so the outline goes over both bars. Rows count from the bottom: at
      // height 28 the top bar is rows 22 to 26, with row 27 left to the outline.
      if (x == 0 || y == 0 || x == f.width - 1 || y == f.height - 1)
        c = outline;
      else if (y >= f.height - 1 - f.height / 5)
        c = top;
      else if (x <= f.width / 4)
        c = bar;
      f.pixels.push_back(c);
    }
  }
  return f;
}

// Pads with zero bytes to a multiple of 4, so that the next cell starts on one: a size of 26 gets
// two.
void Align(samples::WaxWriter& w) {
  while (w.Size() % 4 != 0) w.AddBytes({0});
}

}  // namespace

ViewerSprite MakeViewerSprite(int actions, int seqsPerAction, int framesPerSeq, bool gameSizes) {
  samples::WaxWriter w;
  ViewerSprite sprite;
  // The structure first, so that it lies in the first 32000 bytes the viewer indexes;
  // the cells after it, their offsets patched into the frames at the end.
  std::vector<int32_t> frameOffsets;
  std::vector<std::vector<int32_t>> seqsOfAction(actions);
  for (int a = 0; a < actions; ++a) {
    for (int s = 0; s < seqsPerAction; ++s) {
      std::array<int32_t, 32> apFrame{};
      // The used slots are 1, 3, 5 and so on, so framesPerSeq can be 16 at most: frame 15 lands in
      // slot 31.
      for (int f = 0; f < framesPerSeq; ++f) {
        // Empty slots between used ones, and shifts that the viewer ignores.
        apFrame[2 * f + 1] = w.AddFrame(0, f * 3 - 4, 5 - f, f % 2);
        frameOffsets.push_back(apFrame[2 * f + 1]);
        sprite.frames.push_back(Picture(static_cast<int>(sprite.frames.size())));
      }
      seqsOfAction[a].push_back(w.AddSeq(apFrame));
    }
  }
  for (int a = 0; a < actions; ++a) {
    std::array<int32_t, 32> apSeq{};
    // The sequences repeat over the 32 views: with three of them, views 0 to 3 get 0, 1, 2, 0.
    // seqsPerAction must be at least 1 for the remainder to exist.
    for (int v = 0; v < 32; ++v) apSeq[v] = seqsOfAction[a][v % seqsPerAction];
    if (a == actions - 1 && a > 0) apSeq[31] = seqsOfAction[0][0];
    w.SetAction(a, w.AddWax(apSeq, 40, 60, 10));
  }
  std::vector<int32_t> cells;
  for (const SpriteFrame& picture : sprite.frames) {
    if (picture.compressed) {
      std::vector<std::vector<uint8_t>> columns;
      // Pixels lie column by column, so column x is the run from x * height up to (x + 1) *
      // height.
      for (int32_t x = 0; x < picture.width; ++x)
        columns.push_back(
            sprite::EncodeColumn({picture.pixels.begin() + x * picture.height,
                                   picture.pixels.begin() + (x + 1) * picture.height}));
      cells.push_back(w.AddCompressedCell(picture.width, picture.height, columns, gameSizes));
    } else {
      cells.push_back(w.AddRawCell(picture.width, picture.height, picture.pixels));
    }
    Align(w);
  }
  w.SetHeaderField(0, 0x00100100);
  w.SetHeaderField(1, actions * seqsPerAction);
  w.SetHeaderField(2, static_cast<int32_t>(sprite.frames.size()));
  w.SetHeaderField(3, static_cast<int32_t>(sprite.frames.size()));
  sprite.bytes = w.Bytes();
  // The cell offset lies 12 bytes into a frame record.
  for (size_t f = 0; f < cells.size(); ++f)
    host::StoreU32(sprite.bytes.data() + frameOffsets[f] + 12, static_cast<uint32_t>(cells[f]));
  return sprite;
}

}  // namespace testing_support
