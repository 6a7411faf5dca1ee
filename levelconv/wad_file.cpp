/*
 * Opens a WAD file and searches its directory by name, reading the entries in blocks. The position
 * and last entry live in the WadFile, so one search can carry on from another; OpenWadFile must
 * have filled the header first.
 */
#include "levelconv/wad_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/core/byte_reader.h"

namespace levelconv {
namespace {

// Directory entries are read in blocks of this many.
constexpr int32_t kEntriesPerRead = 256;

DirEntry DecodeEntry(host::ByteView bytes) {
  return {bytes.I32(0).value_or(0), bytes.I32(4).value_or(0),
          bytes.Name(8, 8).value_or(std::string())};
}

}  // namespace

int32_t WadFile::EntryCount() const {
  return host::LoadI32(header.data() + 4);
}
int32_t WadFile::DirectoryOffset() const {
  return host::LoadI32(header.data() + 8);
}

bool WadFile::IsWad() const {
  return std::memcmp(header.data(), "PWAD", 4) == 0 || std::memcmp(header.data(), "IWAD", 4) == 0;
}

bool OpenWadFile(WadFile& wad, const std::string& name) {
  if (!wad.file.Open(name)) return false;
  wad.fileSize = wad.file.Size();
  // Cleared first, so a file too short for a header fails IsWad instead of showing old bytes.
  wad.header.fill(0);
  wad.file.ReadAt(0, wad.header.data(), wad.header.size());
  wad.index = 0;
  return true;
}

bool FindLump(WadFile& wad, std::string_view name, bool continueSearch) {
  std::string_view wanted = name.substr(0, 8);
  if (!continueSearch) wad.index = 0;
  const int32_t count = wad.EntryCount();
  std::vector<uint8_t> block;
  int32_t blockFirst = 0;
  int32_t blockEntries = 0;
  while (wad.index < count) {
    // No block is loaded at first, so the first pass always reads. A directory of 600 entries
    // takes blocks of 256, 256 and 88.
    if (wad.index < blockFirst || wad.index >= blockFirst + blockEntries) {
      blockFirst = wad.index;
      int32_t want = std::min(kEntriesPerRead, count - wad.index);
      block.resize(static_cast<size_t>(want) * kDirEntrySize);
      int64_t position = int64_t{wad.DirectoryOffset()} + int64_t{kDirEntrySize} * wad.index;
      size_t got = wad.file.ReadAt(position, block.data(), block.size());
      // Only whole entries count; a partial one at the end of the file is dropped.
      blockEntries = static_cast<int32_t>(got / kDirEntrySize);
      if (blockEntries == 0) return false;  // the directory runs past the end of the file
    }
    host::ByteView view(block);
    wad.entry =
        DecodeEntry(view.Sub(int64_t{wad.index - blockFirst} * kDirEntrySize, kDirEntrySize));
    // Returns before the index moves on, so a continued search begins with this same entry.
    if (wad.entry.name == wanted) return true;
    ++wad.index;
  }
  return false;
}

}  // namespace levelconv
