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
    kWhole,          // the cell lies in the file
    kCutAtEnd,       // the cell itself runs past the end of the file
    kNoBodySize,     // compression other than 0 and 1, or a negative body size
    kHeaderOutside,  // the 24-byte header is not wholly in the file
  };
  Status status = Status::kHeaderOutside;
  Cell cell{};          // the header, unless kHeaderOutside
  int64_t wanted = 0;   // 24 + the body size (kWhole, kCutAtEnd)
  int64_t length = 0;   // the bytes of those that lie in the file, from pCell on
  int64_t missing = 0;  // bytes of the cell itself past the end of the file (kCutAtEnd)
};

// A cell that counts its size from its header (CountsFromHeader) ends 24 bytes before
// 24 + size; the last one of its file then reaches past the end of the file by those 24
// bytes only, which are not its own: it is whole. Either way the span is cut at the end
// of the file, never padded.
CellSpan CellSpanAt(const host::ByteView& file, int64_t pCell);

// Why a kNoBodySize cell at pCell has no span: "the cell at offset 200 has compression
// 7, which defines no body size".
std::string DescribeNoBodySize(const CellSpan& span, int64_t pCell);

}  // namespace sprite
