// How far a cell reaches in its WAX file: its 24-byte header and its body, the body
// counted as width × height bytes (uncompressed) or size bytes (compressed). This is
// what kestrum copies into an FME file and the room that tarnwick lets a replacement
// fill, so that FME number N of the one is FME number N of the other.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/byte_reader.h"
#include "sprite/wax_records.h"

namespace sprite {

struct CellSpan {
  enum class Status {
    kWhole,          // header and body lie in the file
    kCutAtEnd,       // the body runs past the end of the file
    kNoBodySize,     // compression other than 0 and 1, or a negative body size
    kHeaderOutside,  // the 24-byte header is not wholly in the file
  };
  Status status = Status::kHeaderOutside;
  Cell cell{};         // the header, unless kHeaderOutside
  int64_t wanted = 0;  // 24 + the body size (kWhole, kCutAtEnd)
  int64_t length = 0;  // the bytes of those that lie in the file, from pCell on
};

// Cells written by the game's own tools count a compressed cell's size from the start
// of its header, so header and body reach 24 bytes further than the cell; the last one
// then runs past the end of its file. Such a span is cut at the end, never padded.
CellSpan CellSpanAt(const host::ByteView& file, int64_t pCell);

// Why a kNoBodySize cell at pCell has no span: "the cell at offset 200 has compression
// 7, which defines no body size".
std::string DescribeNoBodySize(const CellSpan& span, int64_t pCell);

}  // namespace sprite
