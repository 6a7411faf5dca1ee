// Decoding of a cell's pixels, for both encodings. Columns count from 0 at the left,
// rows from 0 at the bottom. A decoder never reads outside the bytes it is given and
// never reports a pixel outside the cell's width and height.
#pragma once

#include <cstdint>

#include "host/core/byte_reader.h"
#include "sprite/wax_records.h"

namespace sprite {

class PixelSink {
 public:
  virtual ~PixelSink() = default;
  virtual void Plot(int32_t column, int32_t row, uint8_t colour) = 0;
};

// Uncompressed body: column after column from the left, each from the bottom row up;
// pixel (i, j) is byte i × height + j. Every pixel is opaque. Stops where the body
// ends.
void DecodeRawCell(const host::ByteView& body, int32_t width, int32_t height, PixelSink& sink);

// Compressed body. table holds the column offset entries (4 bytes each, one per
// column); data is the column data that follows the table. Column i begins
// (entry i - entry 0) bytes into data and ends where column i + 1 begins; the last
// column ends at lastColumnEnd. Each column is read from the bottom row up: a control
// byte below 128 is followed by that many pixels, one of 128 or more skips
// (byte - 128) transparent rows. A literal run may read on past its column's end
// within data, as the byte-position decoding of the original did; rows at or above
// the height are not reported, since they lie outside the cell, and a column ends
// there.
// Returns the decoding steps taken (control bytes read, and runs of control bytes 0 and
// 128 passed over): at most the size of data, plus 2 × (height + 1) for each column
// whose data begins inside bytes an earlier column read. The work follows the bytes
// given and the picture's size, never what the offsets claim.
int64_t DecodeCompressedColumns(const host::ByteView& table, const host::ByteView& data,
                                int64_t lastColumnEnd, int32_t width, int32_t height,
                                PixelSink& sink);

// The cell at pCell in file, decoded as its header says: compression 0 raw, 1
// compressed with the body size from the header (less 24 when the cell counts from its
// header, CountsFromHeader). Bytes outside the file are not read, so a header that
// claims a huge cell costs only the bytes that are there; a caller that makes a
// picture of the cell bounds its width and height itself.
// False for another compression value or a header outside the file.
bool DecodeCellAt(const host::ByteView& file, int64_t pCell, PixelSink& sink);

}  // namespace sprite
