// The GOB archive layout (little-endian, offsets absolute from the start of the file):
//   header, 8 bytes:   signature "GOB" and one byte that is not looked at;
//                      directory offset, signed 32-bit
//   directory:         entry count, signed 32-bit, then the entries, 21 bytes each:
//                      data offset (signed 32-bit), size (signed 32-bit),
//                      name (13 bytes, NUL-terminated unless it fills the field)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/core/byte_reader.h"

namespace gob {

constexpr int kHeaderSize = 8;
constexpr int kCountSize = 4;
constexpr int kEntrySize = 21;
constexpr int kNameSize = 13;

// The limits the lister enforces, bounds included. The entry size has none.
constexpr int32_t kMaxDirOffset = 1 << 28;
constexpr int32_t kMaxEntries = 1 << 16;
constexpr int32_t kMaxStart = 1 << 28;

struct GobHeader {
  uint8_t signature[4] = {};
  int32_t dirOffset = 0;
};

struct GobEntry {
  int32_t start = 0;  // data offset in the archive
  int32_t size = 0;
  std::string name;  // the name field up to its first NUL, or all 13 bytes
};

// The header from its 8 bytes; nothing when the view is shorter.
std::optional<GobHeader> ReadGobHeader(host::ByteView bytes);
// The first three signature bytes are "GOB"; the fourth may be anything.
bool HasGobSignature(const GobHeader& header);

// One directory entry from its 21 bytes; nothing when the view is shorter.
std::optional<GobEntry> ReadGobEntry(host::ByteView bytes);

// The 8 header bytes of an archive in the game's own layout: "GOB\n" and the directory
// offset.
std::array<uint8_t, kHeaderSize> GobHeaderBytes(int32_t dirOffset);
// The 21 bytes of one directory entry. The name is NUL-padded; a name of 13 bytes or
// more fills the field and is cut, leaving no NUL.
std::array<uint8_t, kEntrySize> GobEntryBytes(const GobEntry& entry);

// The listing's first line, and an entry's line: the name right-aligned in 14 columns,
// the data offset as 8 lower-case hexadecimal digits (a negative one in two's
// complement), the size in signed decimal. Neither ends with a line break.
const char* GobHeading();
std::string GobEntryLine(const GobEntry& entry);

// True for a name that can only mean a file of the current directory: not empty, not
// "." or "..", and without a drive or directory part (no ':', '\\' or '/').
bool IsPlainFileName(const std::string& name);

}  // namespace gob
