// The WAD file: a 12-byte header ("PWAD" or "IWAD", the number of directory entries,
// the directory offset) and a directory of 16-byte entries (lump offset, lump size,
// 8-byte name cut at the first NUL byte), all little-endian and absolute from the start
// of the file. The directory is read once when the WAD is opened and looked up in
// memory; a lump's bytes are read only when asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/core/dos_files.h"

namespace wad {

constexpr int kWadHeaderSize = 12;
constexpr int kDirEntrySize = 16;
// Lump names are 8-byte fields: a longer name is cut to this before it is looked up.
constexpr size_t kLumpNameSize = 8;

struct LumpEntry {
  std::string name;
  int32_t offset = 0;
  int32_t size = 0;
  int index = 0;  // the entry's position in the directory
};

enum class LumpFault {
  kCannotOpen,        // the file cannot be opened (Reason() says why)
  kNotWad,            // its identification is neither "PWAD" nor "IWAD"
  kDirectoryOutside,  // the directory does not lie wholly inside the file: a cut WAD
  kLumpOutside,       // a lump does not lie wholly inside the file
  kRecordOutside,     // a record index outside its lump (RecordError)
};

// A fault of a WAD file, naming the WAD, the lump (empty for the file as a whole) and
// the fault: what() is "WAD: LUMP: detail", or "WAD: detail".
class LumpError : public std::runtime_error {
 public:
  LumpError(LumpFault fault, std::string wad, std::string lump, std::string detail,
            std::error_code reason = {});
  LumpFault Fault() const { return fault_; }
  const std::string& Wad() const { return wad_; }
  const std::string& Lump() const { return lump_; }
  const std::string& Detail() const { return detail_; }
  std::error_code Reason() const { return reason_; }

 private:
  LumpFault fault_;
  std::string wad_, lump_, detail_;
  std::error_code reason_;
};

class WadDirectory {
 public:
  // Throws LumpError: kCannotOpen, kNotWad, kDirectoryOutside. A file shorter than the
  // header reads as one whose missing header bytes are 0.
  static WadDirectory Open(const std::string& path);

  const std::string& Name() const { return name_; }
  const std::vector<LumpEntry>& Entries() const { return entries_; }
  int64_t FileSize() const { return fileSize_; }

  // Names are compared exactly, case included, after cutting the wanted name to 8.
  // The last entry of that name: later lumps win, as the game engine does.
  const LumpEntry* Find(std::string_view name) const;
  // The index of the first entry of that name at or after start.
  std::optional<int> FindFrom(std::string_view name, int start) const;

  // Whether the lump's bytes lie wholly inside the file; an empty lump does anywhere.
  bool Holds(const LumpEntry& e) const;
  // Throws LumpError (kLumpOutside) unless Holds(e).
  std::vector<uint8_t> ReadLump(const LumpEntry& e) const;
  // Up to n bytes of the lump from byte `from` of the lump on, into out; returns the
  // number read, short only when the file shrank since it was opened.
  size_t ReadLumpPart(const LumpEntry& e, int64_t from, uint8_t* out, size_t n) const;

 private:
  WadDirectory() = default;
  // A name's 8 bytes packed into one number, zero past its end: two names are equal
  // exactly when their keys are.
  static uint64_t KeyOf(std::string_view name);
  // The entries of one name, found by its key in an open-addressed table; its later
  // entries follow the first through next_, in directory order.
  struct Slot {
    uint64_t key = 0;
    int first = -1;  // -1: an empty slot
    int last = -1;
  };
  const Slot* SlotOf(std::string_view name) const;

  std::string name_;
  host::InFile file_;
  int64_t fileSize_ = 0;
  std::vector<LumpEntry> entries_;
  std::vector<Slot> slots_;  // a power of two, at least twice the entries
  std::vector<int> next_;    // per entry: the next entry of its name, -1 for none
  int shift_ = 64;           // 64 - log2(slots_.size())
};

}  // namespace wad
