/*
 * Keeps a hash table of indices into a vertex list that the caller owns. Each append to the list
 * must be followed by Added, and Clear must accompany emptying the list, since the slots hold only
 * positions.
 */
#include "levelconv/sector_build.h"

namespace levelconv {

size_t VertexLookup::SlotOf(SectorVertex v) const {
  // The casts to uint16_t stop a negative x or z from spreading its sign: (-1, 2) gives
  // 0xFFFF0002.
  uint32_t key =
      (static_cast<uint32_t>(static_cast<uint16_t>(v.x)) << 16) | static_cast<uint16_t>(v.z);
  // The high bits of a multiplicative hash: map coordinates are often multiples of a
  // power of two, which would crowd the low bits.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

int VertexLookup::Find(const std::vector<SectorVertex>& list, SectorVertex v) const {
  // With no slots shift_ is 64, and shifting a 64-bit number that far is undefined.
  if (slots_.empty()) return -1;
  for (size_t at = SlotOf(v);; at = (at + 1) & (slots_.size() - 1)) {
    int index = slots_[at];
    if (index < 0) return -1;
    if (list[static_cast<size_t>(index)] == v) return index;
  }
}

void VertexLookup::Added(const std::vector<SectorVertex>& list) {
  // At least half the slots stay empty, which ends every probe; the 33rd vertex makes 64 slots
  // 128.
  if (list.size() * 2 > slots_.size()) {
    Grow(list);
    return;
  }
  size_t at = SlotOf(list.back());
  while (slots_[at] >= 0) at = (at + 1) & (slots_.size() - 1);
  slots_[at] = static_cast<int>(list.size()) - 1;
  used_.push_back(at);
}

void VertexLookup::Grow(const std::vector<SectorVertex>& list) {
  size_t size = slots_.empty() ? 64 : slots_.size();
  while (list.size() * 2 > size) size *= 2;
  slots_.assign(size, -1);
  shift_ = 64;
  // 64 slots give a shift of 58, leaving 6 bits.
  for (size_t n = size; n > 1; n >>= 1) --shift_;
  used_.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    size_t at = SlotOf(list[i]);
    while (slots_[at] >= 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = static_cast<int>(i);
    used_.push_back(at);
  }
}

void VertexLookup::Clear() {
  for (size_t at : used_) slots_[at] = -1;
  used_.clear();
}

}  // namespace levelconv
