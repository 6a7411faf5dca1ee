#include "gob/gob_copy.h"

#include <algorithm>

namespace gob {

CopyResult CopyEntry(const host::InFile& archive, int64_t start, int64_t size,
                     std::span<uint8_t> buffer, const ChunkSink& sink) {
  CopyResult result;
  const int64_t chunkLimit = static_cast<int64_t>(buffer.size());
  while (result.copied < size) {
    size_t want = static_cast<size_t>(std::min(size - result.copied, chunkLimit));
    size_t got = archive.ReadAt(start + result.copied, buffer.data(), want);
    if (got > 0 && !sink(buffer.data(), got)) {
      result.writeFailed = true;
      break;
    }
    result.copied += static_cast<int64_t>(got);
    if (got < want) break;
  }
  return result;
}

}  // namespace gob
