// A fixed-size window of records over one map lump, so that a map is never held in
// memory whole. The window always starts at the record whose access moved it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/byte_reader.h"
#include "host/core/dos_files.h"
#include "levelconv/wad_file.h"

namespace levelconv {

struct LumpWindow {
  std::vector<uint8_t> buffer;  // capacity x recordSize bytes
  int capacity = 0;             // in records
  int recordSize = 0;
  int first = 0;  // index of the first record held
  DirEntry entry;
  const host::InFile* file = nullptr;
  int64_t reads = 0;  // times the buffer was read from the file
};

// The layout of one map lump and its window.
struct LumpKind {
  const char* name;
  int recordSize;
  int capacity;
};

inline constexpr LumpKind kVertexes{"VERTEXES", 4, 2000};
inline constexpr LumpKind kLinedefs{"LINEDEFS", 14, 500};
inline constexpr LumpKind kSidedefs{"SIDEDEFS", 30, 1000};
inline constexpr LumpKind kSectors{"SECTORS", 26, 400};

// Sets the window up over the lump of that directory entry and fills it from the
// lump's first record. Stops the run when the lump does not lie wholly inside the file.
void OpenLumpWindow(LumpWindow& window, const LumpKind& kind, const DirEntry& entry,
                    const WadFile& wad, const std::string& mapName);

// The number of whole records in the lump; a partial record at the end is ignored.
int RecordCount(const LumpWindow& window);

// The bytes of record index, valid until the next RecordAt on the same window. An
// index outside the lump (only a damaged map holds one) stops the run with a message
// that names the lump and the index.
host::ByteView RecordAt(LumpWindow& window, int index);

}  // namespace levelconv
