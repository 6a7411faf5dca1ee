#include "wad/wad_directory.h"

#include <algorithm>
#include <cstring>

#include "host/core/byte_reader.h"

namespace wad {

LumpError::LumpError(LumpFault fault, std::string wad, std::string lump, std::string detail,
                     std::error_code reason)
    : std::runtime_error(wad + ": " + (lump.empty() ? "" : lump + ": ") + detail),
      fault_(fault),
      wad_(std::move(wad)),
      lump_(std::move(lump)),
      detail_(std::move(detail)),
      reason_(reason) {}

WadDirectory WadDirectory::Open(const std::string& path) {
  WadDirectory w;
  w.name_ = path;
  if (host::FileResult opened = w.file_.Open(path); !opened)
    throw LumpError(LumpFault::kCannotOpen, path, "", "cannot be opened: " + opened.error.message(),
                    opened.error);
  w.fileSize_ = w.file_.Size();
  const std::vector<uint8_t> header = w.file_.ReadZeroFilled(0, kWadHeaderSize);
  if (std::memcmp(header.data(), "PWAD", 4) != 0 && std::memcmp(header.data(), "IWAD", 4) != 0)
    throw LumpError(LumpFault::kNotWad, path, "", "not a WAD file");
  const int32_t count = host::LoadI32(header.data() + 4);
  const int32_t offset = host::LoadI32(header.data() + 8);
  // Checked before anything is allocated: a count read from a damaged header may be
  // two billion.
  if (count != 0 &&
      (count < 0 || offset < 0 || int64_t{offset} + int64_t{count} * kDirEntrySize > w.fileSize_))
    throw LumpError(LumpFault::kDirectoryOutside, path, "",
                    "the file is cut short: its directory (entry count " + std::to_string(count) +
                        ", offset " + std::to_string(offset) + ") lies outside the file of " +
                        std::to_string(w.fileSize_) + " bytes");
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * kDirEntrySize);
  // The file may have shrunk since its size was taken: the rest reads as 0.
  const size_t got = w.file_.ReadAt(offset, bytes.data(), bytes.size());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), uint8_t{0});
  w.entries_.resize(static_cast<size_t>(count));
  w.next_.assign(static_cast<size_t>(count), -1);
  size_t slots = 16;
  while (slots < 2 * static_cast<size_t>(count)) slots *= 2;
  w.slots_.resize(slots);
  for (size_t n = slots; n > 1; n >>= 1) --w.shift_;
  for (int i = 0; i < count; ++i) {
    // The whole buffer holds count entries: each field lies inside it.
    const uint8_t* e = bytes.data() + static_cast<size_t>(i) * kDirEntrySize;
    const char* name = reinterpret_cast<const char*>(e + 8);
    LumpEntry& entry = w.entries_[static_cast<size_t>(i)];
    entry.name.assign(name, std::find(name, name + kLumpNameSize, '\0'));
    entry.offset = host::LoadI32(e);
    entry.size = host::LoadI32(e + 4);
    entry.index = i;
    const uint64_t key = KeyOf(entry.name);
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> w.shift_);
    while (w.slots_[at].first >= 0 && w.slots_[at].key != key) at = (at + 1) & (slots - 1);
    Slot& slot = w.slots_[at];
    if (slot.first < 0) {
      slot = {key, i, i};
    } else {
      w.next_[static_cast<size_t>(slot.last)] = i;
      slot.last = i;
    }
  }
  return w;
}

uint64_t WadDirectory::KeyOf(std::string_view name) {
  uint64_t key = 0;
  name = name.substr(0, kLumpNameSize);
  for (size_t i = 0; i < name.size(); ++i)
    key |= uint64_t{static_cast<uint8_t>(name[i])} << (8 * i);
  return key;
}

const WadDirectory::Slot* WadDirectory::SlotOf(std::string_view name) const {
  // A NUL byte would end the name in the directory, so a name holding one is no name.
  if (slots_.empty() || name.find('\0') != std::string_view::npos) return nullptr;
  const uint64_t key = KeyOf(name);
  for (size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);;
       at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.first < 0) return nullptr;
    if (slot.key == key) return &slot;
  }
}

const LumpEntry* WadDirectory::Find(std::string_view name) const {
  const Slot* slot = SlotOf(name);
  return slot ? &entries_[static_cast<size_t>(slot->last)] : nullptr;
}

std::optional<int> WadDirectory::FindFrom(std::string_view name, int start) const {
  const Slot* slot = SlotOf(name);
  if (!slot || slot->last < start) return std::nullopt;
  int i = slot->first;
  while (i < start) i = next_[static_cast<size_t>(i)];
  return i;
}

bool WadDirectory::Holds(const LumpEntry& e) const {
  if (e.size == 0) return true;
  return e.size > 0 && e.offset >= 0 && int64_t{e.offset} + e.size <= fileSize_;
}

std::vector<uint8_t> WadDirectory::ReadLump(const LumpEntry& e) const {
  if (!Holds(e))
    throw LumpError(LumpFault::kLumpOutside, name_, e.name,
                    "the lump (" + std::to_string(e.size) + " bytes at offset " +
                        std::to_string(e.offset) + ") lies outside the file of " +
                        std::to_string(fileSize_) + " bytes");
  std::vector<uint8_t> bytes(static_cast<size_t>(e.size));
  if (ReadLumpPart(e, 0, bytes.data(), bytes.size()) != bytes.size())
    throw LumpError(LumpFault::kLumpOutside, name_, e.name,
                    "the lump was cut short while it was read: the file shrank");
  return bytes;
}

size_t WadDirectory::ReadLumpPart(const LumpEntry& e, int64_t from, uint8_t* out, size_t n) const {
  return n == 0 ? 0 : file_.ReadAt(int64_t{e.offset} + from, out, n);
}

}  // namespace wad
