// The program-wide state of quilp: what start-up and indexing build, and what the
// display loop reads and updates. Tables count from 1 in the file's own terms; here
// they are vectors whose element 0 is entry 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

constexpr int kActionSlots = 32;
constexpr int kSeqSlots = 32;
constexpr int kFrameSlots = 32;

// The first 32000 bytes of a WAX file as 8000 longs, then 8192 entries of 0: the
// in-memory copy that the structure walk reads.
constexpr int kFileBytes = 32000;
constexpr int kFileLongsLoaded = kFileBytes / 4;
constexpr int kFileLongsEntries = 16192;

// The first four fields of a Frame record.
struct FrameEntry {
  int32_t xShift = 0, yShift = 0, flip = 0, pCell = 0;
};

// A cell header as the display uses it: the low 16-bit halves of width, height,
// compression and size, each signed.
struct CellEntry {
  int16_t width = 0, height = 0, compression = 0, size = 0;
};

struct QuilpState {
  std::string waxName;
  std::array<uint8_t, 768> paletteBlock{};

  std::array<int32_t, 4> headerLongs{};  // version, nSeqs, nFrames, nCells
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

  int32_t nFrames() const { return headerLongs[2]; }
  const FrameEntry& FrameAt(int32_t frame) const {
    return frame >= 1 && static_cast<size_t>(frame) <= frameTable.size() ? frameTable[frame - 1]
                                                                         : headerFrame;
  }
};

}  // namespace viewer
