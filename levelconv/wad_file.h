// The WAD file: a 12-byte header ("PWAD" or "IWAD", the number of directory entries,
// the directory offset) and a directory of 16-byte entries (lump offset, lump size,
// 8-byte name), all little-endian and absolute from the start of the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/dos_files.h"

namespace levelconv {

constexpr int kWadHeaderSize = 12;
constexpr int kDirEntrySize = 16;

struct DirEntry {
  int32_t offset = 0;
  int32_t size = 0;
  std::string name;
};

struct WadFile {
  host::InFile file;
  int64_t fileSize = 0;
  std::array<uint8_t, kWadHeaderSize> header{};
  DirEntry entry;     // the directory entry read last
  int32_t index = 0;  // the current directory index; FindLump leaves it on its find

  int32_t EntryCount() const;
  int32_t DirectoryOffset() const;
  bool IsWad() const;  // identification "PWAD" or "IWAD"
};

// Opens name and reads its header; false when the file cannot be opened. Bytes of the
// header beyond the end of a short file read as 0.
bool OpenWadFile(WadFile& wad, const std::string& name);

// Looks for the entry called name (cut to 8 characters, compared exactly): from the
// start of the directory, or with continueSearch from the current index on. On a find
// the current index and entry are those of the find. The search also ends, without a
// find, where the directory runs past the end of the file.
bool FindLump(WadFile& wad, std::string_view name, bool continueSearch);

}  // namespace levelconv
