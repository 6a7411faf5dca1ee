// The program-wide state of quilp: what start-up and indexing build, and what the
// display loop reads and updates. Tables count from 1 in the file's own terms; here
// they are vectors whose element 0 is entry 1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/wax_records.h"

namespace viewer {

constexpr int kActionSlots = sprite::kSlots;
constexpr int kSeqSlots = sprite::kSlots;
constexpr int kFrameSlots = sprite::kSlots;

// The first 32000 bytes of a WAX file as 8000 longs, then 8192 entries of 0: the
// in-memory copy that the structure walk reads.
constexpr int kFileBytes = 32000;
constexpr int kFileLongsLoaded = kFileBytes / 4;
constexpr int kFileLongsEntries = 16192;

// What the viewer keeps of a sprite::Frame record: its first four fields.
struct FrameEntry {
  int32_t xShift = 0, yShift = 0, flip = 0, pCell = 0;
};

// What the display keeps of a sprite::Cell header: the low 16-bit halves of width,
// height and compression, each signed, and size whole, so that a compressed cell of
// more than 65535 bytes is shown whole.
struct CellEntry {
  int16_t width = 0, height = 0, compression = 0;
  int32_t size = 0;
};

struct QuilpState {
  std::string waxName;
  std::array<uint8_t, 768> paletteBlock{};

  // The first four longs of the WaxHeader: version, nSeqs, nFrames, nCells.
  std::array<int32_t, offsetof(sprite::WaxHeader, xScale) / 4> headerLongs{};
  std::array<int32_t, kActionSlots> actionOffsets{};
  int32_t actionCount = 0;
  std::vector<std::array<int32_t, kSeqSlots>> seqOffsets;  // one row per action
  std::vector<int32_t> uniqueSeqs;                         // at most nFrames + 1
  std::vector<int32_t> frameOffsets;                       // at most nFrames + 1
  // Entries for the frames collected (at most nFrames). The frames beyond them have a
  // frame offset of 0 and so all read the file header as their record: headerFrame.
  std::vector<FrameEntry> frameTable;
  FrameEntry headerFrame;
  CellEntry currentCell;  // the cell header of the frame last drawn

  int32_t currentFrame = 1;

  int32_t nFrames() const { return headerLongs[offsetof(sprite::WaxHeader, nFrames) / 4]; }
  const FrameEntry& FrameAt(int32_t frame) const {
    return frame >= 1 && static_cast<size_t>(frame) <= frameTable.size() ? frameTable[frame - 1]
                                                                         : headerFrame;
  }
};

}  // namespace viewer
