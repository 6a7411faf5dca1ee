#include "viewer/cell_draw.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/run_error.h"
#include "sprite/cell_decode.h"
#include "sprite/viewer_limits.h"
#include "sprite/wax_records.h"
#include "viewer/wax_index.h"

namespace viewer {

namespace {

// The cell's body follows its header at once.
constexpr int64_t kHeaderBytes = sprite::Cell::kSize;
// The most pixels one control byte of a compressed column brings.
constexpr int64_t kLongestRun = 127;

class ScreenSink : public sprite::PixelSink {
 public:
  ScreenSink(host::Screen& screen, int32_t left, int32_t top)
      : screen_(screen), left_(left), top_(top) {}
  // Column 0 of what is decoded goes to x = left, row 0 (the bottom) to y = top.
  void Plot(int32_t column, int32_t row, uint8_t colour) override {
    host::PlotPixel(screen_, left_ + column, top_ - row, colour);
  }

 private:
  host::Screen& screen_;
  int32_t left_, top_;
};

void DrawRaw(host::Screen& screen, const host::InFile& wax, int64_t pCell, const CellEntry& cell) {
  const int32_t width = cell.width, height = cell.height;
  if (width <= 0 || height <= 0) return;
  const sprite::ViewerPlacement place = sprite::PlaceCell(width, height, false);
  const int32_t originX = place.originX, originY = place.originY;
  // Column m (1-based) lies at x = originX + m, and byte j of a column (0 at the
  // bottom) at y = originY + height - j. Only the part of each column that lands on the
  // screen is read and plotted (past the end of the file as 0), so that the work stays
  // within the screen however large the cell claims to be.
  const int32_t firstColumn = std::max(1, -originX);
  const int32_t lastColumn = std::min<int32_t>(width, host::kScreenWidth - 1 - originX);
  const int32_t bottom = originY + height;  // the row of byte 0
  const int32_t firstByte = std::max(0, bottom - (host::kScreenHeight - 1));
  const int32_t lastByte = std::min<int32_t>(height - 1, bottom);
  if (firstColumn > lastColumn || firstByte > lastByte) return;
  const int32_t rows = lastByte - firstByte + 1;
  if (rows == height) {
    // Whole columns on the screen: one read for all the visible columns.
    const int32_t columns = lastColumn - firstColumn + 1;
    const std::vector<uint8_t> block =
        wax.ReadZeroFilled(pCell + kHeaderBytes + int64_t{firstColumn - 1} * height,
                           static_cast<size_t>(int64_t{columns} * height));
    ScreenSink sink(screen, originX + firstColumn, bottom);
    sprite::DecodeRawCell(host::ByteView(block), columns, height, sink);
    return;
  }
  for (int32_t m = firstColumn; m <= lastColumn; ++m) {
    const std::vector<uint8_t> slice = wax.ReadZeroFilled(
        pCell + kHeaderBytes + int64_t{m - 1} * height + firstByte, static_cast<size_t>(rows));
    ScreenSink sink(screen, originX + m, bottom - firstByte);
    sprite::DecodeRawCell(host::ByteView(slice), 1, rows, sink);
  }
}

void DrawCompressed(host::Screen& screen, const host::InFile& wax, int64_t pCell,
                    const CellEntry& cell) {
  const int32_t width = cell.width, height = cell.height;
  if (width <= 0) return;
  const sprite::ViewerPlacement place = sprite::PlaceCell(width, height, true);
  const int64_t tableBytes = int64_t{4} * width;
  const std::vector<uint8_t> columnStarts = wax.ReadZeroFilled(pCell + kHeaderBytes, tableBytes);
  // Bytes past the end of the file read as 0. Only the first 127 of them can show, as
  // the colours of a literal run begun before the end; the others are control bytes of
  // empty runs, which draw nothing, so a size that claims far more than the file holds
  // costs nothing.
  const int64_t size = cell.size;
  const int64_t dataStart = pCell + kHeaderBytes + tableBytes;
  const int64_t wanted = std::clamp<int64_t>(wax.Size() - dataStart + kLongestRun, 0,
                                             std::max<int64_t>(size - tableBytes, 0));
  const std::vector<uint8_t> pixelBuffer =
      wax.ReadZeroFilled(dataStart, static_cast<size_t>(wanted));
  // The bottom pixel of every column lies on row originY.
  ScreenSink sink(screen, place.originX + 1, place.originY);
  sprite::DecodeCompressedColumns(host::ByteView(columnStarts), host::ByteView(pixelBuffer),
                                  size - tableBytes, width, height, sink);
}

}  // namespace

CellEntry ReadCellEntry(const host::InFile& wax, int64_t pCell) {
  // The first 16 bytes: the low halves of width, height and compression, and size
  // whole.
  const std::vector<uint8_t> bytes = wax.ReadZeroFilled(pCell, offsetof(sprite::Cell, aOffsets));
  const host::ByteView header(bytes);
  return {*header.I16(offsetof(sprite::Cell, width)), *header.I16(offsetof(sprite::Cell, height)),
          *header.I16(offsetof(sprite::Cell, compression)),
          *header.I32(offsetof(sprite::Cell, size))};
}

CellEntry DrawCell(host::Screen& screen, const host::InFile& wax, int64_t pCell) {
  if (pCell < 0) host::RunTimeStop(host::RunError::kBadRecordNumber);
  const CellEntry cell = ReadCellEntry(wax, pCell);
  if (cell.compression == 0)
    DrawRaw(screen, wax, pCell, cell);
  else
    DrawCompressed(screen, wax, pCell, cell);
  return cell;
}

}  // namespace viewer
