#include "gob/gob_reader.h"

#include "host/core/byte_reader.h"

namespace gob {

std::optional<GobArchive> ReadGobArchive(const host::InFile& file, std::string* why) {
  auto fail = [why](const char* text) -> std::optional<GobArchive> {
    if (why) *why = text;
    return std::nullopt;
  };
  GobArchive archive;
  archive.fileSize = file.Size();
  const std::vector<uint8_t> headerBytes = file.ReadZeroFilled(0, kHeaderSize);
  auto header = ReadGobHeader(headerBytes);
  if (archive.fileSize < kHeaderSize || !HasGobSignature(*header)) return fail("not a GOB archive");
  archive.header = *header;
  const int64_t dirOffset = header->dirOffset;
  if (dirOffset < 0 || dirOffset > kMaxDirOffset || dirOffset + kCountSize > archive.fileSize)
    return fail("the directory lies outside the file");
  uint8_t countBytes[kCountSize];
  if (file.ReadAt(dirOffset, countBytes, sizeof countBytes) != sizeof countBytes)
    return fail("the directory cannot be read");
  const int32_t count = host::LoadI32(countBytes);
  if (count < 0 || count > kMaxEntries) return fail("bad number of entries");
  const int64_t entriesAt = dirOffset + kCountSize;
  const size_t entriesSize = static_cast<size_t>(count) * kEntrySize;
  if (entriesAt + static_cast<int64_t>(entriesSize) > archive.fileSize)
    return fail("the directory runs past the end of the file");
  std::vector<uint8_t> bytes(entriesSize);
  if (file.ReadAt(entriesAt, bytes.data(), bytes.size()) != bytes.size())
    return fail("the directory cannot be read");
  host::ByteView view(bytes);
  archive.entries.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    GobEntry entry = *ReadGobEntry(view.Sub(int64_t{i} * kEntrySize, kEntrySize));
    if (entry.start < 0 || entry.start > kMaxStart)
      return fail("an entry's data offset is out of range");
    archive.entries.push_back(std::move(entry));
  }
  return archive;
}

// The sum is made in 64 bits, as two large 32-bit values could overflow. In a file of 100 bytes,
// start 90 with size 10 fits and size 11 does not; an empty entry may start at 100.
bool HoldsEntryData(const GobArchive& archive, const GobEntry& entry) {
  return entry.start >= 0 && entry.size >= 0 &&
         int64_t{entry.start} + entry.size <= archive.fileSize;
}

bool HasGameLayout(const GobArchive& archive) {
  if (archive.header.signature[3] != '\n') return false;
  int64_t next = kHeaderSize;
  for (const GobEntry& entry : archive.entries) {
    if (entry.start != next || entry.size < 0) return false;
    next += entry.size;
  }
  return archive.header.dirOffset == next &&
         archive.fileSize ==
             next + kCountSize + int64_t{kEntrySize} * static_cast<int64_t>(archive.entries.size());
}

}  // namespace gob
