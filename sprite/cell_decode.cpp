#include "sprite/cell_decode.h"

#include <algorithm>
#include <vector>

namespace sprite {

void DecodeRawCell(const host::ByteView& body, int32_t width, int32_t height, PixelSink& sink) {
  if (width <= 0 || height <= 0) return;
  const int64_t total = int64_t{width} * height;
  const int64_t present = std::min<int64_t>(total, static_cast<int64_t>(body.size()));
  const uint8_t* pixels = body.data();
  int64_t k = 0;
  for (int32_t column = 0; k < present; ++column)
    for (int32_t row = 0; row < height && k < present; ++row, ++k)
      sink.Plot(column, row, pixels[k]);
}

int64_t DecodeCompressedColumns(const host::ByteView& table, const host::ByteView& data,
                                int64_t lastColumnEnd, int32_t width, int32_t height,
                                PixelSink& sink) {
  if (width <= 0 || height <= 0) return 0;
  const int64_t columns = std::min<int64_t>(width, static_cast<int64_t>(table.size() / 4));
  if (columns == 0) return 0;
  const uint8_t* bytes = data.data();
  const int64_t size = static_cast<int64_t>(data.size());
  const int64_t base = host::LoadI32(table.data());
  auto start = [&](int64_t i) { return int64_t{host::LoadI32(table.data() + 4 * i)} - base; };
  auto empty = [&](int64_t pos) { return bytes[pos] == 0 || bytes[pos] == 128; };
  // For a column whose data begins inside bytes an earlier column has read (offsets
  // that go back, in a damaged cell): the first position from p on whose byte is not
  // an empty control byte, so that such a column passes a run of them in one step
  // instead of reading the same bytes again.
  std::vector<int64_t> liveFrom;
  int64_t readTo = 0;  // the furthest position any column has read
  int64_t steps = 0;
  for (int64_t col = 0; col < columns; ++col) {
    int64_t pos = start(col);
    int64_t end = (col + 1 < width) ? (col + 1 < columns ? start(col + 1) : pos) : lastColumnEnd;
    end = std::min(end, size);
    if (pos < 0) continue;
    const bool reread = pos < readTo;
    if (reread && liveFrom.empty()) {
      liveFrom.resize(static_cast<size_t>(size) + 1);
      liveFrom[size] = size;
      for (int64_t p = size - 1; p >= 0; --p) liveFrom[p] = empty(p) ? liveFrom[p + 1] : p;
    }
    // Rows only go up, so a column ends at its height: nothing above it is reported.
    int64_t row = 0;
    while (pos < end && row < height) {
      ++steps;
      if (empty(pos)) {
        pos = reread ? liveFrom[pos] : pos + 1;
        continue;
      }
      const uint8_t control = bytes[pos++];
      if (control < 128) {
        const int64_t present = std::min<int64_t>(control, size - pos);
        // Rows at or above the height lie outside the cell and are not reported.
        const int64_t shown = std::min<int64_t>(present, height - row);
        for (int64_t n = 0; n < shown; ++n)
          sink.Plot(static_cast<int32_t>(col), static_cast<int32_t>(row + n), bytes[pos + n]);
        pos += present;
        row += present;
      } else {
        row += control - 128;
      }
    }
    readTo = std::max(readTo, pos);
  }
  return steps;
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
  // The first column of a cell that counts from its header begins at 24 + the table.
  if (CountsFromHeader(file, pCell, *cell)) dataLength -= Cell::kSize;
  DecodeCompressedColumns(file.Sub(bodyStart, tableSize),
                          file.Sub(bodyStart + tableSize, dataLength), dataLength, cell->width,
                          cell->height, sink);
  return true;
}

}  // namespace sprite
