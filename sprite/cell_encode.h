// Encoding of a cell's pixels, the reverse of cell_decode.h. Pixels come in the body's
// order: column after column from the left, each column from the bottom row up, so
// that pixel (i, j) is byte i × height + j.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sprite/wax_records.h"

namespace sprite {

// One column of a compressed cell: runs of colour 0 become transparent runs
// (128 + n), other pixels literal runs (n, then the n pixels). No run is longer than
// 127 rows, since a reader takes only 7 bits of a count; the column decodes to exactly
// its pixels.
std::vector<uint8_t> EncodeColumn(std::span<const uint8_t> pixels);

// A whole cell, header and body, as the game writes it. The header's width, height,
// compression, aOffsets and pad1 are taken from fields. Compression 1: the column
// offset table's entries count from the start of the cell header (the first is
// 24 + 4 × width) and size is the whole cell, 24 + table + data. Compression 0: the
// body is the pixels as they are and size is fields.size. pixels holds width × height
// bytes; nothing is written (an empty result) for another compression, a negative side
// or a pixel count that does not match.
std::vector<uint8_t> EncodeCell(const Cell& fields, std::span<const uint8_t> pixels);

// The same cell appended to out, for writers that build a whole file; false (and out
// unchanged) where EncodeCell gives nothing.
bool AppendCell(const Cell& fields, std::span<const uint8_t> pixels, std::vector<uint8_t>& out);

// A raw cell (compression 0) appended to out but for its pixels: the header, then room
// for width × height bytes, whose start is returned for the caller to fill in the
// body's order; nullptr (and out unchanged) for another compression or a negative side.
uint8_t* AppendRawCellRoom(const Cell& fields, std::vector<uint8_t>& out);

}  // namespace sprite
