/*
 * Gives access to a lump's records through a buffer that holds only part of them. OpenLumpWindow
 * must come first; RecordAt then serves records from the buffer and calls Fill to move the window
 * when an index lies outside it.
 */
#include "levelconv/lump_window.h"

#include <algorithm>

#include "levelconv/gorvex_stop.h"

namespace levelconv {
namespace {

// Reads n bytes of the lump from record index on into the start of the buffer.
void Fill(LumpWindow& window, int index, int64_t n) {
  int64_t position = int64_t{window.entry.offset} + int64_t{index} * window.recordSize;
  // An entry with a negative size arrives here as a negative n and reads nothing. The callers keep
  // n within the buffer.
  size_t want = static_cast<size_t>(std::max<int64_t>(n, 0));
  size_t got = window.file ? window.file->ReadAt(position, window.buffer.data(), want) : 0;
  // Only a file that shrank while it was read is short here; its missing bytes read as 0.
  std::fill(window.buffer.begin() + static_cast<std::ptrdiff_t>(got),
            window.buffer.begin() + static_cast<std::ptrdiff_t>(want), uint8_t{0});
  window.first = index;
  ++window.reads;
}

}  // namespace

void OpenLumpWindow(LumpWindow& window, const LumpKind& kind, const DirEntry& entry,
                    const WadFile& wad, const std::string& mapName) {
  if (entry.size > 0 && (entry.offset < 0 || int64_t{entry.offset} + entry.size > wad.fileSize))
    Stop(std::string(kind.name) + " for " + mapName + " runs past the end of the file");
  window.entry = entry;
  window.capacity = kind.capacity;
  window.recordSize = kind.recordSize;
  window.buffer.assign(static_cast<size_t>(kind.capacity) * kind.recordSize, 0);
  // The window keeps a pointer into the WadFile, which must stay in place while the window is
  // used.
  window.file = &wad.file;
  window.reads = 0;
  Fill(window, 0, std::min<int64_t>(int64_t{kind.capacity} * kind.recordSize, entry.size));
}

int RecordCount(const LumpWindow& window) {
  if (window.recordSize <= 0 || window.entry.size <= 0) return 0;
  return window.entry.size / window.recordSize;
}

host::ByteView RecordAt(LumpWindow& window, int index) {
  int count = RecordCount(window);
  if (index < 0 || index >= count)
    Stop("Record " + std::to_string(index) + " is outside " + window.entry.name + ", which holds " +
         std::to_string(count) + " records");
  // An index below the window also becomes its new first record, so walking backwards reads the
  // file at each step.
  if (index < window.first || index >= window.first + window.capacity) {
    int64_t capacityBytes = int64_t{window.capacity} * window.recordSize;
    int64_t rest = int64_t{window.entry.size} - int64_t{index} * window.recordSize;
    // Near the end less than a full window is read: record 1500 of 1800 sidedefs leaves 300 x 30 =
    // 9000 bytes of a possible 30000. Old bytes behind them stay, but the count check above keeps
    // them out of reach.
    Fill(window, index, std::min(capacityBytes, rest));
  }
  return host::ByteView(window.buffer)
      .Sub(int64_t{index - window.first} * window.recordSize, window.recordSize);
}

}  // namespace levelconv
