/*
 * Measures a cell against the end of its file, giving the length it asks for, the part that is
 * there and whether its own bytes are cut, and words the case where no length can be given.
 */
#include "sprite/cell_span.h"

#include <algorithm>

namespace sprite {

CellSpan CellSpanAt(const host::ByteView& file, int64_t pCell) {
  CellSpan span;
  auto cell = ReadCell(file, pCell);
  if (!cell) return span;
  span.cell = *cell;
  auto body = CellBodySize(*cell);
  if (!body || *body < 0) {
    span.status = CellSpan::Status::kNoBodySize;
    return span;
  }
  span.wanted = Cell::kSize + *body;
  int64_t inFile = static_cast<int64_t>(file.size()) - pCell;
  span.length = std::min(span.wanted, inFile);
  const int64_t own = span.wanted - (CountsFromHeader(file, pCell, *cell) ? Cell::kSize : 0);
  // With size 100 counted from the header and 100 bytes left in the file, wanted is 124 and length
  // 100, but own is also 100: nothing is missing.
  span.missing = std::max<int64_t>(0, own - span.length);
  span.status = span.missing > 0 ? CellSpan::Status::kCutAtEnd : CellSpan::Status::kWhole;
  return span;
}

std::string DescribeNoBodySize(const CellSpan& span, int64_t pCell) {
  std::string cell = "the cell at offset " + std::to_string(pCell);
  if (span.cell.compression != 0 && span.cell.compression != 1)
    return cell + " has compression " + std::to_string(span.cell.compression) +
           ", which defines no body size";
  return cell + " gives a negative body size (" + std::to_string(*CellBodySize(span.cell)) +
         " bytes)";
}

}  // namespace sprite
