#include "sprite/cell_decode.h"

#include <algorithm>

namespace sprite {

void DecodeRawCell(const host::ByteView& body, int32_t width, int32_t height, PixelSink& sink) {
  if (width <= 0 || height <= 0) return;
  const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t present = std::min<uint64_t>(total, body.size());
  for (uint64_t k = 0; k < present; ++k)
    sink.Plot(static_cast<int32_t>(k / height), static_cast<int32_t>(k % height), body.data()[k]);
}

void DecodeCompressedColumns(const host::ByteView& table, const host::ByteView& data,
                             int64_t lastColumnEnd, int32_t width, int32_t height,
                             PixelSink& sink) {
  if (width <= 0 || height <= 0) return;
  const int64_t columns = std::min<int64_t>(width, static_cast<int64_t>(table.size() / 4));
  if (columns == 0) return;
  const int64_t size = static_cast<int64_t>(data.size());
  const int64_t base = host::LoadI32(table.data());
  auto start = [&](int64_t i) { return int64_t{host::LoadI32(table.data() + 4 * i)} - base; };
  for (int64_t col = 0; col < columns; ++col) {
    int64_t pos = start(col);
    int64_t end = (col + 1 < width) ? (col + 1 < columns ? start(col + 1) : pos) : lastColumnEnd;
    end = std::min(end, size);
    if (pos < 0) continue;
    int64_t row = 0;
    while (pos < end) {
      const uint8_t control = data.data()[pos++];
      if (control < 128) {
        for (int n = 0; n < control && pos < size; ++n, ++row, ++pos)
          if (row < height) sink.Plot(static_cast<int32_t>(col), static_cast<int32_t>(row), data.data()[pos]);
      } else {
        row += control - 128;
      }
    }
  }
}

bool DecodeCellAt(const host::ByteView& file, int64_t pCell, PixelSink& sink) {
  auto cell = ReadCell(file, pCell);
  if (!cell) return false;
  const int64_t bodyStart = pCell + Cell::kSize;
  if (cell->compression == 0) {
    DecodeRawCell(file.Sub(bodyStart, int64_t{cell->width} * std::max(cell->height, 0)),
                  cell->width, cell->height, sink);
    return true;
  }
  if (cell->compression != 1) return false;
  if (cell->width <= 0) return true;
  const int64_t tableSize = int64_t{4} * cell->width;
  int64_t dataLength = int64_t{cell->size} - tableSize;
  // Cells written by the game's own tools count the column offsets and the size from
  // the start of the cell header; their first column then begins at 24 + the table.
  if (auto first = file.I32(bodyStart); first && *first == Cell::kSize + tableSize)
    dataLength -= Cell::kSize;
  DecodeCompressedColumns(file.Sub(bodyStart, tableSize), file.Sub(bodyStart + tableSize, dataLength),
                          dataLength, cell->width, cell->height, sink);
  return true;
}

}  // namespace sprite
