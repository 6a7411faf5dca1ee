// Builds GOB archives for the tests, the demo and the benchmarks, in the layout of
// gob/gob_directory.h, including damaged ones: any entry fields, directory offset,
// count and fourth signature byte. Programs write archives with gob/gob_writer.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

class GobWriter {
 public:
  GobWriter();  // the header alone; the directory offset is set by Bytes()

  // Data bytes appended after what is already there; returns their offset.
  int32_t AddData(const std::vector<uint8_t>& bytes);
  // A directory entry with any field values. The name goes into the 13-byte field,
  // NUL-padded; a name of 13 bytes or more fills the field and is cut, leaving no NUL.
  void AddEntry(int32_t start, int32_t size, const std::string& name);
  // The data and an entry naming it.
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes);

  void SetFourthByte(uint8_t b) { fourth_ = b; }
  // The directory offset stored in the header; by default where the directory lies.
  void SetDirectoryOffset(int32_t offset) {
    dirOffset_ = offset;
    forcedDir_ = true;
  }
  // The entry count stored in the directory; by default the number of entries.
  void SetEntryCount(int32_t count) {
    count_ = count;
    forcedCount_ = true;
  }

  // Offset at which Bytes() places the directory.
  int32_t DirectoryOffset() const { return static_cast<int32_t>(data_.size()); }
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<uint8_t> data_;     // header and data
  std::vector<uint8_t> entries_;  // 21 bytes per entry
  uint8_t fourth_ = '\n';
  int32_t dirOffset_ = 0;
  int32_t count_ = 0;
  bool forcedDir_ = false;
  bool forcedCount_ = false;
};

// The 21 bytes of one directory entry.
std::vector<uint8_t> GobEntryBytes(int32_t start, int32_t size, const std::string& name);

// The bytes of entry number index of a generated archive: a pattern that differs from
// entry to entry and from byte to byte, so that a misplaced chunk shows.
uint8_t GeneratedGobByte(int index, int64_t position);

// Writes an archive of count entries of entrySize bytes each (bytes from
// GeneratedGobByte), named E00000.DAT, E00001.DAT ..., with the directory before the
// data. It goes to the file in 64 KiB pieces, so that an archive of hundreds of
// MiB needs no memory of that size. False when the file cannot be written.
bool WriteGeneratedGob(const std::string& path, int count, int64_t entrySize);

}  // namespace samples
