// Copying one entry's bytes out of the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "host/core/dos_files.h"

namespace gob {

// The copy buffer of goblist and gobpack: all the memory the entries' data needs,
// whatever their size. Chunks of 16 KiB, the DOS program's, cost a tenth more time than
// one read and one write for each entry of 64 KiB or so.
constexpr size_t kCopyBufferSize = 1 << 20;

// Receives one chunk; false when it could not be written.
using ChunkSink = std::function<bool(const uint8_t* bytes, size_t n)>;

struct CopyResult {
  int64_t copied = 0;        // bytes handed to the sink
  bool writeFailed = false;  // the sink refused a chunk; the copy stopped there
};

// Copies size bytes from offset start of the archive through buffer, in chunks of
// min(size - done, buffer size). A negative size copies nothing. The copy stops at the
// end of the archive: the last chunk holds only the bytes that exist.
CopyResult CopyEntry(const host::InFile& archive, int64_t start, int64_t size,
                     std::span<uint8_t> buffer, const ChunkSink& sink);

}  // namespace gob
