// The records of WAX and FME files. Every field is a little-endian signed 32-bit
// number; links are absolute file offsets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/core/byte_reader.h"

namespace sprite {

constexpr int kSlots = 32;  // actions per file, sequences per action, frames per sequence

struct WaxHeader {  // 160 bytes at offset 0 of a WAX file
  static constexpr int kSize = 160;
  int32_t version, nSeqs, nFrames, nCells, xScale, yScale, extraLight, pad4;
  std::array<int32_t, kSlots> apWax;  // 0 = no action in that slot
};

struct Wax {  // 156 bytes, one action
  static constexpr int kSize = 156;
  int32_t worldWidth, worldHeight, frameRate, nFrames, pad2, pad3, pad4;
  std::array<int32_t, kSlots> apSeq;
};

struct Seq {  // 144 bytes, one sequence
  static constexpr int kSize = 144;
  int32_t pad1, pad2, pad3, pad4;
  std::array<int32_t, kSlots> apFrame;  // 0 = empty slot
};

struct Frame {  // 32 bytes; also the head of an FME file
  static constexpr int kSize = 32;
  int32_t xShift, yShift, flip, pCell, unitwidth, unitheight, pad3, pad4;
};

struct Cell {  // the 24-byte cell header, followed by the body
  static constexpr int kSize = 24;
  int32_t width, height, compression, size, aOffsets, pad1;
};

// Each reader gives the record at offset, or nothing when any of its bytes lies
// outside the view.
std::optional<WaxHeader> ReadWaxHeader(const host::ByteView& file, int64_t offset);
std::optional<Wax> ReadWax(const host::ByteView& file, int64_t offset);
std::optional<Seq> ReadSeq(const host::ByteView& file, int64_t offset);
std::optional<Frame> ReadFrame(const host::ByteView& file, int64_t offset);
std::optional<Cell> ReadCell(const host::ByteView& file, int64_t offset);

// The 32 bytes of a Frame record as it lies in a file (the head of an FME file).
std::array<uint8_t, Frame::kSize> FrameBytes(const Frame& frame);

// Compressed cells written by the game's own tools count their column offsets and their
// size from the start of the cell header, so that their first column offset is 24 plus
// the 4 × width bytes of the table, and 24 + size reaches 24 bytes past the cell. True
// for such a cell at pCell.
bool CountsFromHeader(const host::ByteView& file, int64_t pCell, const Cell& cell);

// The body size of a cell as the console tools count it: width × height for an
// uncompressed cell, size for a compressed one; nothing for another compression.
// 64-bit, so that no product wraps.
std::optional<int64_t> CellBodySize(const Cell& cell);

}  // namespace sprite
