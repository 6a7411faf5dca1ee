/*
 * Passes consecutive bytes on to a file in writes that end on block boundaries. Add writes
 * directly from the caller's bytes while nothing is kept and they complete the block; otherwise it
 * collects them in kept_ until the block is full. A last partial block reaches the file only
 * through Flush.
 */
#include "host/core/block_writer.h"

#include <algorithm>

namespace host {

BlockWriter::BlockWriter(ReplacingFile& file, int64_t start) : file_(file), start_(start) {
  kept_.reserve(static_cast<size_t>(kBlock));
}

FileResult BlockWriter::Add(const uint8_t* data, size_t n) {
  while (n > 0) {
    const int64_t next = End();
    // At offset 65000 this is 536; on a boundary it is 65536, never 0, so each round advances.
    const size_t room = static_cast<size_t>((next / kBlock + 1) * kBlock - next);
    if (kept_.empty() && n >= room) {
      // The rest of a block, or a whole one, straight from the caller's bytes.
      if (FileResult r = file_.WriteAt(start_, data, room); !r) return r;
      start_ += static_cast<int64_t>(room);
      data += room;
      n -= room;
      continue;
    }
    const size_t take = std::min(n, room);
    kept_.insert(kept_.end(), data, data + take);
    data += take;
    n -= take;
    if (take == room)
      if (FileResult r = Flush(); !r) return r;
  }
  return {};
}

FileResult BlockWriter::Flush() {
  if (kept_.empty()) return {};
  if (FileResult r = file_.WriteAt(start_, kept_.data(), kept_.size()); !r) return r;
  start_ += static_cast<int64_t>(kept_.size());
  kept_.clear();
  return {};
}

}  // namespace host
