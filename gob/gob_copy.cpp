#include "gob/gob_copy.h"

namespace gob {

CopyResult CopyEntry(const host::InFile& archive, int64_t start, int64_t size,
                     host::ReplacingFile& file, std::span<uint8_t> buffer) {
  CopyResult result;
  if (size <= 0) return result;
  result.writeError = file.CopyFrom(archive, start, size, buffer, result.copied).error;
  return result;
}

}  // namespace gob
