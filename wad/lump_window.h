// A fixed-size window of records over one lump, so that a map is never held in memory
// whole. The window always starts at the record whose access moved it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "wad/wad_directory.h"

namespace wad {

// The layout of one map lump and its window.
struct LumpKind {
  const char* name;
  int recordSize;
  int capacity;  // in records
};

inline constexpr LumpKind kVertexes{"VERTEXES", 4, 2000};
inline constexpr LumpKind kLinedefs{"LINEDEFS", 14, 500};
inline constexpr LumpKind kSidedefs{"SIDEDEFS", 30, 1000};
inline constexpr LumpKind kSectors{"SECTORS", 26, 400};
inline constexpr LumpKind kThings{"THINGS", 10, 1000};

// An index outside 0 to the lump's record count, which only a damaged map holds.
class RecordError : public LumpError {
 public:
  RecordError(const std::string& wad, const std::string& lump, int index, int count);
  int Index() const { return index_; }
  int Count() const { return count_; }

 private:
  int index_, count_;
};

class LumpWindow {
 public:
  LumpWindow() = default;
  // Over the lump of that entry, filled from its first record. Throws LumpError
  // (kLumpOutside) when the lump does not lie wholly inside the file. The directory
  // must outlive the window.
  LumpWindow(const WadDirectory& wad, const LumpKind& kind, const LumpEntry& entry);

  // The number of whole records in the lump; a partial record at the end is ignored,
  // and a lump of negative size has none.
  int Count() const;
  // The bytes of record index, valid until the next At on this window. Throws
  // RecordError for an index outside the lump.
  host::ByteView At(int index);

  const LumpEntry& Entry() const { return entry_; }
  int First() const { return first_; }      // the index of the first record held
  int64_t Reads() const { return reads_; }  // times the buffer was read from the file

 private:
  void Fill(int index, int64_t n);

  const WadDirectory* wad_ = nullptr;
  LumpEntry entry_;
  std::vector<uint8_t> buffer_;  // capacity x recordSize bytes
  int capacity_ = 0;
  int recordSize_ = 0;
  int first_ = 0;
  int64_t reads_ = 0;
};

}  // namespace wad
