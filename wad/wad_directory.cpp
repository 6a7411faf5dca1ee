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
  const host::ByteView view(bytes);
  w.entries_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t at = int64_t{i} * kDirEntrySize;
    w.entries_.push_back({view.Name(at + 8, 8).value_or(""), view.I32(at).value_or(0),
                          view.I32(at + 4).value_or(0), i});
  }
  w.byKey_.reserve(w.entries_.size());
  for (const LumpEntry& e : w.entries_) w.byKey_.push_back({KeyOf(e.name), e.index});
  std::sort(w.byKey_.begin(), w.byKey_.end());
  return w;
}

uint64_t WadDirectory::KeyOf(std::string_view name) {
  uint64_t key = 0;
  name = name.substr(0, kLumpNameSize);
  for (size_t i = 0; i < name.size(); ++i)
    key |= uint64_t{static_cast<uint8_t>(name[i])} << (8 * i);
  return key;
}

std::pair<std::vector<WadDirectory::Keyed>::const_iterator,
          std::vector<WadDirectory::Keyed>::const_iterator>
WadDirectory::Named(std::string_view name) const {
  // A NUL byte would end the name in the directory, so a name holding one is no name.
  if (name.find('\0') != std::string_view::npos) return {byKey_.end(), byKey_.end()};
  const uint64_t key = KeyOf(name);
  return {std::lower_bound(byKey_.begin(), byKey_.end(), Keyed{key, INT32_MIN}),
          std::upper_bound(byKey_.begin(), byKey_.end(), Keyed{key, INT32_MAX})};
}

const LumpEntry* WadDirectory::Find(std::string_view name) const {
  auto [first, last] = Named(name);
  if (first == last) return nullptr;
  return &entries_[static_cast<size_t>((last - 1)->index)];
}

std::optional<int> WadDirectory::FindFrom(std::string_view name, int start) const {
  auto [first, last] = Named(name);
  auto at = std::lower_bound(first, last, Keyed{first == last ? 0 : first->key, start});
  if (at == last) return std::nullopt;
  return at->index;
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
