#include "wad/lump_window.h"

#include <algorithm>

namespace wad {

RecordError::RecordError(const std::string& wad, const std::string& lump, int index, int count)
    : LumpError(LumpFault::kRecordOutside, wad, lump,
                "record " + std::to_string(index) + " is outside " + lump + ", which holds " +
                    std::to_string(count) + " records"),
      index_(index),
      count_(count) {}

LumpWindow::LumpWindow(const WadDirectory& wad, const LumpKind& kind, const LumpEntry& entry)
    : wad_(&wad),
      entry_(entry),
      buffer_(static_cast<size_t>(kind.capacity) * kind.recordSize, 0),
      capacity_(kind.capacity),
      recordSize_(kind.recordSize) {
  if (entry.size > 0 && !wad.Holds(entry))
    throw LumpError(LumpFault::kLumpOutside, wad.Name(), entry.name,
                    "the lump (" + std::to_string(entry.size) + " bytes at offset " +
                        std::to_string(entry.offset) + ") runs past the end of the file");
  Fill(0, std::min<int64_t>(int64_t{capacity_} * recordSize_, entry.size));
}

// Reads n bytes of the lump from record index on into the start of the buffer.
void LumpWindow::Fill(int index, int64_t n) {
  const size_t want = static_cast<size_t>(std::max<int64_t>(n, 0));
  const size_t got = wad_->ReadLumpPart(entry_, int64_t{index} * recordSize_, buffer_.data(), want);
  // Only a file that shrank while it was read is short here; its missing bytes read as 0.
  std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(got),
            buffer_.begin() + static_cast<std::ptrdiff_t>(want), uint8_t{0});
  first_ = index;
  ++reads_;
}

int LumpWindow::Count() const {
  if (recordSize_ <= 0 || entry_.size <= 0) return 0;
  return entry_.size / recordSize_;
}

host::ByteView LumpWindow::At(int index) {
  const int count = Count();
  if (index < 0 || index >= count)
    throw RecordError(wad_ ? wad_->Name() : std::string(), entry_.name, index, count);
  if (index < first_ || index >= first_ + capacity_) {
    const int64_t capacityBytes = int64_t{capacity_} * recordSize_;
    const int64_t rest = int64_t{entry_.size} - int64_t{index} * recordSize_;
    Fill(index, std::min(capacityBytes, rest));
  }
  return host::ByteView(buffer_).Sub(int64_t{index - first_} * recordSize_, recordSize_);
}

}  // namespace wad
