/*
 * Turns file bytes into records, and a Frame back into bytes. The readers load a record's longs
 * into a local array and hand them out by position, so the order of the struct fields must match
 * the order in the file. The last two functions interpret a cell header already read.
 */
#include "sprite/wax_records.h"

namespace sprite {
namespace {

// Reads n consecutive longs at offset into out; false when they are not all present.
bool Longs(const host::ByteView& file, int64_t offset, int32_t* out, int n) {
  // The whole run is checked before the first store, so on false out is untouched.
  auto bytes = file.Exact(offset, int64_t{4} * n);
  if (!bytes) return false;
  for (int i = 0; i < n; ++i) out[i] = host::LoadI32(bytes->data() + 4 * i);
  return true;
}

}  // namespace

std::optional<WaxHeader> ReadWaxHeader(const host::ByteView& file, int64_t offset) {
  int32_t v[40];
  if (!Longs(file, offset, v, 40)) return std::nullopt;
  // Eight single fields come first, then the 32 slots: 40 longs, 160 bytes.
  WaxHeader h{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], {}};
  for (int i = 0; i < kSlots; ++i) h.apWax[i] = v[8 + i];
  return h;
}

std::optional<Wax> ReadWax(const host::ByteView& file, int64_t offset) {
  int32_t v[39];
  if (!Longs(file, offset, v, 39)) return std::nullopt;
  Wax w{v[0], v[1], v[2], v[3], v[4], v[5], v[6], {}};
  for (int i = 0; i < kSlots; ++i) w.apSeq[i] = v[7 + i];
  return w;
}

std::optional<Seq> ReadSeq(const host::ByteView& file, int64_t offset) {
  int32_t v[36];
  if (!Longs(file, offset, v, 36)) return std::nullopt;
  Seq s{v[0], v[1], v[2], v[3], {}};
  for (int i = 0; i < kSlots; ++i) s.apFrame[i] = v[4 + i];
  return s;
}

std::optional<Frame> ReadFrame(const host::ByteView& file, int64_t offset) {
  int32_t v[8];
  if (!Longs(file, offset, v, 8)) return std::nullopt;
  return Frame{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

std::optional<Cell> ReadCell(const host::ByteView& file, int64_t offset) {
  int32_t v[6];
  if (!Longs(file, offset, v, 6)) return std::nullopt;
  return Cell{v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::array<uint8_t, Frame::kSize> FrameBytes(const Frame& frame) {
  std::array<uint8_t, Frame::kSize> bytes{};
  const int32_t fields[] = {frame.xShift,    frame.yShift,     frame.flip, frame.pCell,
                            frame.unitwidth, frame.unitheight, frame.pad3, frame.pad4};
  for (int i = 0; i < 8; ++i)
    host::StoreU32(bytes.data() + 4 * i, static_cast<uint32_t>(fields[i]));
  return bytes;
}

bool CountsFromHeader(const host::ByteView& file, int64_t pCell, const Cell& cell) {
  if (cell.compression != 1 || cell.width <= 0) return false;
  auto first = file.I32(pCell + Cell::kSize);
  // For width 10 the first column offset must be 24 + 40 = 64; the 64-bit 4 keeps a large width
  // from wrapping.
  return first && *first == Cell::kSize + int64_t{4} * cell.width;
}

std::optional<int64_t> CellBodySize(const Cell& cell) {
  // Signs are not checked here: width -2 and height 3 give -6, so a caller must test the result
  // before using it as a length.
  if (cell.compression == 0) return int64_t{cell.width} * int64_t{cell.height};
  if (cell.compression == 1) return int64_t{cell.size};
  return std::nullopt;
}

}  // namespace sprite
