// Copying one entry's bytes out of an archive into a file being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>

#include "host/core/dos_files.h"
#include "host/core/replace_file.h"

namespace gob {

// The copy buffer of goblist and gobpack, for systems that cannot copy between files
// themselves: all the memory the entries' data needs, whatever their size. Chunks of
// 16 KiB, the DOS program's, cost a tenth more time than one read and one write for
// each entry of 64 KiB or so.
constexpr size_t kCopyBufferSize = 1 << 20;

struct CopyResult {
  int64_t copied = 0;          // bytes written to the file
  std::error_code writeError;  // the file refused them; the copy stopped there
};

// Appends size bytes from offset start of the archive to file (ReplacingFile::CopyFrom,
// through buffer where the system cannot copy itself). A negative size copies nothing.
// The copy stops at the end of the archive: copied then says how much there was.
CopyResult CopyEntry(const host::InFile& archive, int64_t start, int64_t size,
                     host::ReplacingFile& file, std::span<uint8_t> buffer);

}  // namespace gob
