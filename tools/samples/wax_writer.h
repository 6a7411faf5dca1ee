// Builds WAX and FME files in memory, record by record, for the tests, the demo and
// the benchmarks. Records are appended in the order they are added, so their offsets
// are known to the caller.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace samples {

class WaxWriter {
 public:
  WaxWriter();  // the 160-byte header at offset 0, all zero

  void SetHeaderField(int index, int32_t value);  // 0 version .. 7 pad4
  void SetAction(int slot, int32_t waxOffset);

  // A raw cell; pixels are column after column, each from the bottom row up.
  int32_t AddRawCell(int32_t width, int32_t height, const std::vector<uint8_t>& pixels);
  // A compressed cell from already encoded columns. The column table's entries count
  // from tableBase; with sizeFromHeader the size field counts the 24 header bytes too
  // (as the game's own tools write it).
  int32_t AddCompressedCell(int32_t width, int32_t height,
                            const std::vector<std::vector<uint8_t>>& columns,
                            bool sizeFromHeader = false, int32_t tableBase = 0);
  // A cell header with any field values and the given body bytes.
  int32_t AddCellHeader(const std::array<int32_t, 6>& fields, const std::vector<uint8_t>& body);
  int32_t AddFrame(int32_t pCell, int32_t xShift = 0, int32_t yShift = 0, int32_t flip = 0);
  int32_t AddSeq(const std::array<int32_t, 32>& apFrame);
  int32_t AddWax(const std::array<int32_t, 32>& apSeq, int32_t worldWidth = 0,
                 int32_t worldHeight = 0, int32_t frameRate = 0);
  // Overwrites the long at offset (to link records added before their targets).
  void Patch(int32_t offset, int32_t value);
  // Raw bytes, for padding or trailing data.
  int32_t AddBytes(const std::vector<uint8_t>& bytes);

  int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  int32_t AddLongs(const std::vector<int32_t>& longs);
  std::vector<uint8_t> bytes_;
};

// An FME file as kestrum writes it: 32-byte header with pCell 32, then the cell bytes.
std::vector<uint8_t> MakeFme(const std::vector<uint8_t>& cellBytes, int32_t pCell = 32);

// A generated sprite: several actions with shared sequences, frames and cells, raw and
// compressed cells, both size conventions, a cell at the very end of the file.
struct GeneratedWax {
  std::vector<uint8_t> bytes;
  int framesVisited = 0;  // frames the frame walk visits
};
GeneratedWax GenerateWax(uint32_t seed, int maxCellSide = 48);

// A sprite laid out as the game's own files are: actions filled from slot 0, all 32
// view slots of an action used, frames from slot 0, the structure before the cells,
// compressed cells in the game tools' size convention, and nFrames counting the frames
// the viewer lists. Cells of up to maxCellSide pixels a side.
GeneratedWax GenerateGameWax(uint32_t seed, int actions = 4, int maxCellSide = 80);

// A 768-byte palette of 6-bit levels.
std::vector<uint8_t> SamplePalette();

}  // namespace samples
