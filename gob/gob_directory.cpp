#include "gob/gob_directory.h"

#include <algorithm>
#include <charconv>

namespace gob {

std::optional<GobHeader> ReadGobHeader(host::ByteView bytes) {
  // This one length check covers the reads below, which stay within the 8 bytes and so are
  // dereferenced untested.
  auto field = bytes.Exact(0, kHeaderSize);
  if (!field) return std::nullopt;
  GobHeader header;
  for (int i = 0; i < 4; ++i) header.signature[i] = field->data()[i];
  header.dirOffset = *field->I32(4);
  return header;
}

bool HasGobSignature(const GobHeader& header) {
  return header.signature[0] == 'G' && header.signature[1] == 'O' && header.signature[2] == 'B';
}

std::optional<GobEntry> ReadGobEntry(host::ByteView bytes) {
  auto field = bytes.Exact(0, kEntrySize);
  if (!field) return std::nullopt;
  GobEntry entry;
  entry.start = *field->I32(0);
  entry.size = *field->I32(4);
  entry.name = *field->Name(8, kNameSize);
  return entry;
}

std::array<uint8_t, kHeaderSize> GobHeaderBytes(int32_t dirOffset) {
  std::array<uint8_t, kHeaderSize> bytes = {'G', 'O', 'B', '\n'};
  host::StoreU32(bytes.data() + 4, static_cast<uint32_t>(dirOffset));
  return bytes;
}

std::array<uint8_t, kEntrySize> GobEntryBytes(const GobEntry& entry) {
  std::array<uint8_t, kEntrySize> bytes{};
  host::StoreU32(bytes.data(), static_cast<uint32_t>(entry.start));
  host::StoreU32(bytes.data() + 4, static_cast<uint32_t>(entry.size));
  // copy adds no NUL; the padding comes from the zeroed array.
  entry.name.copy(reinterpret_cast<char*>(bytes.data() + 8), kNameSize);
  return bytes;
}

const char* GobHeading() {
  return "Entry           Start       Size";
}

std::string GobEntryLine(const GobEntry& entry) {
  // The name right-aligned in 14 columns (cut to 14), " 0x", the start in 8 lower-case
  // hex digits, " ", the size in decimal. Formatted by hand: printf's formatting took
  // a twentieth of goblist's time when it extracts thousands of small entries.
  constexpr size_t kNameColumns = 14;
  char line[64];
  const size_t n = std::min(entry.name.size(), kNameColumns);
  char* p = std::fill_n(line, kNameColumns - n, ' ');
  p = std::copy_n(entry.name.data(), n, p);
  p = std::copy_n(" 0x", 3, p);
  char hex[8];
  char* hexEnd = std::to_chars(hex, hex + sizeof hex, static_cast<uint32_t>(entry.start), 16).ptr;
  p = std::fill_n(p, sizeof hex - static_cast<size_t>(hexEnd - hex), '0');
  p = std::copy(hex, hexEnd, p);
  *p++ = ' ';
  p = std::to_chars(p, line + sizeof line, entry.size).ptr;
  return std::string(line, p);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The colon matters because DOS names such as C:X carry a drive without any slash.
  return name.find_first_of(":\\/") == std::string::npos;
}

}  // namespace gob
