// A WAX file laid out as the game's own are (actions from slot 0 on, every view slot
// used, records at multiples of 4), with many frames of raw and compressed cells whose
// pictures the tests know pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

struct SpriteFrame {
  int32_t width = 0, height = 0;
  bool compressed = false;
  std::vector<uint8_t> pixels;  // column after column from the left, each from the bottom
  uint8_t At(int32_t column, int32_t row) const { return pixels[column * height + row]; }
};

struct ViewerSprite {
  std::vector<uint8_t> bytes;
  std::vector<SpriteFrame> frames;  // in the order the viewer shows them
};

// actions actions of seqsPerAction sequences of framesPerSeq frames each; the last
// action also reuses the first action's first sequence in one view (contributing no
// frames of its own). Each picture is a frame of its own size in the shape of a Γ:
// an outline, a bar down the left and a bar across the top, colour 0 elsewhere (which
// compressed cells leave transparent). gameSizes writes compressed cells as the game's
// tools do, their size and offsets counted from the cell header.
ViewerSprite MakeViewerSprite(int actions, int seqsPerAction, int framesPerSeq,
                              bool gameSizes = false);

}  // namespace testing_support
