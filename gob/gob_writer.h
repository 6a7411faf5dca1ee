// Writing a GOB archive in the game's own layout, streamed: the header, the entries'
// data one after another from offset 8 in directory order, then the directory (the
// count and the 21-byte entries). The whole layout is planned from the entries' names
// and sizes before a byte is written, so that an archive the lister would refuse is
// never begun. The bytes go to a temporary file beside the archive that replaces it,
// flushed to disk, only when it is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "gob/gob_directory.h"
#include "host/core/dos_files.h"
#include "host/core/replace_file.h"

namespace gob {

struct PlannedEntry {
  std::string name;
  int64_t size = 0;
};

struct GobPlan {
  std::vector<GobEntry> entries;  // names, data offsets and sizes
  int32_t dirOffset = 0;
  int64_t fileSize = 0;
};

// The layout of an archive holding entries of those names and sizes, in that order.
// Nothing when the lister would refuse it (more than 65536 entries, or the directory
// past offset 2^28); why then says so.
std::optional<GobPlan> PlanGobArchive(const std::vector<PlannedEntry>& entries, std::string* why);

class GobArchiveWriter {
 public:
  explicit GobArchiveWriter(GobPlan plan) : plan_(std::move(plan)) {}

  // Creates the temporary file for the archive at hostPath and writes the header.
  bool Create(const std::string& hostPath);
  // The next bytes of the entries' data; refused past the planned data.
  bool Write(const uint8_t* bytes, size_t n);
  // The next n bytes of the entries' data from offset of in, as ReplacingFile::CopyFrom
  // copies them (through buffer where the system cannot copy itself); copied says how
  // many there were before in ended. Refused past the planned data.
  bool CopyFrom(const host::InFile& in, int64_t offset, int64_t n, std::span<uint8_t> buffer,
                int64_t& copied);
  // Writes the directory, flushes the file to disk (unless the caller can make the
  // archive again and says kNoFlush) and renames it over the archive. Refused when the
  // data written is not exactly the planned data.
  bool Commit(host::ReplacingFile::Flush flush = host::ReplacingFile::Flush::kDurable);
  // Why the last call that failed failed.
  std::error_code Error() const { return error_; }

 private:
  bool Put(const void* bytes, size_t n);

  GobPlan plan_;
  host::ReplacingFile file_;
  int64_t written_ = 0;  // bytes of the archive so far, header included
  std::error_code error_;
};

}  // namespace gob
