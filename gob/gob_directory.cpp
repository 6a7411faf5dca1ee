#include "gob/gob_directory.h"

#include <cinttypes>
#include <cstdio>

namespace gob {

std::optional<GobHeader> ReadGobHeader(host::ByteView bytes) {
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
  entry.name.copy(reinterpret_cast<char*>(bytes.data() + 8), kNameSize);
  return bytes;
}

const char* GobHeading() {
  return "Entry           Start       Size";
}

std::string GobEntryLine(const GobEntry& entry) {
  // 14 name columns, " 0x", 8 digits, " ", at most 11 characters of size.
  char line[64];
  std::snprintf(line, sizeof line, "%14.14s 0x%08" PRIx32 " %" PRId32, entry.name.c_str(),
                static_cast<uint32_t>(entry.start), entry.size);
  return line;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(":\\/") == std::string::npos;
}

}  // namespace gob
