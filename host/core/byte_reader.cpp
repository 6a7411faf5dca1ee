/*
 * Cuts bounded pieces out of a byte view and appends or stores integers low byte first. Sub
 * shortens a request that runs past the end, while Exact refuses it; Name builds on Exact. The
 * views returned point into the same bytes, which must outlive them.
 */
#include "host/core/byte_reader.h"

namespace host {

ByteView ByteView::Sub(int64_t offset, int64_t n) const {
  if (offset < 0 || n <= 0 || static_cast<uint64_t>(offset) >= size_) return {};
  uint64_t left = size_ - static_cast<uint64_t>(offset);
  // Comparing with what is left avoids overflow in offset + n: offset 6, n 10 in 8 bytes gives 2.
  uint64_t take = static_cast<uint64_t>(n) < left ? static_cast<uint64_t>(n) : left;
  return ByteView(data_ + offset, take);
}

std::optional<ByteView> ByteView::Exact(int64_t offset, int64_t n) const {
  if (!Holds(offset, n)) return std::nullopt;
  return ByteView(data_ + offset, static_cast<size_t>(n));
}

std::optional<std::string> ByteView::Name(int64_t offset, int64_t width) const {
  auto field = Exact(offset, width);
  if (!field) return std::nullopt;
  std::string name;
  for (size_t i = 0; i < field->size() && field->data()[i] != 0; ++i)
    name.push_back(static_cast<char>(field->data()[i]));
  return name;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace host
